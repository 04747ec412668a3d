// Linked into the program's script ahead of its runtime (emcc --pre-js): what the page changes in the browser's SDL.
'use strict';
(function () {
  Module.preRun = Module.preRun || [];
  Module.postRun = Module.postRun || [];
  var addListener = window.addEventListener;
  Module.preRun.push(function () {
    // SDL listens for the page's unload, to post a quit the game would never
    // read: the page is gone by then. An unload listener keeps the page out
    // of the browser's back/forward cache, and the game needs no last word:
    // every high score is saved as it is written. Only while the program
    // starts SDL are unload listeners left out.
    window.addEventListener = function (type) {
      if (type === 'unload') return;
      return addListener.apply(this, arguments);
    };
    // SDL makes the sound output the browser's default, which renders in
    // slices of a few milliseconds, each a wake of two processes. A tenth of
    // a second per slice costs a fraction of that, and a click or a switch
    // still sounds well within the moment.
    if (typeof AudioContext !== 'undefined' && !SDL.audioContext)
      SDL.audioContext = new AudioContext({ latencyHint: 0.1 });
  });
  Module.postRun.push(function () { window.addEventListener = addListener; });
  // The sound rests while the page sits in the back/forward cache.
  addListener.call(window, 'pagehide', function () {
    if (SDL.audioContext) SDL.audioContext.suspend();
  });
  addListener.call(window, 'pageshow', function (event) {
    if (event.persisted && SDL.audioContext) SDL.audioContext.resume();
  });
})();
