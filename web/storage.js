// Runs before the game starts: the data directory (the save file, the preferences, the key
// bindings) lives in the browser's IndexedDB, read back before the game's first frame.
var velmaroDataDir = '/home/web_user/.local/share/velmaro';

// One tab plays and saves: the first holds an exclusive Web Lock on the game's storage for as
// long as it is open, taken before the progress is read. A tab that finds it taken, or whose read
// failed, writes nothing, and the game says it plays without saving (pageStorage is what it asks).
// A browser without Web Locks cannot tell tabs apart; it saves as one tab would.
Module.pageStorage = 'unknown';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdirTree(velmaroDataDir);
  FS.mount(IDBFS, {}, velmaroDataDir);
  addRunDependency('velmaro-storage');
  function read() {
    FS.syncfs(true, function (err) {
      if (err) {
        console.error('velmaro: the saved progress cannot be read from the browser: ' + err);
        Module.pageStorage = 'unread';
      } else {
        Module.pageStorage = 'held';
      }
      removeRunDependency('velmaro-storage');
    });
  }
  if (!navigator.locks) {
    read();
    return;
  }
  navigator.locks.request('velmaro-storage', { ifAvailable: true }, function (lock) {
    if (!lock) {
      console.error('velmaro: another tab plays and saves Velmaro Drift');
      Module.pageStorage = 'busy';
      removeRunDependency('velmaro-storage');
      return;
    }
    read();
    // Held until the tab closes.
    return new Promise(function () {});
  });
});

// Called by the game after every file it replaced. One copy runs at a time; writes during a
// copy make one more copy after it, so the last write always reaches the database.
// velmaroCopies counts the copies finished with nothing left to copy.
(function () {
  var copying = false;
  var again = false;
  function copy() {
    copying = true;
    again = false;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) {
        console.error('velmaro: progress could not be kept in the browser: ' + err);
      }
      if (again) {
        copy();
      } else {
        Module.velmaroCopies = (Module.velmaroCopies || 0) + 1;
      }
    });
  }
  Module.velmaroPersist = function () {
    if (Module.pageStorage !== 'held') {
      return;
    }
    if (copying) {
      again = true;
    } else {
      copy();
    }
  };
})();
