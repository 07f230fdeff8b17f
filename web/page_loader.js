// The program pages' loading display: a bar with the share done and a line saying what is
// happening, from opening the page until the program has drawn its first frame (or opened a
// dialog, which is then the first thing the player sees).
//
// What it follows:
//  - the program's download (.wasm): fetched here (Module.instantiateWasm) through a byte counter
//    and compiled by the browser while it arrives (WebAssembly.instantiateStreaming);
//  - the data package's download: data.js reports it through Module.setStatus and keeps the
//    byte counts in Module.dataFileDownloads;
//  - the program's preparation: run dependencies (compile, data unpacked, saved settings read)
//    and main starting (onRuntimeInitialized);
//  - the first frame and the overlays (web_host.js calls Module.onFirstFrame and
//    Module.onOverlay).
// Downloads fill the bar to kDownloadShare percent by bytes, the preparation the rest.
//
// Every change of step is stamped with performance.now() (milliseconds since the page's
// navigation began). At the first frame the stamps go to the root element as data-load-marks
// (JSON: step name -> ms) and the frame's time as data-first-frame-ms; the browser tests read them.
var vkLoader = (function () {
  var kDownloadShare = 90;
  var kPreparedShare = 95;  // compiled and every run dependency met
  var kRunningShare = 98;   // main has started

  var program = { loaded: 0, total: 0, done: false };
  var data = { loaded: 0, total: 0, done: false };
  var state = { compiled: false, preRunDone: false, dependenciesMet: false, running: false,
                finished: false };
  var marks = {};
  var history = [];  // [ms, percent, step] at every change the page shows
  var shownPercent = -1, shownStep = '';

  function element(id) { return document.getElementById(id); }

  function mark(name) {
    if (!(name in marks)) marks[name] = Math.round(performance.now() * 10) / 10;
  }

  function megabytes(bytes) { return (bytes / 1048576).toFixed(1); }

  function step() {
    if (state.running) return 'Starting the game';
    var downloading = [];
    if (!program.done) downloading.push('the program');
    if (!data.done) downloading.push('the data');
    if (downloading.length) return 'Downloading ' + downloading.join(' and ');
    if (!state.compiled) return 'Preparing the program';
    return 'Reading the data and the saved settings';
  }

  function percent() {
    if (state.finished) return 100;
    if (state.running) return kRunningShare;
    if (state.compiled && state.dependenciesMet) return kPreparedShare;
    if (program.done && data.done) return kDownloadShare;
    // Until both downloads have said their sizes, a share of the one would overstate the whole.
    if (program.total <= 0 || data.total <= 0) return 0;
    var total = program.total + data.total;
    var loaded = Math.min(program.loaded, program.total) + Math.min(data.loaded, data.total);
    return Math.floor(kDownloadShare * loaded / total);
  }

  function detail() {
    if (program.done && data.done) return '';
    var loaded = program.loaded + data.loaded;
    var total = Math.max(program.total + data.total, loaded);
    return total > 0 ? megabytes(loaded) + ' MB of ' + megabytes(total) + ' MB' : '';
  }

  function update() {
    if (state.finished) return;
    var p = percent(), s = step();
    if (p === shownPercent && s === shownStep) {
      var d = element('loader-detail');
      if (d) d.textContent = detail();
      return;
    }
    shownPercent = p;
    shownStep = s;
    history.push([Math.round(performance.now() * 10) / 10, p, s]);
    var bar = element('loader');
    if (!bar) return;
    bar.setAttribute('aria-valuenow', p);
    bar.setAttribute('aria-valuetext', s + ', ' + p + ' percent');
    element('loader-fill').style.width = p + '%';
    element('loader-percent').textContent = p + ' %';
    element('loader-step').textContent = s + '...';
    element('loader-detail').textContent = detail();
  }

  function publish() {
    document.documentElement.dataset.loadMarks = JSON.stringify(marks);
  }

  // Module.instantiateWasm: the program's download, counted on its way into the compiler.
  function instantiateWasm(url) {
    return function (imports, receiveInstance) {
      function received(result) {
        state.compiled = true;
        mark('programCompiled');
        update();
        receiveInstance(result.instance, result.module);
      }
      function counted(response) {
        program.total = Number(response.headers.get('Content-Length')) || 0;
        update();
        if (!response.body || typeof TransformStream !== 'function') return response;
        var counter = new TransformStream({
          transform: function (chunk, controller) {
            program.loaded += chunk.byteLength;
            program.total = Math.max(program.total, program.loaded);
            update();
            controller.enqueue(chunk);
          },
          flush: function () {
            program.done = true;
            mark('programDownloaded');
            update();
          }
        });
        return new Response(response.body.pipeThrough(counter),
                            { headers: { 'Content-Type': 'application/wasm' } });
      }
      // A server that does not call the file application/wasm defeats streaming compilation:
      // the bytes are then compiled once they have all arrived.
      function whole() {
        return fetch(url, { credentials: 'same-origin' }).then(function (response) {
          return response.arrayBuffer();
        }).then(function (bytes) {
          program.loaded = program.total = bytes.byteLength;
          program.done = true;
          mark('programDownloaded');
          update();
          return WebAssembly.instantiate(bytes, imports);
        });
      }
      var streamed = typeof WebAssembly.instantiateStreaming === 'function'
          ? fetch(url, { credentials: 'same-origin' }).then(function (response) {
              if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
              return WebAssembly.instantiateStreaming(counted(response), imports);
            }).catch(function (error) {
              console.warn('streaming compilation failed (' + error + '), compiling after the download');
              program.loaded = 0;
              return whole();
            })
          : whole();
      streamed.then(received, function (error) {
        fail('the program could not be loaded: ' + error);
      });
      return {};  // the exports arrive through receiveInstance
    };
  }

  function setStatus(text) {
    var downloads = Module.dataFileDownloads;
    if (downloads) {
      var loaded = 0, total = 0;
      for (var url in downloads) {
        loaded += downloads[url].loaded;
        total += downloads[url].total;
      }
      data.loaded = loaded;
      data.total = Math.max(total, loaded);
      if (total > 0 && loaded >= total && !data.done) {
        data.done = true;
        mark('dataDownloaded');
      }
    }
    if (text === 'Running...') {
      data.done = true;
      mark('dataDownloaded');
    }
    update();
  }

  // Run dependencies are counted twice: the compilation alone, then (from preRun on) the data
  // package and the saved settings. Only the second count reaching zero means all are met.
  function preRun() { state.preRunDone = true; }

  function monitorRunDependencies(left) {
    if (left === 0 && state.preRunDone) {
      state.dependenciesMet = true;
      program.done = data.done = true;
      mark('dependenciesMet');
    }
    update();
  }

  function running() {
    state.running = true;
    mark('mainStarted');
    update();
  }

  function finish(reason) {
    if (state.finished) return;
    mark(reason);
    update();
    state.finished = true;
    history.push([Math.round(performance.now() * 10) / 10, 100, reason]);
    var bar = element('loader');
    if (bar) bar.hidden = true;
    publish();
  }

  // The program ended or stopped before (or after) its first frame: the message replaces the bar.
  function fail(message) {
    finish('stopped');
    var status = element('status');
    if (status) status.textContent = message;
  }

  function overlay(open) {
    if (open) finish('dialogShown');
  }

  update();
  return {
    instantiateWasm: instantiateWasm, setStatus: setStatus, preRun: preRun,
    monitorRunDependencies: monitorRunDependencies, running: running,
    firstFrame: function () { finish('firstFrame'); }, overlay: overlay, fail: fail,
    finished: function () { return state.finished; },
    marks: function () { return marks; }, history: function () { return history; }
  };
})();
