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
    if (!audio) return;
    if (audio.state === 'suspended') {
      audio.resume();
    } else {
      for (const type of ['touchend', 'mousedown', 'keydown']) document.removeEventListener(type, resumeSound, true);
    }
  };
  for (const type of ['touchend', 'mousedown', 'keydown']) document.addEventListener(type, resumeSound, true);

  // The on-screen keyboard opens only for a focused text element: a hidden one takes the focus while
  // the game's text input is on, and its typing is handed to the game (PageKeyboard.h). Its keys go
  // no further, so the game's own key handling does not see them twice; the back key still does.
  const typing = document.createElement('input');
  typing.id = 'typing';
  typing.type = 'text';
  typing.autocomplete = 'off';
  typing.autocapitalize = 'off';
  typing.spellcheck = false;
  typing.setAttribute('aria-hidden', 'true');
  document.body.appendChild(typing);
  const keyboard = { text: '', backspaces: 0, enter: false };
  keyboard.show = function (shown) {
    if (shown) typing.focus({ preventScroll: true }); else typing.blur();
  };
  window.Module.mendrelKeyboard = keyboard;
  typing.addEventListener('keydown', function (event) {
    if (event.key === 'Escape') return;
    event.stopPropagation();
    if (event.key === 'Backspace') {
      keyboard.backspaces += 1;
      event.preventDefault();
    } else if (event.key === 'Enter') {
      keyboard.enter = true;
      event.preventDefault();
    }
  });
  for (const type of ['keypress', 'keyup']) {
    typing.addEventListener(type, function (event) { if (event.key !== 'Escape') event.stopPropagation(); });
  }
  typing.addEventListener('input', function (event) {
    if (event.inputType === 'deleteContentBackward' && !typing.value) keyboard.backspaces += 1;
    keyboard.text += typing.value;
    typing.value = '';
  });

  const game = document.createElement('script');
  game.src = script.dataset.game;
  game.onerror = function () { status.textContent = 'Oyun yuklenemedi.'; };
  document.body.appendChild(game);
})();
