// The page's side of the browser build, run before the game's own code:
// the data folder in IndexedDB, sound held until the first touch, the loading
// bar and the message when the browser cannot run the game.
(function () {
  var hasWebGL2 = false;
  try {
    hasWebGL2 = !!document.createElement('canvas').getContext('webgl2');
  } catch (e) {
    hasWebGL2 = false;
  }

  Module.skyhopShowFailure = function (text) {
    var box = document.getElementById('failure');
    if (box) {
      document.getElementById('failure-detail').textContent = text;
      box.hidden = false;
    }
    var loading = document.getElementById('loading');
    if (loading)
      loading.hidden = true;
    console.warn('Skyhop cannot start: ' + text);
  };

  if (!hasWebGL2) {
    // Nothing would be drawn: say so instead of leaving a blank page, and
    // never start the game.
    Module.noInitialRun = true;
    Module.skyhopShowFailure('This browser has WebGL 2 switched off or does not have it. ' +
                             'Skyhop needs it to draw; try another browser, or switch hardware acceleration on.');
    return;
  }

  // The loading bar follows the asset package's download.
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    var bar = document.getElementById('loading-bar');
    if (m && bar)
      bar.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))).toFixed(1) + '%';
  };

  Module.skyhopFirstFrame = function () {
    var loading = document.getElementById('loading');
    if (loading)
      loading.hidden = true;
    Module.skyhopFirstFrameAt = performance.now();
    // The tests compare the very first frame with the desktop's; the drawing
    // is still in the canvas's buffer until this animation frame ends.
    if (window.skyhopKeepFirstFrame)
      Module.skyhopFirstFrameImage = Module.canvas.toDataURL('image/png');
  };

  // The data folder: loaded from IndexedDB before main() runs, written back
  // after every save. One flush at a time; a save during a flush asks for
  // another one after it, so the last state always reaches IndexedDB.
  var flushing = false;
  var flushAgain = false;
  Module.skyhopFlushes = 0;
  Module.skyhopFlushFailures = 0;
  Module.skyhopFlushData = function () {
    if (flushing) {
      flushAgain = true;
      return;
    }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) {
        console.warn('Data: the save did not reach IndexedDB: ' + err);
        Module.skyhopFlushFailures++;
      }
      Module.skyhopFlushes++;
      if (flushAgain) {
        flushAgain = false;
        Module.skyhopFlushData();
      }
    });
  };
  Module.skyhopFlushIdle = function () { return !flushing && !flushAgain; };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('skyhop-data');
    FS.syncfs(true, function (err) {
      if (err)
        console.warn('Data: the saved data could not be read from IndexedDB: ' + err);
      removeRunDependency('skyhop-data');
    });
  });

  // Browsers hold sound until the player touches the page: the first tap,
  // click or key lets the game's audio context play. SDL asks for the same on
  // touchstart, mousedown and keydown; some phones only count the end of a
  // touch, so the page listens for that too.
  function wakeSound() {
    // SDL keeps its audio context on the module, not on the page.
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended')
      context.resume();
  }
  ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, wakeSound, {capture: true, passive: true});
  });

  // The tab may be closed without another frame: what is in memory goes now.
  window.addEventListener('pagehide', function () {
    if (Module.calledRun)
      Module.skyhopFlushData();
  });
})();
