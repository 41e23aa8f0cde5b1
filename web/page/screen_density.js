// Drawing at a phone's full density (3 and more) costs frames and shows little more: the game's
// canvas follows at most max_density pixels a CSS pixel, and one step less each time the game
// lowers its drawing quality for late frames, down to min_density. SDL sizes its canvas from
// devicePixelRatio, so the page answers that with its own density.
(function () {
  var maxDensity = 2;
  var minDensity = 1.5;
  var step = 0.5;
  var screenDensity = window.devicePixelRatio || 1;
  var density = Math.min(screenDensity, maxDensity);
  Object.defineProperty(window, 'devicePixelRatio', {
    configurable: true,
    get: function () { return density; },
  });
  window.velmaroDensity = {
    get: function () { return density; },
    // The game's quality fell: draw fewer pixels.
    lower: function () {
      var next = Math.max(Math.min(screenDensity, minDensity), density - step);
      if (next === density) return;
      density = next;
      console.log('velmaro: the canvas draws at ' + density + ' pixels a point for late frames');
      window.dispatchEvent(new Event('resize'));
    },
  };
})();
