// Runs before the game's own code in runner.js: the page's side of the browser platform. It ties
// the loader to the page (canvas, download bar, console), mounts the saves from IndexedDB before
// main starts, and tells the engine what only the page knows (a first touch, the GPU's name).
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var query = new URLSearchParams(window.location.search);
  // The local analytics stand-ins write to a file nobody reads in a page: to the console too.
  var args = ['--log-analytics'];
  // ?trace=1 writes the runner's trace lines to the console; ?quality=N pins a quality level.
  if (query.get('trace') === '1') args.push('--trace', '/dev/stdout');
  var quality = query.get('quality');
  if (quality !== null && /^[0-6]$/.test(quality)) args.push('--quality', quality);
  // ?panel=NAME opens that panel over the before-play screen, as the runner's --panel does.
  var panel = query.get('panel');
  if (panel !== null && /^[A-Za-z][A-Za-z0-9]{0,39}$/.test(panel)) args.push('--panel', panel);
  Module.arguments = args;
  Module.canvas = document.getElementById('canvas');

  // The safe area: what a notch or rounded corners leave of the canvas, in the canvas's pixels.
  // The page covers the whole screen (viewport-fit=cover) and reads the browser's insets from a
  // hidden element's padding; they are measured again after a resize or a turn. ?safe-area=
  // L,T,R,B stands in for a notch with insets in CSS pixels, read back the same way.
  var probe = document.getElementById('safe-area');
  var notch = query.get('safe-area');
  if (notch !== null) {
    var sides = /^(\d{1,4}),(\d{1,4}),(\d{1,4}),(\d{1,4})$/.exec(notch);
    if (sides && probe) {
      var px = function (i) { return sides[i] + 'px'; };
      probe.style.padding = [px(2), px(3), px(4), px(1)].join(' ');
      var cover = document.getElementById('notch');
      cover.style.borderWidth = probe.style.padding;
      cover.style.display = 'block';
    } else {
      console.info('I ?safe-area takes four insets in CSS pixels, like 0,40,0,30; ignored');
    }
  }
  var measured = null;  // left, top, right, bottom and the canvas's width, in CSS pixels
  var measure = function () {
    var canvas = Module.canvas;
    if (!probe || !canvas) return [0, 0, 0, 0, 1];
    var style = getComputedStyle(probe), whole = probe.getBoundingClientRect();
    var box = canvas.getBoundingClientRect();
    var side = function (name) { return parseFloat(style['padding' + name]) || 0; };
    // A portrait column on a wide screen may sit clear of a side's inset.
    return [Math.max(0, side('Left') - (box.left - whole.left)),
            Math.max(0, side('Top') - (box.top - whole.top)),
            Math.max(0, side('Right') - (whole.right - box.right)),
            Math.max(0, side('Bottom') - (whole.bottom - box.bottom)), Math.max(1, box.width)];
  };
  var remeasure = function () { measured = null; };
  window.addEventListener('resize', remeasure);
  window.addEventListener('orientationchange', remeasure);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', remeasure);
  var insets = [0, 0, 0, 0];
  Module.safeInsets = function () {
    if (!measured) measured = measure();
    // At the canvas's pixels per CSS pixel now: the engine sizes them after a resize.
    var scale = Module.canvas.width / measured[4];
    for (var i = 0; i < 4; ++i) insets[i] = measured[i] * scale;
    return insets;
  };
  // The game decodes its own sounds and pictures; the loader need not make browser copies.
  Module.noAudioDecoding = true;
  Module.noImageDecoding = true;

  // The engine's log says "I ", "E " or "X " first: errors go to the console as errors.
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    if (/^[EX] /.test(text)) console.error(text); else console.info(text);
  };

  // The download bar: the loader reports "... (done/total)" while runner.data comes in.
  var bar = document.getElementById('download-fill');
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && bar) bar.style.width = Math.min(100, 100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
  };
  Module.onRuntimeInitialized = function () {
    if (bar) bar.style.width = '100%';
  };
  Module.gameFirstFrame = function () {
    var box = document.getElementById('download');
    if (box) box.style.display = 'none';
    console.info('I first frame ' + Math.round(performance.now()) + ' ms after navigation');
  };
  var failed = function () {
    var box = document.getElementById('download');
    if (box) box.style.display = 'none';
    var note = document.getElementById('failed');
    if (note) note.style.display = 'block';
  };
  Module.onAbort = function (what) {
    console.error('E the game stopped: ' + what);
    failed();
  };
  // The game returns from main only when it could not start (no WebGL 2 context, say).
  Module.onExit = function (code) {
    if (code !== 0) failed();
  };

  // Browsers refuse sound before the page's first touch, click or key. The engine opens its
  // audio device once this is set; later touches wake a context a browser put to sleep.
  Module.soundAllowed = false;
  var wake = function () {
    Module.soundAllowed = true;
    var sdl = Module.SDL2 = Module.SDL2 || {};
    var Context = window.AudioContext || window.webkitAudioContext;
    // Made here, inside the touch, at the mixer's rate: SDL takes the context it finds.
    if (!sdl.audioContext && Context) {
      try {
        sdl.audioContext = new Context({ sampleRate: Module.soundRate || 44100 });
      } catch (e) {
        sdl.audioContext = new Context();
      }
    }
    if (sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  };
  ['pointerdown', 'touchstart', 'touchend', 'keydown', 'mousedown'].forEach(function (type) {
    window.addEventListener(type, wake, { capture: true, passive: true });
  });

  // Saves live under the data folder, mounted from IndexedDB; main waits until it is read.
  Module.dataFolder = '/home/web_user/.local/share/laneblade';
  var syncing = false, again = false;
  Module.persistSaves = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('E Saves could not be kept in the browser\'s storage: ' + error);
      if (again) { again = false; Module.persistSaves(); }
    });
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // One tab saves: a second one plays from a copy (the game says so) instead of undoing the
    // first one's progress with its own. The lock is held as long as the tab lives; a reload
    // asks again for a second, while the page it replaces lets go. Browsers without the lock
    // API (or a page not served from a secure origin) play as before.
    if (navigator.locks && navigator.locks.request) {
      addRunDependency('saves lock');
      var answered = false;
      var answer = function (heldElsewhere) {
        if (answered) return;
        answered = true;
        Module.savesHeldElsewhere = heldElsewhere === true;
        removeRunDependency('saves lock');
      };
      var ask = function (triesLeft) {
        navigator.locks.request('laneblade-saves', { ifAvailable: true }, function (lock) {
          if (lock) {
            answer(false);
            return new Promise(function () {});
          }
          if (triesLeft > 0) setTimeout(function () { ask(triesLeft - 1); }, 100);
          else answer(true);
          return null;
        }).catch(answer);
      };
      ask(10);
    }
    FS.mkdirTree(Module.dataFolder);
    FS.mount(IDBFS, {}, Module.dataFolder);
    addRunDependency('saves');
    FS.syncfs(true, function (error) {
      if (error) console.info('I No saves could be read from the browser\'s storage: ' + error);
      removeRunDependency('saves');
    });
  });
})();
