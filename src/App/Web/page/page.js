// Starts the game on the page: the module's files by their hashed names, the canvas, sound after the
// first touch (browsers start no audio sooner), and the loading line until the first frame is drawn
// (its time since navigation began is left in window.mendrelFirstFrameMs).
(function () {
  'use strict';
  const script = document.currentScript;
  const files = { 'mendrel-match.wasm': script.dataset.wasm, 'mendrel-match.data': script.dataset.data };
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');

  window.Module = {
    canvas: canvas,
    locateFile: function (name) { return files[name] || name; },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onMendrelEvent: function (name) {
      if (name === 'mendrel-first-frame') {
        status.hidden = true;
        window.mendrelFirstFrameMs = performance.now();
      } else if (name === 'mendrel-failed') {
        status.hidden = false;
        status.textContent = 'Oyun baslatilamadi.';
      }
    },
  };
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // The audio context the game opened waits for a gesture; the first touch, click or key resumes it.
  const resumeSound = function () {
    const audio = window.Module.SDL2 && window.Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    if (!audio || audio.state !== 'suspended') {
      for (const type of ['touchend', 'mousedown', 'keydown']) document.removeEventListener(type, resumeSound, true);
    }
  };
  for (const type of ['touchend', 'mousedown', 'keydown']) document.addEventListener(type, resumeSound, true);

  const game = document.createElement('script');
  game.src = script.dataset.game;
  game.onerror = function () { status.textContent = 'Oyun yuklenemedi.'; };
  document.body.appendChild(game);
})();
