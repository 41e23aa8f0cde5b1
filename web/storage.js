// Runs before the game starts: the data directory (the save file, the preferences, the key
// bindings) lives in the browser's IndexedDB, read back before the game's first frame.
var velmaroDataDir = '/home/web_user/.local/share/velmaro';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdirTree(velmaroDataDir);
  FS.mount(IDBFS, {}, velmaroDataDir);
  addRunDependency('velmaro-storage');
  FS.syncfs(true, function (err) {
    if (err) {
      console.error('velmaro: the saved progress cannot be read from the browser: ' + err);
    }
    removeRunDependency('velmaro-storage');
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
    if (copying) {
      again = true;
    } else {
      copy();
    }
  };
})();
