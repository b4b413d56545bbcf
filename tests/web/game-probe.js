// The test page's hooks (never on the real page): the probe of the running game (with the
// number of fetches the page made), and the
// hiscore server the test names in the address (?server=HOST:PORT), written into the player's
// settings before the game starts.
(function () {
  'use strict';
  var server = new URLSearchParams(location.search).get('server');
  Module.onStorageLoaded = function () {
    if (!server) return;
    var colon = server.lastIndexOf(':');
    var settings = '<HiScoreSync\r\n\tserver.host="' + server.slice(0, colon) + '"\r\n\tserver.port="' +
      server.slice(colon + 1) + '"\r\n/>\r\n';
    Module.FS.mkdirTree('/persistent/settings');
    Module.FS.writeFile('/persistent/settings/HiScoreSync.xml', settings);
  };
  // The page's fetches so far: a test tells one exchange from the one before by it.
  var fetches = 0;
  var browserFetch = window.fetch.bind(window);
  window.fetch = function () {
    fetches++;
    return browserFetch.apply(null, arguments);
  };
  window.gridbloomProbe = function () {
    if (!Module.calledRun) return { screen: 'none', fetches: fetches };
    var game = JSON.parse(Module.UTF8ToString(Module._gridbloom_game_probe()));
    game.fetches = fetches;
    return game;
  };
})();
