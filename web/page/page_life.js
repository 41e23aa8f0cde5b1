// What a phone game does in a browser page: quiet and paused while hidden, the back button kept
// inside the game, a full-screen button where the browser has one, a lower density when the
// game lowers its quality, and the game's files kept for play offline.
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
  // The entry is added on the first gesture: browsers pass over entries a page added unasked.
  var quit = false;
  var ahead = false;
  function keepAhead() {
    if (ahead || quit) return;
    ahead = true;
    history.pushState({ velmaro: true }, '');
  }
  ['pointerup', 'keydown'].forEach(function (type) { window.addEventListener(type, keepAhead, true); });
  window.addEventListener('popstate', function () {
    ahead = false;
    if (quit) return;
    keepAhead();
    if (!game()) return;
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

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service_worker.js').catch(function (e) {
      console.error('velmaro: the game cannot be kept for offline play: ' + e.message);
    });
  }
})();
