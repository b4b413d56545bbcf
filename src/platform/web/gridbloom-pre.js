// Runs before the game: the player's folders come from the browser's storage (IndexedDB) at
// /persistent, and every save of the game copies them back (gridbloom_storage_store).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('gridbloom-storage');
  FS.syncfs(true, function (error) {
    // Without the browser's storage (a private window, a refusal) the game plays on with files
    // that last as long as the page.
    if (error) Module['printErr']('The stored files could not be read: ' + error);
    if (Module['onStorageLoaded']) Module['onStorageLoaded']();
    removeRunDependency('gridbloom-storage');
  });
});

// Copies to IndexedDB, one at a time: a request during a copy makes one more copy after it.
Module['gridbloomStorage'] = {
  requested: 0,
  stored: 0,
  copying: false,
  lastError: null,
  store: function () {
    this.requested++;
    if (!this.copying) this.copy();
  },
  copy: function () {
    var self = this;
    var upTo = this.requested;
    this.copying = true;
    FS.syncfs(false, function (error) {
      self.copying = false;
      if (error) self.lastError = String(error);
      self.stored = upTo;
      if (self.requested > upTo) self.copy();
    });
  },
  // True when every requested copy has reached the storage.
  idle: function () {
    return !this.copying && this.stored === this.requested;
  }
};
