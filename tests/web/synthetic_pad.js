// A standard gamepad for the browser tests, in place of the browser's own list: 4 axes at rest,
// 17 buttons of which the bottom face button (0), Start (9) and the direction pad's up (12) are
// held. Load it before the program.
(function () {
  var held = [0, 9, 12];
  var buttons = [];
  for (var i = 0; i < 17; ++i) {
    var down = held.indexOf(i) >= 0;
    buttons.push({ pressed: down, touched: down, value: down ? 1 : 0 });
  }
  var pad = {
    id: 'Synthetic Pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
    timestamp: 1, axes: [0, 0, 0, 0], buttons: buttons
  };
  Object.defineProperty(navigator, 'getGamepads', {
    configurable: true,
    value: function () { return [pad]; }
  });
})();
