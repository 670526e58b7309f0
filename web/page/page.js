// Starts the game on the page: the offline cache, the claim on the save (one tab at a time writes
// it), the module itself, and the page's answers to what the game tells it.
'use strict';
(function () {
  const status = document.getElementById('status');
  const notice = document.getElementById('notice');
  const canvas = document.getElementById('canvas');

  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch(error => console.warn('spireguard: no offline copy (' + error + ')'));
    });
  }

  // Full screen and landscape on the first touch: browsers allow both only after one.
  function go_fullscreen() {
    const root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({navigationUI: 'hide'})
      .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null)
      .catch(() => {});  // a desktop browser or a refusing one: the game plays in the window
  }
  if (matchMedia('(pointer: coarse)').matches) canvas.addEventListener('touchend', go_fullscreen, {passive: true});

  function say(text) { status.textContent = text; }

  window.Module = {
    canvas: canvas,
    spireguardStats: {},
    spireguardSync: {busy: false, again: false, asked: 0, done: 0},
    setStatus: text => {
      const loading = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text);
      if (loading) say('Loading… ' + Math.round(100 * loading[1] / loading[3]) + '%');
      else if (!text) say('');
    },
    printErr: text => console.warn(text),
    spireguardFailed: message => {
      say('Spireguard cannot start: ' + message);
      console.error('spireguard: ' + message);
    },
    spireguardReadOnly: () => {
      notice.textContent = 'Spireguard is open in another tab: what you do here is not saved.';
      notice.hidden = false;
    },
    spireguardQuit: () => say('Spireguard has ended. Reload the page to play again.'),
    onRuntimeInitialized: () => say(''),
    onAbort: what => say('Spireguard stopped: ' + what),
  };

  function load_module() {
    const script = document.createElement('script');
    script.src = 'spireguard.js';
    script.onerror = () => say('Spireguard cannot load its files: is the page offline before its first visit?');
    document.body.appendChild(script);
  }

  // The tab that holds the lock writes the save; another one reads it and keeps its changes to
  // itself. The lock is held as long as the tab lives.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('spireguard-save', {ifAvailable: true}, lock => {
      Module.spireguardSaveOwner = lock !== null;
      load_module();
      return lock ? new Promise(() => {}) : undefined;
    });
  } else {
    Module.spireguardSaveOwner = true;
    load_module();
  }
})();
