// The first visit's tip on the language: a bubble that stands beside the
// key that switches it (the bar's when the bar shows, else the one by the
// line of notes), for a while or until the first key. Returns what page.js
// calls.
'use strict';
(function() {
  const kGapPx = 8;

  ifsdraw.languageTip = function(element) {
    const T = ifsdraw.texts;
    let timer = null;

    // The language key in sight now.
    function key() {
      const onBar = document.documentElement.classList.contains('with-bar');
      return document.querySelector(onBar ? '#bar .key[data-name="language"]' : '#language');
    }

    // Over the key, else under it, else beside it; kept on screen.
    function place() {
      if (element.hidden) return;
      const target = key();
      if (!target) return;
      const k = target.getBoundingClientRect(), box = element.getBoundingClientRect();
      const width = innerWidth, height = innerHeight;
      let top = k.top - kGapPx - box.height;
      if (top < 0) top = k.bottom + kGapPx;
      let left = k.left + k.width / 2 - box.width / 2;
      if (top + box.height > height) {
        top = Math.max(0, k.top + k.height / 2 - box.height / 2);
        left = k.left - kGapPx - box.width >= 0 ? k.left - kGapPx - box.width : k.right + kGapPx;
      }
      element.style.left = Math.min(Math.max(0, left), Math.max(0, width - box.width)) + 'px';
      element.style.top = Math.min(Math.max(0, top), Math.max(0, height - box.height)) + 'px';
    }

    function hide() {
      clearTimeout(timer);
      element.hidden = true;
    }

    return {
      show(ms) {
        element.textContent = T.languageTip;
        element.hidden = false;
        place();
        clearTimeout(timer);
        timer = setTimeout(hide, ms);
      },
      hide,
      place,
    };
  };
})();
