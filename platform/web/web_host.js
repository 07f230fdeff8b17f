// The page side of the web backend, linked in front of each program (--pre-js):
//  - storage: the settings and recordings folder (the home folder of emscripten's file system) is
//    kept in IndexedDB (IDBFS); it is read in before main runs and written out after the program
//    writes (syncStorage, called by the backend);
//  - overlays: message boxes and settings dialogs drawn as HTML over the page. The program polls
//    for their answers while it sleeps (asyncify), so nothing here calls into the program;
//  - the page's hooks: Module.onOverlay(open) when the first overlay opens or the last closes,
//    Module.onFirstFrame(ms) once the first frame is drawn (the page's loading display ends).
Module.vkHost = (function () {
  var storageFolder = '/home/web_user';
  var syncing = false;
  var syncAgain = false;

  function addPreRun(f) {
    if (!Module.preRun) Module.preRun = [];
    if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
    Module.preRun.push(f);
  }

  // A browser whose IndexedDB does not answer (some private or headless modes) must not keep the
  // game from starting: after a while it starts with empty storage, kept in memory only.
  var storageWaitMs = 3000;
  var storageReady = false;

  addPreRun(function () {
    FS.mount(IDBFS, {}, storageFolder);
    addRunDependency('vk-storage');
    var done = false;
    function ready(error) {
      if (done) return;
      done = true;
      storageReady = !error;
      if (error) console.warn('settings storage unavailable, settings will not be kept:', error);
      removeRunDependency('vk-storage');
    }
    var timer = setTimeout(function () { ready('IndexedDB did not answer'); }, storageWaitMs);
    FS.syncfs(true, function (error) { clearTimeout(timer); ready(error); });
  });

  function syncStorage() {
    if (!storageReady) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('settings storage could not be written:', error);
      syncing = false;
      if (syncAgain) { syncAgain = false; syncStorage(); }
    });
  }

  // ---- Overlays ----
  var layer = null;
  function overlayLayer() {
    if (layer) return layer;
    layer = document.createElement('div');
    layer.className = 'vk-overlay-layer';
    layer.style.cssText = 'position:fixed;inset:0;display:none;align-items:center;' +
      'justify-content:center;background:rgba(0,0,0,0.45);z-index:10;font:13px sans-serif';
    document.body.appendChild(layer);
    return layer;
  }
  function showLayer() {
    var l = overlayLayer();
    l.style.display = l.childElementCount > 0 ? 'flex' : 'none';
    if (Module.onOverlay) Module.onOverlay(l.childElementCount > 0);
    // Only the top window answers.
    for (var i = 0; i < l.children.length; ++i) {
      l.children[i].style.display = i === l.children.length - 1 ? 'block' : 'none';
    }
  }
  function makeWindow(caption, className) {
    var win = document.createElement('div');
    win.className = className;
    win.setAttribute('role', 'dialog');
    win.style.cssText = 'position:relative;background:#ece9e2;color:#000;border:1px solid #555;' +
      'box-shadow:0 4px 24px rgba(0,0,0,0.5);min-width:240px';
    var title = document.createElement('div');
    title.className = 'vk-caption';
    title.textContent = caption;
    title.style.cssText = 'background:#2b4a7a;color:#fff;padding:4px 8px;font-weight:bold';
    win.appendChild(title);
    overlayLayer().appendChild(win);
    return win;
  }
  function closeWindow(win) {
    if (win.parentNode) win.parentNode.removeChild(win);
    showLayer();
  }

  // Message boxes. Answers: 0 Ok, 1 Yes, 2 No (BoxAnswer); -1 while open.
  var boxAnswer = -1;
  var ICONS = ['', '\u26d4', '\u26a0', '?', '\u2139'];
  function showBox(caption, text, icon, yesNo, defaultYes) {
    boxAnswer = -1;
    var win = makeWindow(caption, 'vk-message-box');
    var body = document.createElement('div');
    body.className = 'vk-box-text';
    body.style.cssText = 'padding:16px 20px;white-space:pre-wrap;max-width:480px';
    body.textContent = (ICONS[icon] ? ICONS[icon] + '  ' : '') + text.replace(/\r/g, '');
    win.appendChild(body);
    var row = document.createElement('div');
    row.style.cssText = 'padding:0 16px 12px;text-align:right';
    win.appendChild(row);
    var buttons = yesNo ? [['Yes', 1], ['No', 2]] : [['OK', 0]];
    var defaultAnswer = yesNo ? (defaultYes ? 1 : 2) : 0;
    var escapeAnswer = yesNo ? 2 : 0;
    function answer(value) {
      document.removeEventListener('keydown', onKey, true);
      closeWindow(win);
      boxAnswer = value;
    }
    function onKey(e) {
      if (e.code === 'Enter' || e.code === 'NumpadEnter') answer(defaultAnswer);
      else if (e.code === 'Escape') answer(escapeAnswer);
      else return;
      e.preventDefault();
      e.stopImmediatePropagation();
    }
    buttons.forEach(function (b) {
      var button = document.createElement('button');
      button.textContent = b[0];
      button.dataset.answer = b[1];
      button.style.cssText = 'min-width:80px;margin-left:8px';
      button.onclick = function () { answer(b[1]); };
      row.appendChild(button);
      if (b[1] === defaultAnswer) setTimeout(function () { button.focus(); }, 0);
    });
    document.addEventListener('keydown', onKey, true);
    showLayer();
  }

  // Settings dialogs, laid out from their templates (dialog units scaled as the native dialogs
  // do: 7/4 horizontally, 13/8 vertically). Events go to the dialog's queue as [type, id]
  // (DialogEventType: 1 Command, 2 SelectionChanged).
  var dialogs = {};
  var nextDialog = 1;
  function openDialog(caption, width, height) {
    var id = nextDialog++;
    var win = makeWindow(caption, 'vk-dialog');
    var body = document.createElement('div');
    body.style.cssText = 'position:relative;width:' + Math.round(width * 7 / 4) + 'px;height:' +
      Math.round(height * 13 / 8) + 'px';
    win.appendChild(body);
    var d = { win: win, body: body, controls: {}, events: [], enabled: true, defaultId: 0 };
    d.onKey = function (e) {
      if (!d.enabled || win.style.display === 'none') return;
      if (e.code === 'Escape') d.events.push([1, 2]);
      else if ((e.code === 'Enter' || e.code === 'NumpadEnter') && d.defaultId) {
        var c = d.controls[d.defaultId];
        if (c && !c.disabled) d.events.push([1, d.defaultId]);
      } else return;
      e.preventDefault();
      e.stopImmediatePropagation();
    };
    document.addEventListener('keydown', d.onKey, true);
    dialogs[id] = d;
    showLayer();
    return id;
  }
  // Control types as ControlType: 0 Label, 1 CenteredLabel, 2 GroupBox, 3 ComboBox, 4 Button,
  // 5 DefaultButton, 6 RadioButton.
  function addControl(dialog, type, id, text, x, y, w, h) {
    var d = dialogs[dialog];
    var el;
    var sx = function (v) { return Math.round(v * 7 / 4) + 'px'; };
    var sy = function (v) { return Math.round(v * 13 / 8) + 'px'; };
    if (type === 0 || type === 1) {
      el = document.createElement('div');
      el.textContent = text;
      el.style.textAlign = type === 1 ? 'center' : 'left';
    } else if (type === 2) {
      el = document.createElement('fieldset');
      el.style.cssText = 'margin:0;padding:0;border:1px solid #999';
      var legend = document.createElement('legend');
      legend.textContent = text;
      legend.style.cssText = 'font-size:12px;padding:0 4px';
      el.appendChild(legend);
    } else if (type === 3) {
      el = document.createElement('select');
      el.onchange = function () { if (d.enabled) d.events.push([2, id]); };
      h = 14;  // the template gives the open list's height; the closed box is one row
    } else if (type === 4 || type === 5) {
      el = document.createElement('button');
      el.textContent = text.replace(/&/g, '');
      if (type === 5) { d.defaultId = id; el.style.fontWeight = 'bold'; }
      el.onclick = function () { if (d.enabled) d.events.push([1, id]); };
    } else {
      el = document.createElement('label');
      var radio = document.createElement('input');
      radio.type = 'radio';
      // No shared name: the program checks and clears the group's buttons itself.
      radio.onchange = function () { if (d.enabled) d.events.push([1, id]); };
      el.appendChild(radio);
      el.appendChild(document.createTextNode(' ' + text.replace(/&/g, '')));
      el.radio = radio;
    }
    el.style.position = 'absolute';
    el.style.left = sx(x);
    el.style.top = sy(y);
    el.style.width = sx(w);
    el.style.height = sy(h);
    el.style.boxSizing = 'border-box';
    el.dataset.controlId = id;
    d.body.appendChild(el);
    if (id >= 0) d.controls[id] = el;
  }
  function control(dialog, id) { var d = dialogs[dialog]; return d ? d.controls[id] : null; }
  function setText(dialog, id, text) {
    var el = control(dialog, id);
    if (!el) return;
    if (el.tagName === 'FIELDSET') el.firstChild.textContent = text;
    else if (el.radio) el.lastChild.textContent = ' ' + text.replace(/&/g, '');
    else if (el.tagName === 'BUTTON') el.textContent = text.replace(/&/g, '');
    else if (el.tagName !== 'SELECT') el.textContent = text;
  }
  function enable(dialog, id, on) {
    var el = control(dialog, id);
    if (!el) return;
    if (el.radio) el.radio.disabled = !on;
    else el.disabled = !on;
    el.style.opacity = on ? '1' : '0.5';
  }
  function enableWindow(dialog, on) {
    var d = dialogs[dialog];
    if (!d) return;
    d.enabled = on;
    d.body.style.pointerEvents = on ? 'auto' : 'none';
  }
  function setItems(dialog, id, items, selected) {
    var el = control(dialog, id);
    if (!el || el.tagName !== 'SELECT') return;
    while (el.options.length) el.remove(0);
    items.forEach(function (t) { var o = document.createElement('option'); o.textContent = t; el.appendChild(o); });
    el.selectedIndex = selected;
  }
  function addItem(dialog, id, text, index) {
    var el = control(dialog, id);
    if (!el || el.tagName !== 'SELECT') return;
    var o = document.createElement('option');
    o.textContent = text;
    el.appendChild(o);
    el.selectedIndex = index;
  }
  function select(dialog, id, index) {
    var el = control(dialog, id);
    if (el && el.tagName === 'SELECT') el.selectedIndex = index;
  }
  function selected(dialog, id) {
    var el = control(dialog, id);
    return el && el.tagName === 'SELECT' ? el.selectedIndex : -1;
  }
  function setChecked(dialog, id, on) {
    var el = control(dialog, id);
    if (el && el.radio) el.radio.checked = on;
  }
  function nextEvent(dialog) {
    var d = dialogs[dialog];
    if (!d || d.events.length === 0) return -1;
    var e = d.events.shift();
    return e[0] * 65536 + (e[1] & 0xffff);
  }
  function closeDialog(dialog) {
    var d = dialogs[dialog];
    if (!d) return;
    document.removeEventListener('keydown', d.onKey, true);
    delete dialogs[dialog];
    closeWindow(d.win);
  }
  function raiseDialog(dialog) {
    var d = dialogs[dialog];
    if (!d) return;
    overlayLayer().appendChild(d.win);  // moves it to the top
    showLayer();
  }

  // The program's first frame has been drawn (the browser shows it when the current turn of its
  // event loop ends). Its time since the page's navigation began goes to the root element as
  // data-first-frame-ms; the page's Module.onFirstFrame, if any, is told.
  var firstFrameSeen = false;
  function firstFrame() {
    if (firstFrameSeen) return;
    firstFrameSeen = true;
    var ms = performance.now();
    if (typeof document !== 'undefined') {
      document.documentElement.dataset.firstFrameMs = ms.toFixed(1);
    }
    if (Module.onFirstFrame) Module.onFirstFrame(ms);
  }

  return {
    syncStorage: syncStorage, firstFrame: firstFrame,
    overlayOpen: function () { return layer !== null && layer.childElementCount > 0; },
    showBox: showBox, boxAnswer: function () { return boxAnswer; },
    openDialog: openDialog, addControl: addControl, setText: setText, enable: enable,
    enableWindow: enableWindow, setItems: setItems, addItem: addItem, select: select,
    selected: selected, setChecked: setChecked,
    nextEvent: nextEvent, closeDialog: closeDialog, raiseDialog: raiseDialog
  };
})();
