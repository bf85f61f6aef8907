// The page's side of the browser build, run before the game's own code:
// the data folder in IndexedDB and the one page that keeps it, sound held
// until the first touch, the loading bar, the screen's safe area, the card
// that asks to turn a phone upright and the message when the browser cannot
// run the game.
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
  //
  // Only one page keeps it, as the desktop's lock file lets one game keep
  // its folder: every flush writes the page's whole copy, so a second tab
  // that wrote too would roll the first one's progress back when it closes.
  // skyhopStorage says what this page does with its saves, and the game tells
  // the player when they are not kept:
  //   'kept'         this page holds the saves and writes them back;
  //   'elsewhere'    another tab holds them: this one reads them and writes nothing;
  //   'unavailable'  no IndexedDB, storage blocked, or full from the start:
  //                  the game plays on with its saves in memory only.
  Module.skyhopStorage = 'kept';
  var flushing = false;
  var flushAgain = false;
  var flushesKept = 0;
  Module.skyhopFlushes = 0;
  Module.skyhopFlushFailures = 0;

  function cannotKeep(state, why) {
    if (Module.skyhopStorage === 'kept') {
      Module.skyhopStorage = state;
      console.warn('Data: progress is not kept in this browser: ' + why);
    }
  }

  Module.skyhopFlushData = function () {
    if (Module.skyhopStorage !== 'kept')
      return;
    if (flushing) {
      flushAgain = true;
      return;
    }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) {
        console.warn('Data: the save did not reach IndexedDB: ' + err);
        // Refused from the very first save (a full quota, storage taken
        // away): nothing of this visit can be kept. After a good one, it is a
        // failed save, which the game shows as such.
        if (flushesKept === 0)
          cannotKeep('unavailable', 'IndexedDB refuses every save (' + err + ')');
        else
          Module.skyhopFlushFailures++;
      } else {
        flushesKept++;
      }
      Module.skyhopFlushes++;
      if (flushAgain) {
        flushAgain = false;
        Module.skyhopFlushData();
      }
    });
  };
  Module.skyhopFlushIdle = function () { return !flushing && !flushAgain; };

  // Asks for the saves' lock without waiting for it; `done(held)` once. The
  // lock is kept until the page goes (a promise that never settles); the
  // browser lets it go when the tab closes or crashes.
  function takeSavesLock(done) {
    var answered = false;
    function answer(held) {
      if (!answered) {
        answered = true;
        done(held);
      }
    }
    var locks = navigator.locks;
    if (!locks || typeof locks.request !== 'function') {
      // Old browsers, and pages not served securely: there is no telling.
      console.warn('Data: this browser cannot tell whether Skyhop is open in another tab');
      answer(true);
      return;
    }
    function hold(lock) {
      answer(true);
      return new Promise(function () {});
    }
    function failed(e) {
      console.warn('Data: the saves lock could not be asked for: ' + e);
      answer(true);
    }
    locks.request('skyhop-saves', {ifAvailable: true}, function (lock) {
      if (lock)
        return hold(lock);
      // A tab just closed, or this very tab reloaded, may still hold it for a
      // moment while the browser lets it go: wait a little for it before
      // saying that another tab keeps the saves.
      var stop = new AbortController();
      var timer = setTimeout(function () { stop.abort(); }, 2000);
      locks.request('skyhop-saves', {signal: stop.signal}, function (later) {
        clearTimeout(timer);
        return hold(later);
      }).catch(function (e) {
        if (e && e.name === 'AbortError')
          answer(false);
        else
          failed(e);
      });
      return undefined;
    }).catch(failed);
  }

  function hasIndexedDB() {
    try {
      // Reading it throws where storage is blocked in some browsers.
      return typeof indexedDB !== 'undefined' && indexedDB !== null;
    } catch (e) {
      return false;
    }
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    if (!hasIndexedDB()) {
      // The folder stays in memory: the game starts, plays and says so.
      cannotKeep('unavailable', 'this browser has no IndexedDB');
      return;
    }
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('skyhop-data');
    var loaded = false;
    var locked = false;
    function ready() {
      if (loaded && locked)
        removeRunDependency('skyhop-data');
    }
    takeSavesLock(function (held) {
      if (!held)
        cannotKeep('elsewhere', 'Skyhop is open in another tab, which keeps the saves');
      locked = true;
      ready();
    });
    FS.syncfs(true, function (err) {
      if (err)
        cannotKeep('unavailable', 'the saved data could not be read from IndexedDB (' + err + ')');
      loaded = true;
      ready();
    });
  });

  // The screen's safe area (a notch, rounded corners, a home bar) in the
  // canvas's pixels, for the game to keep its buttons inside.
  var safeProbe = null;
  Module.skyhopSafeArea = function () {
    safeProbe = safeProbe || document.getElementById('safe-area');
    if (!safeProbe)
      return [0, 0, 0, 0];
    var style = getComputedStyle(safeProbe);
    var ratio = window.devicePixelRatio || 1;
    return ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'].map(function (side) {
      return Math.round((parseFloat(style[side]) || 0) * ratio);
    });
  };

  // A phone on its side shows a card asking to turn it upright, in the
  // language the browser asks for; the game pauses while it is up
  // (skyhopTurned). A computer's wide window plays as it is, with margins.
  var turnTexts = {
    en: 'Turn your phone upright to play Skyhop.',
    ja: 'スマートフォンを縦にしてSkyhopをお楽しみください。',
    ko: '휴대폰을 세로로 돌려 Skyhop을 즐겨 주세요.',
    'zh-Hans': '请将手机竖过来玩 Skyhop。',
    'zh-Hant': '請將手機直立來玩 Skyhop。',
  };
  function turnText() {
    var lang = ((navigator.languages && navigator.languages[0]) || navigator.language || 'en').toLowerCase();
    if (lang.indexOf('zh') === 0)
      return /(hant|tw|hk|mo)/.test(lang) ? turnTexts['zh-Hant'] : turnTexts['zh-Hans'];
    return turnTexts[lang.slice(0, 2)] || turnTexts.en;
  }
  Module.skyhopTurned = false;
  function refreshTurn() {
    var touch = (navigator.maxTouchPoints || 0) > 0;
    var turned = touch && window.innerWidth > window.innerHeight;
    Module.skyhopTurned = turned;
    var card = document.getElementById('turn');
    if (card) {
      if (turned)
        document.getElementById('turn-text').textContent = turnText();
      card.hidden = !turned;
    }
  }
  window.addEventListener('resize', refreshTurn);
  window.addEventListener('orientationchange', refreshTurn);
  if (document.readyState === 'loading')
    document.addEventListener('DOMContentLoaded', refreshTurn);
  else
    refreshTurn();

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
