// Two fingers on the screen, in portrait, zoom it and move it for reading
// (up to four times): on a phone held upright the screen is small. Fingers
// apart to 1 or less put it back in place, as does any new layout. Taps
// still reach the cells under them (page.js reads the canvas's box as it is
// shown, zoomed or not). Fingers that `claimed(event)` gives to someone
// else (the maps' drags and pinches while the program draws: maps.js) are
// left alone. Returns what page.js calls.
'use strict';
(function() {
  const kMostZoom = 4;

  // `stage`: the element that holds the canvas and what lies over it.
  ifsdraw.pinch = function(stage, claimed = () => false) {
    const root = document.documentElement;
    const fingers = new Map();  // pointerId -> {x, y}
    const view = {scale: 1, x: 0, y: 0};
    let start = null;  // the fingers and the view when the second finger came

    function apply() {
      stage.style.transformOrigin = '0 0';
      stage.style.transform = view.scale === 1 ? '' : `translate(${view.x}px, ${view.y}px) scale(${view.scale})`;
      root.dataset.zoom = view.scale.toFixed(2);
    }
    function reset() {
      view.scale = 1, view.x = 0, view.y = 0, start = null;
      apply();
    }
    const two = () => [...fingers.values()];
    const distance = ([a, b]) => Math.hypot(a.x - b.x, a.y - b.y);
    const middle = ([a, b]) => ({x: (a.x + b.x) / 2, y: (a.y + b.y) / 2});

    function down(event) {
      if (event.pointerType !== 'touch' || claimed(event)) return;
      fingers.set(event.pointerId, {x: event.clientX, y: event.clientY});
      if (fingers.size !== 2 || innerHeight <= innerWidth) return;
      const box = stage.getBoundingClientRect();
      // Where the stage lies unzoomed: the box less the view's move.
      start = {at: two(), view: {...view}, left: box.left - view.x, top: box.top - view.y};
    }
    function move(event) {
      if (!fingers.has(event.pointerId)) return;
      fingers.set(event.pointerId, {x: event.clientX, y: event.clientY});
      if (!start || fingers.size !== 2) return;
      event.preventDefault();
      const now = two(), from = middle(start.at), to = middle(now);
      const scale = Math.min(kMostZoom, start.view.scale * distance(now) / Math.max(1, distance(start.at)));
      if (scale <= 1) {
        view.scale = 1, view.x = 0, view.y = 0;
      } else {
        // The point of the screen under the fingers' middle stays under it.
        const px = (from.x - start.left - start.view.x) / start.view.scale;
        const py = (from.y - start.top - start.view.y) / start.view.scale;
        view.scale = scale, view.x = to.x - start.left - scale * px, view.y = to.y - start.top - scale * py;
      }
      apply();
    }
    function up(event) {
      fingers.delete(event.pointerId);
      if (fingers.size < 2) start = null;
    }
    stage.addEventListener('pointerdown', down, true);
    stage.addEventListener('pointermove', move, true);
    stage.addEventListener('pointerup', up, true);
    stage.addEventListener('pointercancel', up, true);
    apply();
    return {reset};
  };
})();
