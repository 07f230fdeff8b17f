// The practice keys in a program's page for the browser tests, pressed as a player's keyboard
// would press them: key events on the window, each step once the program's practice log
// (--practice-log, its standard output) has shown a given tick of the stage. Load it after
// run_page.html has made Module and before the program.
//   &step=F3@120       tap F3 (down and up at once, well within a tick) once tick 120 is shown
//   &step=F1@300-200   hold F1 from when tick 300 is shown until tick 200 is shown
// Steps run in the order given. Each key event and whether the page took it from the browser
// (preventDefault) goes into the element "keys": "keydown F3 taken".
(function () {
  var query = new URLSearchParams(location.search);
  var steps = query.getAll('step').map(function (text) {
    var m = /^(\w+)@(\d+)(?:-(\d+))?$/.exec(text);
    if (!m) throw new Error('practice_keys.js: cannot read the step ' + text);
    return { code: m[1], at: +m[2], until: m[3] === undefined ? -1 : +m[3], down: false };
  });
  var next = 0;
  var report = document.createElement('pre');
  report.id = 'keys';
  document.body.appendChild(report);

  function send(type, code) {
    var event = new KeyboardEvent(type, { code: code, key: code, bubbles: true, cancelable: true });
    window.dispatchEvent(event);
    report.textContent += type + ' ' + code + (event.defaultPrevented ? ' taken' : ' left') + '\n';
  }

  // The keys go to the page between the program's turns, never from inside its tick.
  function shown(tick) {
    var step = steps[next];
    if (!step) return;
    if (!step.down && tick === step.at) {
      step.down = true;
      if (step.until < 0) {
        ++next;
        setTimeout(function () { send('keydown', step.code); send('keyup', step.code); }, 0);
      } else {
        setTimeout(function () { send('keydown', step.code); }, 0);
      }
    } else if (step.down && step.until >= 0 && tick === step.until) {
      ++next;
      setTimeout(function () { send('keyup', step.code); }, 0);
    }
  }

  var print = Module.print;
  Module.print = function (text) {
    print(text);
    var m = /^tick (\d+) state /.exec(text);
    if (m) shown(+m[1]);
  };
})();
