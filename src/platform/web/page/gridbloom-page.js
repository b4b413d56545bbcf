// The page around the game: loads the data package (gzip-compressed, unpacked here) and the
// program, shows the progress, keeps the keyboard on the canvas and tells about sound.
(function () {
  'use strict';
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
    return fetch('gridbloom.data.gz').then(function (response) {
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
    return loadScript('gridbloom-data.js');
  }).then(function () {
    return loadScript('gridbloom.js');
  }).catch(function (error) {
    fail('Gridbloom could not load: ' + error.message);
  });
})();
