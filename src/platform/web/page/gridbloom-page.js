// The page around the game: loads the data package (gzip-compressed, unpacked here) and the
// program, shows the progress, keeps the keyboard on the canvas (leaving the browser its own
// keys) and tells about sound.
(function () {
  'use strict';
  // The addresses of the program, its .wasm and the data package, as index.html names them (each
  // name holds a digest of the file's content, so a web host may let browsers keep them for ever).
  var files = document.currentScript.dataset;
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var loadingText = document.getElementById('loading-text');
  var loadingBar = document.getElementById('loading-bar');
  var output = document.getElementById('output');
  var soundNote = document.getElementById('sound-note');

  function show(text) {
    output.textContent += text + '\n';
    console.log(text);
  }
  function fail(text) {
    loading.hidden = false;
    loadingText.textContent = text;
    loadingBar.hidden = true;
  }

  var packageData = null;
  window.Module = {
    canvas: canvas,
    print: show,
    printErr: show,
    // The program asks for its .wasm and the data package by the names they were built with; the
    // site holds them under the names index.html gives.
    locateFile: function (path, prefix) {
      var located = { 'gridbloom.wasm': files.wasm, 'gridbloom.data': files.data }[path];
      return prefix + (located || path);
    },
    // The data package arrives unpacked from loadPackage below.
    getPreloadedPackage: function () {
      var data = packageData;
      packageData = null;
      return data;
    },
    setStatus: function (text) {
      if (text) loadingText.textContent = text;
    },
    onRuntimeInitialized: function () {
      loading.hidden = true;
      canvas.focus();
    },
    onAbort: function () {
      fail('Gridbloom stopped with an error.');
    },
    onGameEnded: function () {
      document.getElementById('ended').hidden = false;
    }
  };

  // The keyboard belongs to the canvas; a click gives it back.
  canvas.addEventListener('mousedown', function () { canvas.focus(); });

  // The game takes every key it reaches from the browser, so only the game's keys reach it: the
  // characters (typed without Ctrl or Cmd; AltGr, which reports Ctrl and Alt on Windows, types
  // them too), the modifiers themselves, and the few named keys it plays with. Ctrl and Cmd
  // combinations and the other function keys (F5, Ctrl+R, Ctrl+W, F11, F12, ...) stay the
  // browser's. A key's release always reaches the game, which lets a key go that it never had.
  var modifierKeys = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock'];
  var namedGameKeys = ['Escape', 'Tab', 'Enter', 'Backspace', 'ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown',
                       'F1'];
  function isGameKey(event) {
    if (modifierKeys.indexOf(event.key) >= 0) return true;
    if ((event.ctrlKey || event.metaKey) && !event.getModifierState('AltGraph')) return false;
    return event.key.length === 1 || event.key === 'Dead' || namedGameKeys.indexOf(event.key) >= 0;
  }
  // Seen on the way down to the canvas, before the game's own listeners there. The named keys
  // type nothing, so the page takes them itself: while SDL takes typed text, it leaves a key's
  // press to the browser for the character to arrive.
  function shareKeys(event) {
    if (event.target !== canvas) return;
    if (!isGameKey(event)) event.stopPropagation();
    else if (event.type === 'keydown' && namedGameKeys.indexOf(event.key) >= 0) event.preventDefault();
  }
  window.addEventListener('keydown', shareKeys, true);
  window.addEventListener('keypress', shareKeys, true);

  // The right button turns tiles: no menu of the browser over the game.
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // Browsers start sound only after a click or key; the note goes once it plays.
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  var soundWatch = setInterval(function () {
    var context = audioContext();
    if (context && context.state === 'running') {
      soundNote.hidden = true;
      clearInterval(soundWatch);
    }
  }, 250);
  // The game takes a tap's touches from the browser, so no mouse event follows it: the end of the
  // first tap, which lets the browser play sound, starts it.
  canvas.addEventListener('touchend', function () {
    var context = audioContext();
    if (context && context.state === 'suspended' && !document.hidden) context.resume();
  });
  // A hidden page gets no frames, so the sound would repeat what it last had: pause it.
  document.addEventListener('visibilitychange', function () {
    var context = audioContext();
    if (!context) return;
    if (document.hidden) context.suspend();
    else if (soundNote.hidden) context.resume();
  });

  function loadScript(name) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = name;
      script.onload = resolve;
      script.onerror = function () { reject(new Error('cannot load ' + name)); };
      document.body.appendChild(script);
    });
  }

  // Fetches the compressed package with a progress bar and unpacks it.
  function loadPackage() {
    return fetch(files.data).then(function (response) {
      if (!response.ok || !response.body) throw new Error('the game data is missing');
      var size = Number(response.headers.get('Content-Length')) || 0;
      var received = 0;
      var counted = new TransformStream({
        transform: function (chunk, controller) {
          received += chunk.length;
          if (size) loadingBar.value = received / size;
          loadingText.textContent = 'Loading Gridbloom… ' + Math.round(received / 1048576 * 10) / 10 + ' MB';
          controller.enqueue(chunk);
        }
      });
      var unpacked = response.body.pipeThrough(counted).pipeThrough(new DecompressionStream('gzip'));
      return new Response(unpacked).arrayBuffer();
    });
  }

  if (typeof DecompressionStream === 'undefined' || typeof WebAssembly === 'undefined') {
    fail('Gridbloom needs a current browser (with WebAssembly and DecompressionStream).');
    return;
  }
  loadPackage().then(function (data) {
    packageData = data;
    loadingBar.removeAttribute('value');
    loadingText.textContent = 'Starting Gridbloom…';
    return loadScript(files.dataLoader);
  }).then(function () {
    return loadScript(files.program);
  }).catch(function (error) {
    fail('Gridbloom could not load: ' + error.message);
  });
})();
