// What a phone game does in a browser page: quiet and paused while hidden, the back button kept
// inside the game, a full-screen button where the browser has one, and a lower density
// when the game lowers its quality.
(function () {
  var game = function () { return window.Module && Module.calledRun ? Module : null; };
  function state() {
    var m = game();
    return m ? JSON.parse(m.ccall('velmaro_state', 'string', [], [])) : null;
  }

  // Hidden: a level pauses (its dialogue is up on return) and every sound stops.
  document.addEventListener('visibilitychange', function () {
    var m = game();
    if (document.hidden) {
      if (m) m._velmaro_page_hidden();
      velmaroAudio.hold(true);
    } else {
      velmaroAudio.hold(false);
    }
  });

  // The back button is the game's own back: one history entry of ours is always ahead, so it
  // never leaves the page mid-race; after the game has quit it leaves as it would elsewhere.
  var quit = false;
  history.pushState({ velmaro: true }, '');
  window.addEventListener('popstate', function () {
    if (quit || !game()) {
      if (!quit) history.pushState({ velmaro: true }, '');
      return;
    }
    history.pushState({ velmaro: true }, '');
    // The game's back key (Escape), as a keyboard's would send it.
    ['keydown', 'keyup'].forEach(function (type) {
      window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true }));
    });
  });
  window.velmaroQuitPage = function () { quit = true; };

  // Full screen on the menu and the pause dialogue, where the browser offers it.
  var button = document.getElementById('fullscreen');
  var canFill = document.fullscreenEnabled && document.documentElement.requestFullscreen;
  if (canFill) {
    button.addEventListener('click', function () {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else {
        document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(function (e) {
          console.error('velmaro: full screen refused: ' + e.message);
        });
      }
    });
  }
  var quality = null;
  setInterval(function () {
    var s = state();
    if (!s) return;
    button.style.display = canFill && s.full_screen_button ? 'block' : 'none';
    if (quality !== null && s.quality < quality) velmaroDensity.lower();
    quality = s.quality;
  }, 250);
})();
