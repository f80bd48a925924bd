// The player's data folder in the browser: the game's files (the store, its log, the attribution
// outbox) live in memory while the page runs and are kept in IndexedDB between visits. The folder
// is read back from IndexedDB before main starts, and written to it after every batch of store
// writes (platform/app/MainLoop_web.cpp asks for that). A write that comes while one is on its
// way waits and goes with the next; each goes in one IndexedDB transaction, so a closed tab keeps
// the last copy that was complete.
var heaptrioStore = {folder: "/data", saving: false, again: false, waiters: [], failed: false};

Module["preRun"] = [].concat(Module["preRun"] || [], function() {
  // The game's data folder is $XDG_DATA_HOME/heaptrio (platform/app/AppServices).
  ENV["XDG_DATA_HOME"] = heaptrioStore.folder;
  FS.mkdir(heaptrioStore.folder);
  FS.mount(IDBFS, {}, heaptrioStore.folder);
  addRunDependency("heaptrio-store");
  FS.syncfs(true, function(err) {
    if (err) {
      heaptrioStore.failed = true;
      err = err.message || err;
      console.warn("heaptrio: IndexedDB cannot be read, progress is kept only while the page is open: " + err);
    }
    removeRunDependency("heaptrio-store");
  });
});

Module["heaptrioSaveStore"] = function() {
  var s = heaptrioStore;
  if (s.failed) return;
  if (s.saving) { s.again = true; return; }
  s.saving = true;
  FS.syncfs(false, function(err) {
    s.saving = false;
    if (err) console.warn("heaptrio: the store cannot be written to IndexedDB: " + (err.message || err));
    if (s.again) { s.again = false; Module["heaptrioSaveStore"](); return; }
    var waiters = s.waiters;
    s.waiters = [];
    waiters.forEach(function(resolve) { resolve(!err); });
  });
};

// Resolves (true when it went well) once every store write so far is in IndexedDB.
Module["heaptrioStoreSaved"] = function() {
  var s = heaptrioStore;
  if (s.failed) return Promise.resolve(false);
  if (!s.saving) return Promise.resolve(true);
  return new Promise(function(resolve) { s.waiters.push(resolve); });
};

// A page on its way out writes what it has (the next batch would have done it anyway).
addEventListener("pagehide", function() { if (!heaptrioStore.saving) Module["heaptrioSaveStore"](); });
