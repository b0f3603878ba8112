// The page around the game: turns the query into the game's arguments, gives it a saved
// /persist, pauses it when the tab goes away, feeds it the phone keyboard, wakes its
// audio, and shows loading, errors and the end-of-run report. velmora.js (emscripten's
// output) is loaded last and reads the Module object defined here.

var Module = {
  canvas: document.getElementById('canvas'),
  noInitialRun: true
};

(function (Module) {
  'use strict';

  var REPORT_PATH = '/tmp/velmora-report.json';
  var SAVE_DIR = '/persist';
  var ASSETS_DIR = '/assets';
  // Keys the query may pass on to the game, as --key [value].
  var GAME_KEYS = ['headless', 'autoplay', 'autoplay-style', 'levels', 'level', 'seed', 'race',
    'max-seconds', 'report'];
  // An IndexedDB that neither answers nor fails must not keep the game from starting.
  var STORAGE_TIMEOUT_MS = 10000;
  var NOTICE_MS = 7000;
  var STDERR_KEEP = 6;

  var el = {
    loading: document.getElementById('loading'),
    loadingText: document.getElementById('loading-text'),
    loadingFill: document.getElementById('loading-fill'),
    notice: document.getElementById('notice'),
    noticeText: document.getElementById('notice-text'),
    noticeClose: document.getElementById('notice-close'),
    panel: document.getElementById('panel'),
    message: document.getElementById('message'),
    messageTitle: document.getElementById('message-title'),
    messageText: document.getElementById('message-text'),
    messageDetail: document.getElementById('message-detail'),
    messageReload: document.getElementById('message-reload'),
    report: document.getElementById('report'),
    sink: document.getElementById('text-sink')
  };

  var state = {
    runtimeUp: false,   // callMain has been called and the runtime has not died
    dead: false,        // aborted or failed to load: nothing may call into the module
    ended: false,
    storageSaved: false,
    flushing: false,
    flushAgain: false,
    flushWarned: false,
    textWanted: false,
    stderr: []
  };

  // ---- query -> argv -------------------------------------------------------------------

  function decodePart(s) {
    return decodeURIComponent(s.replace(/\+/g, ' '));
  }

  // "?headless&levels=2" -> ["--headless", "--levels", "2"], in query order. Values stay
  // separate argv entries; the game judges them.
  function parseQuery(search) {
    var result = { args: [], report: false, bench: false, headless: false, warnings: [] };
    var warned = {};
    function warn(key, text) {
      if (warned[key]) return;
      warned[key] = true;
      result.warnings.push(text);
    }
    var query = search.charAt(0) === '?' ? search.slice(1) : search;
    query.split('&').forEach(function (part) {
      if (part === '') return;
      var eq = part.indexOf('=');
      var key;
      var value = null;
      try {
        key = decodePart(eq < 0 ? part : part.slice(0, eq));
        if (eq >= 0) value = decodePart(part.slice(eq + 1));
      } catch (e) {
        warn('\u0000' + part,
          'Velmora: ignoring "' + part + '" in the address: it is not valid URL encoding');
        return;
      }
      if (key === 'bench' || key === 'report') {
        if (value !== null && value !== '') {
          warn(key + '=', 'Velmora: "' + key + '" takes no value; ignoring "=' + value + '"');
        }
        if (key === 'bench') {
          result.bench = true;
        } else if (!result.report) {
          result.report = true;
          result.args.push('--report', REPORT_PATH);
        }
        return;
      }
      if (GAME_KEYS.indexOf(key) < 0) {
        warn(key, 'Velmora: ignoring the unknown address option "' + key + '"');
        return;
      }
      if (key === 'headless') result.headless = true;
      result.args.push('--' + key);
      if (value !== null) result.args.push(value);
    });
    result.args.push('--save-dir', SAVE_DIR, '--assets', ASSETS_DIR);
    return result;
  }

  var params = parseQuery(window.location.search);
  params.warnings.forEach(function (w) { console.warn(w); });

  // ---- loading indicator ---------------------------------------------------------------

  function setLoading(text, fraction) {
    if (el.loading.classList.contains('done')) return;
    el.loadingText.textContent = text;
    if (fraction === null) {
      el.loadingFill.classList.add('indeterminate');
      el.loadingFill.style.width = '';
    } else {
      el.loadingFill.classList.remove('indeterminate');
      el.loadingFill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    }
  }

  function hideLoading() {
    if (el.loading.classList.contains('done')) return;
    el.loading.classList.add('done');
    setTimeout(function () { el.loading.hidden = true; }, 300);
  }

  function megabytes(bytes) {
    return (bytes / (1024 * 1024)).toFixed(1);
  }

  var dataProgressSeen = false;

  // emscripten reports the data package's download as "Downloading data... (loaded/total)".
  Module.setStatus = function (text) {
    if (!text) return;
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
    if (m && Number(m[2]) > 0) {
      var loaded = Number(m[1]);
      var total = Number(m[2]);
      dataProgressSeen = true;
      setLoading('Loading ' + Math.floor(100 * loaded / total) + '% \u00b7 ' + megabytes(loaded) +
        ' / ' + megabytes(total) + ' MB', loaded / total);
    } else if (/^Running/.test(text)) {
      setLoading('Starting\u2026', 1);
    } else if (/^Downloading/.test(text)) {
      if (!dataProgressSeen) setLoading('Loading\u2026', null);
    } else {
      setLoading(text, null);
    }
  };

  Module.monitorRunDependencies = function (left) {
    if (left === 0) setLoading('Starting\u2026', 1);
    else if (!dataProgressSeen) setLoading('Loading\u2026', null);
  };

  // ---- messages ----------------------------------------------------------------------

  function updatePanel() {
    el.panel.hidden = el.message.hidden && el.report.hidden;
  }

  function showMessage(title, text, offerReload, detail) {
    el.messageTitle.textContent = title;
    el.messageText.textContent = text;
    el.messageDetail.textContent = detail || '';
    el.messageDetail.hidden = !detail;
    el.messageReload.hidden = !offerReload;
    el.message.hidden = false;
    updatePanel();
  }

  el.messageReload.addEventListener('click', function () { window.location.reload(); });

  // The page cannot go on: no game will ever end its run, so the page ends it as an error.
  function fail(title, text, offerReload, detail) {
    if (state.dead) return;
    state.dead = true;
    state.runtimeUp = false;
    hideLoading();
    showMessage(title, text, offerReload, detail);
    if (!document.body.dataset.status) document.body.dataset.status = '1';
  }

  var noticeTimer = 0;
  var noticeShown = false;

  function closeNotice() {
    clearTimeout(noticeTimer);
    el.notice.classList.add('fading');
    setTimeout(function () { el.notice.hidden = true; }, 600);
  }

  function showNoticeOnce(text) {
    if (noticeShown) return;
    noticeShown = true;
    el.noticeText.textContent = text;
    el.notice.hidden = false;
  }

  // The notice's time counts from when the game is on screen, not from when it was raised
  // behind the loading screen.
  function startNoticeTimer() {
    if (!noticeShown || noticeTimer) return;
    noticeTimer = setTimeout(closeNotice, NOTICE_MS);
  }

  el.noticeClose.addEventListener('click', closeNotice);

  // ---- output and failures -----------------------------------------------------------

  Module.print = function (text) {
    console.log(text);
  };

  Module.printErr = function (text) {
    console.warn(text);
    state.stderr.push(String(text));
    if (state.stderr.length > STDERR_KEEP) state.stderr.shift();
  };

  // What the game said about its failure: its plain lines, without its timestamped log
  // lines or the command line's "--help" hint, which means nothing in a page.
  function gameMessage() {
    return state.stderr.filter(function (line) {
      line = line.trim();
      return line && !/^\[\d\d:\d\d/.test(line) && !/^(warning:|Aborted\()/.test(line) &&
        !/--help\b/.test(line);
    }).map(function (line) {
      return line.trim().replace(/^velmora: /, '');
    }).join('\n');
  }

  // A download that failed reads differently from a crash: the player can do something.
  var DOWNLOAD_FAILED =
    /fetching of the wasm|File not found|NetworkError|Failed to fetch|HTTP status/i;

  function failWithError(detail) {
    if (DOWNLOAD_FAILED.test(detail)) {
      fail('Velmora could not load',
        'The game\u2019s files did not arrive. Check the connection and reload.', true, detail);
    } else {
      fail('Velmora stopped', 'The game hit an error it cannot recover from.', true, detail);
    }
  }

  Module.onAbort = function (what) {
    if (state.dead) return; // an abort while aborting
    console.error('Velmora stopped: ' + what);
    failWithError(String(what));
  };

  window.addEventListener('error', function (e) {
    // Only the game's own script: an extension's error is not the game's failure.
    if (state.dead || state.ended || !/velmora\.js$/.test(e.filename || '')) return;
    failWithError((e.error && e.error.message) || e.message || 'unknown error');
  });

  // The game does not rebuild its graphics, but its runtime lives on (and may still save),
  // so this only tells the player.
  Module.canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    if (state.dead || state.ended) return;
    hideLoading();
    showMessage('Graphics stopped',
      'The browser took the game\u2019s graphics away. Reload to play on.', true);
  });

  // ---- save storage ------------------------------------------------------------------

  function fsApi() {
    return typeof FS !== 'undefined' ? FS : Module.FS;
  }

  function idbfsApi(fs) {
    if (typeof IDBFS !== 'undefined') return IDBFS;
    return fs && fs.filesystems ? fs.filesystems.IDBFS : undefined;
  }

  function indexedDbPresent() {
    try {
      return typeof indexedDB !== 'undefined' && indexedDB !== null;
    } catch (e) {
      return false; // some sandboxed frames throw on the mere access
    }
  }

  // Mounts IndexedDB-backed storage at /persist and loads it, then calls done(). Whatever
  // goes wrong, /persist ends up as plain memory, one notice says so, and done() still runs.
  function prepareStorage(done) {
    var fs = fsApi();
    var settled = false;
    var mounted = false;

    function finish(saved, why) {
      if (settled) return;
      settled = true;
      state.storageSaved = saved;
      if (!saved) {
        if (why) console.warn('Velmora: progress will not be saved: ' + why);
        if (mounted) {
          try { fs.unmount(SAVE_DIR); } catch (e) { /* stays mounted; never synced */ }
        }
        showNoticeOnce(
          'Progress can\u2019t be saved in this browser; the game plays on without it.');
      }
      done();
    }

    try {
      fs.mkdir(SAVE_DIR);
    } catch (e) {
      // already there
    }
    var idbfs = idbfsApi(fs);
    if (!idbfs) return finish(false, 'this build has no IndexedDB file system');
    if (!indexedDbPresent()) return finish(false, 'IndexedDB is not available');
    try {
      fs.mount(idbfs, {}, SAVE_DIR);
      mounted = true;
    } catch (e) {
      return finish(false, 'mounting ' + SAVE_DIR + ' failed: ' + e);
    }
    // Pinged rather than timed: a browser on virtual time (a headless run with a time
    // budget) fast-forwards timers while IndexedDB, which it does not count, is still busy.
    keepBusy(function () { return settled; }, function () {
      finish(false, 'IndexedDB did not answer in about ' + STORAGE_TIMEOUT_MS / 1000 + ' s');
    });
    try {
      fs.syncfs(true, function (err) {
        if (err) finish(false, 'reading the saved progress failed: ' + err);
        else finish(true, '');
      });
    } catch (e) {
      finish(false, 'reading the saved progress failed: ' + e);
    }
  }

  // The game calls this after every save and analytics append. One sync at a time; a call
  // during a sync asks for one more pass when it ends, which picks up every change since.
  Module.engineFlush = function () {
    if (!state.storageSaved || state.dead) return;
    if (state.flushing) {
      state.flushAgain = true;
      return;
    }
    state.flushing = true;
    state.flushAgain = false;
    var fs = fsApi();
    function after(err) {
      state.flushing = false;
      if (err && !state.flushWarned) {
        state.flushWarned = true;
        console.warn('Velmora: saving progress to IndexedDB failed: ' + err);
      }
      if (state.flushAgain) Module.engineFlush();
      else savedNow();
    }
    try {
      fs.syncfs(false, after);
    } catch (e) {
      after(e);
    }
  };

  // Posts itself messages until over() holds, then stops; gives up (calling giveUp) after
  // about STORAGE_TIMEOUT_MS of pings, so a sync that never ends does not spin forever.
  function keepBusy(over, giveUp) {
    var channel = new MessageChannel();
    var started = Date.now();
    var pings = 0;
    channel.port1.onmessage = function () {
      if (over()) return channel.port1.close();
      // Date.now() stands still on virtual time, so the pings count too.
      if (++pings > STORAGE_TIMEOUT_MS * 200 || Date.now() - started > STORAGE_TIMEOUT_MS) {
        channel.port1.close();
        return giveUp();
      }
      channel.port2.postMessage(0);
    };
    channel.port2.postMessage(0);
  }

  // Calls done once no sync runs or waits. Until then the page keeps itself busy with
  // message pings: a page that only waits on IndexedDB counts as idle, and a headless
  // browser run with a time budget (--virtual-time-budget) would stop before the save
  // is written.
  var savedWaiters = [];
  function savedNow() {
    var waiters = savedWaiters;
    savedWaiters = [];
    waiters.forEach(function (done) { done(); });
  }
  function whenSaved(done) {
    if (!state.flushing && !state.flushAgain) return done();
    savedWaiters.push(done);
    keepBusy(function () { return !savedWaiters.length; }, savedNow);
  }

  // ---- run life cycle ----------------------------------------------------------------

  function callExport(name, arg) {
    if (!state.runtimeUp || state.dead) return;
    var fn = Module['_' + name];
    if (typeof fn !== 'function') return;
    try {
      fn(arg);
    } catch (e) {
      console.warn('Velmora: ' + name + ' failed: ' + e);
    }
  }

  document.addEventListener('visibilitychange', function () {
    callExport('engine_web_pause', document.visibilityState === 'hidden' ? 1 : 0);
  });
  window.addEventListener('pagehide', function () {
    callExport('engine_web_pause', 1);
  });

  Module.engineFirstFrame = function () {
    if (window.velmoraFirstFrameMs === undefined) window.velmoraFirstFrameMs = performance.now();
    startNoticeTimer();
  };

  // The run's outcome shows once its last save is stored, so whatever reads the page then
  // (a test, a headless dump) can count on a reload starting where this run ended.
  Module.engineRunEnded = function (status) {
    if (state.ended) return;
    state.ended = true;
    whenSaved(function () { showRunEnd(Number(status)); });
  };

  function showRunEnd(status) {
    if (params.report) {
      var text;
      try {
        text = fsApi().readFile(REPORT_PATH, { encoding: 'utf8' });
      } catch (e) {
        text = '{"error": "no report"}';
      }
      el.report.textContent = text;
      el.report.hidden = false;
    }
    hideLoading();
    startNoticeTimer();
    if (status === 2) {
      showMessage('Velmora can\u2019t start like this', gameMessage() ||
        'An option in the address has a value the game does not accept.', false);
    } else if (status !== 0) {
      showMessage('Velmora stopped', 'The game ended with an error.', true, gameMessage());
    }
    updatePanel();
    document.body.dataset.status = String(status);
  }

  function startGame() {
    if (state.dead) return;
    if (params.bench) {
      if (typeof Module._engine_web_bench === 'function') Module._engine_web_bench(1);
      else console.warn('Velmora: this build has no bench mode; "bench" is ignored');
    }
    state.runtimeUp = true;
    try {
      Module.callMain(params.args);
    } catch (e) {
      if (!state.dead && !state.ended) {
        console.error('Velmora could not start: ' + e);
        failWithError(String(e));
      }
      return;
    }
    hideLoading();
    if (params.headless) startNoticeTimer();
    // After the start, so the worker's precache does not compete with the game's downloads.
    registerServiceWorker();
  }

  Module.onRuntimeInitialized = function () {
    setLoading('Starting\u2026', 1);
    prepareStorage(startGame);
  };

  // ---- phone keyboard ----------------------------------------------------------------

  function sendText(text) {
    if (!text || !state.runtimeUp || state.dead) return;
    try {
      Module.ccall('engine_web_text', null, ['string'], [text]);
    } catch (e) {
      console.warn('Velmora: engine_web_text failed: ' + e);
    }
  }

  function focusSink() {
    if (document.activeElement === el.sink) return;
    try {
      el.sink.focus({ preventScroll: true });
    } catch (e) {
      el.sink.focus();
    }
  }

  Module.engineTextInput = function (on) {
    state.textWanted = !!on;
    emptyField();
    if (state.textWanted) focusSink();
    else el.sink.blur();
  };

  // Phone keyboards compose a word in the field and may rewrite it while doing so (a
  // suggestion, an autocorrection), so the game is sent the field's changes as they
  // happen: Backspaces for what no longer stands, then the new text. The field is emptied
  // whenever no word is being composed.
  var composing = false;
  var given = ''; // the field's text the game already has

  function giveFieldToGame() {
    // By code points: one Backspace takes one character, an emoji's two halves included.
    var had = Array.from(given);
    var now = Array.from(el.sink.value);
    var same = 0;
    while (same < had.length && same < now.length && had[same] === now[same]) same++;
    for (var i = same; i < had.length; i++) callExport('engine_web_key', 1);
    sendText(now.slice(same).join(''));
    given = el.sink.value;
  }

  function emptyField() {
    el.sink.value = '';
    given = '';
  }

  el.sink.addEventListener('compositionstart', function () { composing = true; });
  el.sink.addEventListener('compositionend', function () {
    composing = false;
    giveFieldToGame();
    emptyField();
  });

  el.sink.addEventListener('input', function (e) {
    if (e.inputType === 'insertLineBreak') {
      callExport('engine_web_key', 2);
    } else {
      giveFieldToGame();
    }
    if (!composing && !e.isComposing) emptyField();
  });

  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    el.sink.addEventListener(type, function (e) {
      // The game listens on window; typing here must reach it once, through the calls below.
      e.stopPropagation();
      if (type !== 'keydown' || e.isComposing || e.keyCode === 229) return;
      if (e.key === 'Backspace') {
        e.preventDefault();
        callExport('engine_web_key', 1);
      } else if (e.key === 'Enter') {
        e.preventDefault();
        callExport('engine_web_key', 2);
      }
    });
  });

  // iOS opens the keyboard only for a focus made inside a touch handler, and a tap on the
  // game blurs the field: while the game wants text, each tap focuses it again.
  function refocusSinkOnGesture() {
    if (state.textWanted && !state.dead) focusSink();
  }
  window.addEventListener('touchend', refocusSinkOnGesture, { passive: true });
  window.addEventListener('pointerup', refocusSinkOnGesture, { passive: true });

  // ---- audio -------------------------------------------------------------------------

  // Browsers start WebAudio suspended until a gesture; OpenAL's contexts may also be made
  // after the first one, or suspended again by the system, so every gesture checks.
  function resumeAudio() {
    if (typeof AL === 'undefined' || !AL || !AL.contexts) return;
    Object.keys(AL.contexts).forEach(function (id) {
      var ctx = AL.contexts[id];
      var audio = ctx && ctx.audioCtx;
      if (!audio || audio.state !== 'suspended' || typeof audio.resume !== 'function') return;
      try {
        var p = audio.resume();
        if (p && typeof p.catch === 'function') p.catch(function () {});
      } catch (e) {
        // not allowed yet: the next gesture tries again
      }
    });
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });

  // ---- no scroll, zoom, selection or menus over the game ------------------------------

  function insideReport(target) {
    return target instanceof Node && el.report.contains(target);
  }
  var blocked = ['contextmenu', 'gesturestart', 'gesturechange', 'gestureend', 'dblclick'];
  blocked.forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (e) {
    if (!insideReport(e.target)) e.preventDefault();
  }, { passive: false });
  document.addEventListener('selectstart', function (e) {
    if (!insideReport(e.target)) e.preventDefault();
  });

  // ---- service worker ----------------------------------------------------------------

  var workerRegistered = false;

  function registerServiceWorker() {
    if (workerRegistered || !('serviceWorker' in navigator) || !window.isSecureContext) return;
    workerRegistered = true;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('Velmora: offline play is not available: ' + (e && e.message ? e.message : e));
    });
  }

  // ---- start -------------------------------------------------------------------------

  function webgl2Available() {
    if (typeof WebGL2RenderingContext === 'undefined') return false;
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  if (!params.headless && !webgl2Available()) {
    // Not console.error: the browser is not broken, it just lacks what the game draws with.
    console.warn('Velmora: WebGL 2 is not available');
    fail('Velmora needs WebGL 2',
      'This browser or device cannot show the game\u2019s 3D graphics. Try a current Chrome, ' +
      'Firefox or Safari, and check that hardware acceleration is turned on.', false);
    return;
  }

  setLoading('Loading\u2026', null);
  var script = document.createElement('script');
  script.src = 'velmora.js';
  script.async = true;
  script.onerror = function () {
    console.error('Velmora: velmora.js could not be loaded');
    fail('Velmora could not load',
      'The game\u2019s files did not arrive. Check the connection and reload.', true);
  };
  document.body.appendChild(script);
})(Module);
