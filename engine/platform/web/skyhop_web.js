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

  // The site (scripts/web-site.mjs) names its files by their content and lists
  // its packages in the page; a page without that list (an old build folder)
  // has none.
  var site = (typeof skyhopSite !== 'undefined') ? skyhopSite : { files: {}, packages: [] };
  Module.locateFile = function (name, prefix) {
    return site.files[name] || (prefix || '') + name;
  };

  // The packages: the boot's before the game starts, the others one after
  // another in the background. A package is "ready" once its files are in
  // the file system and its pictures decoded; until then a scene that needs
  // it waits (Module.skyhopPackageProgress).
  var packages = {};
  site.packages.forEach(function (p) {
    packages[p.name] = { info: p, received: 0, ready: false, failed: false };
  });
  Module.skyhopPackages = packages;

  // The figure under the bar: the share of what the waiting screen needs.
  function showProgress(share) {
    var bar = document.getElementById('loading-bar');
    var figure = document.getElementById('loading-figure');
    var percent = Math.floor(100 * Math.max(0, Math.min(1, share)));
    if (bar)
      bar.style.width = percent + '%';
    if (figure)
      figure.textContent = percent + '%';
  }
  Module.skyhopShowProgress = function (share) {
    var loading = document.getElementById('loading');
    if (loading)
      loading.hidden = share === null;
    if (share !== null)
      showProgress(share);
  };

  // The pictures, decoded by the browser from the WebP and AVIF files: a decoded one
  // waits here until its texture is made, and then goes (they are large). The
  // file's bytes stay, so a texture made again later decodes it again.
  var pictures = {};
  function decodePicture(file, bytes) {
    var entry = pictures[file] || (pictures[file] = { bytes: null, bitmap: null, pending: null });
    if (bytes)
      entry.bytes = bytes;
    if (entry.bitmap || entry.pending)
      return entry.pending || Promise.resolve();
    var type = /\.avif$/.test(file) ? 'image/avif' : 'image/webp';
    entry.pending = createImageBitmap(new Blob([entry.bytes], { type: type }),
                                      { premultiplyAlpha: 'none', colorSpaceConversion: 'none' })
      .then(function (bitmap) {
        entry.bitmap = bitmap;
        entry.pending = null;
      }, function (err) {
        entry.pending = null;
        entry.failed = true;
        console.warn('Texture: the browser cannot decode ' + file + ': ' + err);
      });
    return entry.pending;
  }

  // -1 while the picture is still on its way, 0 when there is none, else the bitmap.
  function takePicture(file, width, height) {
    var entry = pictures[file];
    if (!entry || entry.failed)
      return 0;
    if (!entry.bytes)
      return -1;  // its package has not arrived
    if (!entry.bitmap) {
      decodePicture(file);
      return -1;
    }
    var bitmap = entry.bitmap;
    entry.bitmap = null;
    if (bitmap.width !== width || bitmap.height !== height) {
      bitmap.close();
      return 0;
    }
    return bitmap;
  }

  function pictureTexture(bitmap, bilinear, repeat) {
    var gl = GLctx;
    var texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    // As the pixels are, straight alpha, as the game's own uploads are.
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
    var filter = bilinear ? gl.LINEAR : gl.NEAREST;
    var wrap = repeat ? gl.REPEAT : gl.CLAMP_TO_EDGE;
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, filter);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, filter);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, wrap);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, wrap);
    bitmap.close();
    return texture;
  }

  // The texture's name in the game's GL, from the decoded picture.
  Module.skyhopImageTexture = function (file, width, height, bilinear, repeat) {
    var bitmap = takePicture(file, width, height);
    if (typeof bitmap === 'number')
      return bitmap;
    var texture = pictureTexture(bitmap, bilinear, repeat);
    var id = GL.getNewId(GL.textures);
    texture.name = id;
    GL.textures[id] = texture;
    return id;
  };

  // The picture's RGBA rows, top row first, into the game's memory at `at`:
  // read back from a texture, which keeps every value as it is (a 2D canvas
  // would premultiply them).
  Module.skyhopImagePixels = function (file, width, height, at) {
    var bitmap = takePicture(file, width, height);
    if (typeof bitmap === 'number')
      return bitmap;
    var gl = GLctx;
    var texture = pictureTexture(bitmap, false, false);
    var before = gl.getParameter(gl.FRAMEBUFFER_BINDING);
    var framebuffer = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
    var ok = gl.checkFramebufferStatus(gl.FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE;
    var rows = HEAPU8.subarray(at, at + width * height * 4);
    if (ok)
      gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, rows);
    gl.bindFramebuffer(gl.FRAMEBUFFER, before);
    gl.deleteFramebuffer(framebuffer);
    gl.deleteTexture(texture);
    if (!ok)
      return 0;
    // Read back bottom row first.
    var stride = width * 4;
    var swap = new Uint8Array(stride);
    for (var top = 0, bottom = height - 1; top < bottom; top++, bottom--) {
      swap.set(rows.subarray(top * stride, top * stride + stride));
      rows.copyWithin(top * stride, bottom * stride, bottom * stride + stride);
      rows.set(swap, bottom * stride);
    }
    return 1;
  };

  // The package's bytes, counting them as they come.
  function download(state, onProgress) {
    return fetch(state.info.url).then(function (response) {
      if (!response.ok)
        throw new Error(state.info.url + ': ' + response.status + ' ' + response.statusText);
      if (!response.body || !response.body.getReader)
        return response.arrayBuffer();
      var reader = response.body.getReader();
      var whole = new Uint8Array(state.info.size);
      var at = 0;
      function next() {
        return reader.read().then(function (step) {
          if (step.done) {
            if (at !== state.info.size)
              throw new Error(state.info.url + ': ' + at + ' bytes of ' + state.info.size);
            return whole.buffer;
          }
          if (at + step.value.length > whole.length)
            throw new Error(state.info.url + ': more than its ' + state.info.size + ' bytes');
          whole.set(step.value, at);
          at += step.value.length;
          state.received = at;
          if (onProgress)
            onProgress();
          return next();
        });
      }
      return next();
    });
  }

  function writeFile(file, bytes) {
    FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
    FS.writeFile(file, bytes);
  }

  // The packages still to come have their pictures' headers written at once:
  // loading an atlas reads no more, and its textures wait for the rest.
  function announce(state) {
    state.info.files.forEach(function (entry) {
      if (entry.length < 4)
        return;
      pictures[entry[0]] = pictures[entry[0]] || { bytes: null, bitmap: null, pending: null };
      writeFile(entry[0], Uint8Array.from(atob(entry[3]), function (c) { return c.charCodeAt(0); }));
    });
  }

  // Pictures first, then the files: once a file is there, so is its picture.
  function install(state, buffer) {
    var decodes = [];
    state.info.files.forEach(function (entry) {
      if (/\.(webp|avif)$/.test(entry[0]))
        decodes.push(decodePicture(entry[0], new Uint8Array(buffer, entry[1], entry[2] - entry[1])));
    });
    return Promise.all(decodes).then(function () {
      state.info.files.forEach(function (entry) {
        writeFile(entry[0], new Uint8Array(buffer, entry[1], entry[2] - entry[1]));
      });
      state.ready = true;
    });
  }

  // `bytes`: the download already started (the boot's, which begins with the
  // page but can be installed only once the runtime is up).
  function load(state, bytes) {
    if (!state.loading)
      state.loading = (bytes || download(state)).then(function (buffer) {
        return install(state, buffer);
      }).catch(function (err) {
        state.failed = true;
        console.warn('Package ' + state.info.name + ' did not load: ' + err);
        throw err;
      });
    return state.loading;
  }

  // 0 to 1 for a package by name and every one before it (they come in that
  // order, and a later scene draws from the earlier ones too), by their
  // bytes; 1 when there is no such package (a build that ships everything in
  // the boot), -1 when one of them failed. A package fetched on demand (a
  // language's faces) counts alone, 0 until it is asked for.
  Module.skyhopPackageProgress = function (name) {
    if (!packages[name])
      return 1;
    var share = function (state) {
      // The last share of each is its pictures' decode.
      return state.ready ? state.info.size : 0.95 * state.received;
    };
    if (packages[name].info.onDemand) {
      var alone = packages[name];
      return alone.failed ? -1 : (alone.info.size ? share(alone) / alone.info.size : 1);
    }
    var done = 0, total = 0;
    for (var i = 0; i < site.packages.length; i++) {
      var state = packages[site.packages[i].name];
      if (state.info.onDemand)
        continue;
      if (state.failed)
        return -1;
      total += state.info.size;
      done += share(state);
      if (state.info.name === name)
        break;
    }
    return total ? done / total : 1;
  };

  // A package that comes only when the game asks (the faces of the language
  // the player chose), fetched beside the others; one that failed is tried
  // again. Its progress says how it goes.
  Module.skyhopRequestPackage = function (name) {
    var state = packages[name];
    if (!state || !state.info.onDemand || state.ready)
      return;
    if (state.failed) {
      state.failed = false;
      state.loading = null;
      state.received = 0;
    }
    state.requested = true;
    load(state).catch(function () {});
  };

  // The boot's download starts with the page, beside the code's.
  var boot = packages.boot;
  var bootBytes = boot && download(boot, function () { showProgress(Module.skyhopPackageProgress('boot')); });
  // Not left unhandled while the runtime starts; the wait below reports it.
  if (bootBytes)
    bootBytes.catch(function () {});
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (!boot)
      return;
    addRunDependency('skyhop-boot');
    site.packages.forEach(function (p) {
      if (p.name !== 'boot')
        announce(packages[p.name]);
    });
    load(boot, bootBytes).then(function () {
      removeRunDependency('skyhop-boot');
      // Then the rest, in the order the game meets them, and then the
      // service worker, which keeps them for the next start (offline too):
      // by then the browser's cache has every file, so it fetches nothing again.
      site.packages.reduce(function (before, p) {
        return p.name === 'boot' || p.onDemand ? before : before.then(function () {
          return load(packages[p.name]);
        });
      }, Promise.resolve()).then(function () {
        if ('serviceWorker' in navigator)
          return navigator.serviceWorker.register('sw.js').catch(function (err) {
            console.warn('The game cannot be kept for offline play: ' + err);
          });
      }, function (err) {
        Module.skyhopShowFailure('Part of the game did not arrive (' + err.message + '). Check the connection and reload the page.');
      });
    }, function (err) {
      Module.skyhopShowFailure('The game\'s files did not arrive (' + err.message + '). Check the connection and reload the page.');
    });
  });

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

  // Progress that travels: the options hand the player their saves as a
  // download, and load one picked from the device.
  Module.skyhopOfferDownload = function (name, bytes) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser has taken the file by the next turn; the memory goes later
    // still, for browsers that read the address late.
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    return true;
  };

  // The picked file's bytes land in Module.skyhopPicked (null when the
  // player picked nothing), where the game takes them after its next frame.
  Module.skyhopPickFile = function (maxBytes) {
    var input = document.createElement('input');
    input.type = 'file';
    input.hidden = true;
    function answer(bytes) {
      Module.skyhopPicked = bytes;
      input.remove();
    }
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (!file) {
        answer(null);
        return;
      }
      // A file picked but not to be had comes as no bytes, which the game
      // refuses as it does any file that is not a save.
      if (file.size > maxBytes) {
        console.warn('Load: ' + file.name + ' is ' + file.size + ' bytes, more than a save can be');
        answer(new Uint8Array(0));
        return;
      }
      file.arrayBuffer().then(function (buffer) {
        answer(new Uint8Array(buffer));
      }, function (err) {
        console.warn('Load: ' + file.name + ' could not be read: ' + err);
        answer(new Uint8Array(0));
      });
    });
    input.addEventListener('cancel', function () { answer(null); });
    document.body.appendChild(input);
    input.click();
    return true;
  };

  // Once the data folder is in IndexedDB (an import just wrote it), the page
  // starts again from it; the game has stopped its frames meanwhile.
  Module.skyhopReloadWhenSaved = function () {
    Module.skyhopFlushData();
    (function wait() {
      if (Module.skyhopFlushIdle())
        location.reload();
      else
        setTimeout(wait, 20);
    })();
  };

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
