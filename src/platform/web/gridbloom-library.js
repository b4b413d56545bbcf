// The browser's side of the web platform: the functions declared in BrowserImports.h.
mergeInto(LibraryManager.library, {
  // The fetches under way, by id: their abort controller and timers.
  $gridbloomFetches: {},

  gridbloom_fetch_start__deps: ['$gridbloomFetches', 'malloc', 'free'],
  gridbloom_fetch_start: function (client, id, url, headers, body, bodyLength, connectMs, idleMs, transferMs,
                                   maxBytes) {
    // HttpFailure's numbers.
    var NONE = 0, CONNECT = 2, RECEIVE = 4;
    // The texts are read now: their memory is the caller's only during this call.
    var address = UTF8ToString(url);
    var controller = new AbortController();
    var transfer = { controller: controller, timer: 0, whole: 0, failure: 0 };
    gridbloomFetches[id] = transfer;

    function finish(failure, bytes) {
      if (gridbloomFetches[id] !== transfer) return;
      delete gridbloomFetches[id];
      clearTimeout(transfer.timer);
      clearTimeout(transfer.whole);
      var length = bytes ? bytes.length : 0;
      var copy = length ? _malloc(length) : 0;
      if (length && !copy) failure = RECEIVE;
      if (copy) HEAPU8.set(bytes, copy);
      try {
        Module['_gridbloom_fetch_done'](client, id, failure, copy, copy ? length : 0);
      } finally {
        if (copy) _free(copy);
      }
    }
    // Ends the fetch with the failure unless something happens within the time.
    function expectWithin(ms, failure) {
      clearTimeout(transfer.timer);
      transfer.timer = setTimeout(function () {
        transfer.failure = failure;
        controller.abort();
      }, ms);
    }

    var requestHeaders = new Headers();
    UTF8ToString(headers).split('\n').forEach(function (line) {
      var colon = line.indexOf(':');
      if (colon <= 0) return;
      try {
        requestHeaders.append(line.slice(0, colon), line.slice(colon + 1).trim());
      } catch (e) {
        // A name or value the browser does not take is left out.
      }
    });
    expectWithin(connectMs, CONNECT);
    transfer.whole = setTimeout(function () {
      transfer.failure = RECEIVE;
      controller.abort();
    }, transferMs);

    fetch(address, {
      method: 'POST',
      headers: requestHeaders,
      body: HEAPU8.slice(body, body + bodyLength),
      signal: controller.signal,
      cache: 'no-store',
      credentials: 'omit'
    }).then(function (response) {
      if (!response.body) {
        finish(NONE, new Uint8Array(0));
        return;
      }
      expectWithin(idleMs, RECEIVE);
      var reader = response.body.getReader();
      var parts = [];
      var total = 0;
      function readOn() {
        return reader.read().then(function (part) {
          if (part.done) {
            var whole = new Uint8Array(total);
            var at = 0;
            parts.forEach(function (p) { whole.set(p, at); at += p.length; });
            finish(NONE, whole);
            return;
          }
          total += part.value.length;
          if (total > maxBytes) {
            controller.abort();
            finish(RECEIVE, null);
            return;
          }
          parts.push(part.value);
          expectWithin(idleMs, RECEIVE);
          return readOn();
        });
      }
      return readOn().catch(function () { finish(transfer.failure || RECEIVE, null); });
    }, function (error) {
      // Refused, unreachable, or not allowed for this page's origin: the console says which.
      if (gridbloomFetches[id] === transfer) err('The hiscore exchange with ' + address + ' failed: ' + error);
      finish(transfer.failure || CONNECT, null);
    });
  },

  gridbloom_fetch_abort__deps: ['$gridbloomFetches'],
  gridbloom_fetch_abort: function (id) {
    var transfer = gridbloomFetches[id];
    if (!transfer) return;
    delete gridbloomFetches[id];
    clearTimeout(transfer.timer);
    clearTimeout(transfer.whole);
    transfer.controller.abort();
  },

  // SDL's audio calls these two helpers, which Emscripten links only on request: every page
  // saves, so they come along with the storage.
  gridbloom_storage_store__deps: ['$autoResumeAudioContext', '$dynCall'],
  gridbloom_storage_store: function () {
    Module['gridbloomStorage'].store();
  },

  gridbloom_open_tab: function (address) {
    var text = UTF8ToString(address);
    // Web addresses only: the data could name anything.
    if (!/^https?:\/\//i.test(text)) return 0;
    var opened = window.open(text, '_blank');
    if (!opened) return 0;
    try {
      opened.opener = null;
    } catch (e) {
      // Another origin's window: it cannot reach this page anyway.
    }
    return 1;
  },

  // SDL names the browser's tab after the window's caption, which speaks of the desktop's
  // Alt+Enter: the tab keeps the page's own title.
  emscripten_set_window_title: function (title) {},

  gridbloom_alert: function (text) {
    window.alert(UTF8ToString(text));
  },

  gridbloom_game_ended: function (status) {
    if (Module['onGameEnded']) Module['onGameEnded'](status);
  }
});
