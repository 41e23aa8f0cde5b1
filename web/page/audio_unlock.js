// Browsers start a page's sound only from a gesture, and Chromium counts a tap on its release
// (touchend, pointerup), not on touchstart. Every audio context the game makes is resumed on
// each release, click and key that is not a modifier until it runs; a modifier alone never counts.
// velmaroAudio.hold(true) keeps them all quiet (a hidden page) until hold(false).
(function () {
  var Real = window.AudioContext || window.webkitAudioContext;
  var contexts = [];
  var held = false;
  var modifiers = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'Fn', 'NumLock'];

  function resume() {
    contexts.forEach(function (c) {
      if (c.state === 'suspended') c.resume().catch(function () {});
    });
  }
  function gesture(e) {
    if (held || (e.type === 'keydown' && modifiers.indexOf(e.key) >= 0)) return;
    resume();
  }
  ['pointerup', 'touchend', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, gesture, true);
  });

  window.velmaroAudio = {
    contexts: contexts,
    hold: function (quiet) {
      held = quiet;
      if (quiet) {
        contexts.forEach(function (c) {
          if (c.state === 'running') c.suspend();
        });
      } else {
        resume();
      }
    },
  };
  if (!Real) return;
  var Tracked = class extends Real {
    constructor(options) {
      super(options);
      contexts.push(this);
      if (held) this.suspend();
    }
  };
  window.AudioContext = Tracked;
  if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
})();
