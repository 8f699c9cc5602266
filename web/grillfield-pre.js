// Runs inside the generated grillfield.js before main(): the save folder and the sound unlock.
//
// The save folder (/persistent, the game's persistent data path) is an IndexedDB-backed file
// system. main() must not run before the stored files are back in memory, or the game would
// start a fresh farm and save it over the player's; a run dependency holds main until then.
// Afterwards every change the game makes is written back with Module.grillfieldPersist(),
// which the app calls after each save. Only one write-back runs at a time: one asked for while
// another is in flight runs when that one ends, so the last save always reaches the store.

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/persistent');
  FS.mount(IDBFS, {}, '/persistent');
  addRunDependency('grillfield-persistent');
  FS.syncfs(true, function (error) {
    if (error) err('grillfield: the saved game could not be read from browser storage: ' + error);
    Module['grillfieldStorageLoaded'] = !error;
    removeRunDependency('grillfield-persistent');
  });
});

Module['grillfieldPersisted'] = 0;  // write-backs finished, for the page's test hook
Module['grillfieldPersistFailed'] = 0;
(function () {
  var running = false;
  var again = false;
  function run() {
    running = true;
    again = false;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) {
        Module['grillfieldPersistFailed']++;
        err('grillfield: the game could not be saved to browser storage: ' + error);
      } else {
        Module['grillfieldPersisted']++;
      }
      if (again) run();
    });
  }
  Module['grillfieldPersist'] = function () {
    if (running) {
      again = true;
      return;
    }
    run();
  };
  Module['grillfieldPersistIdle'] = function () {
    return !running && !again;
  };
})();

// Browsers start audio suspended until the player touches the page. Every audio context the
// game's sound makes is remembered and resumed at the first gesture that counts as one
// (touchstart does not in every browser, touchend and pointerup do).
(function () {
  var Base = typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext);
  if (!Base) return;
  var contexts = [];
  function Tracked(options) {
    var context = new Base(options);
    contexts.push(context);
    return context;
  }
  Tracked.prototype = Base.prototype;
  window.AudioContext = Tracked;
  if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  function resumeAll() {
    contexts.forEach(function (context) {
      if (context.state === 'suspended') context.resume();
    });
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAll, {capture: true, passive: true});
  });
  Module['grillfieldAudioContexts'] = contexts;
})();

// The page's life is the application's: hidden or shown again is its pause and resume (the
// game saves there), leaving the page is its quit. A page brought back from the browser's
// back-forward cache after a quit starts afresh from the saved game.
(function () {
  if (typeof document === 'undefined') return;
  function running() {
    return Module['calledRun'] && typeof Module['_grillfield_pause'] === 'function';
  }
  document.addEventListener('visibilitychange', function () {
    if (running()) Module['_grillfield_pause'](document.visibilityState === 'hidden' ? 1 : 0);
  });
  window.addEventListener('pagehide', function () {
    if (running()) Module['_grillfield_quit']();
  });
  window.addEventListener('pageshow', function (event) {
    if (event.persisted) window.location.reload();
  });
})();

// What tests (and a curious developer's console) can read: window.grillfield.state() is the
// game's own report of its counters, field and catalogue; the storage fields say whether the
// save folder came back and how many write-backs have finished.
if (typeof window !== 'undefined') {
  window['grillfield'] = {
    state: function () {
      if (!Module['calledRun'] || typeof Module['_grillfield_state'] !== 'function') return null;
      var state = JSON.parse(UTF8ToString(Module['_grillfield_state']()));
      if (state) {
        state['storageLoaded'] = !!Module['grillfieldStorageLoaded'];
        state['persisted'] = Module['grillfieldPersisted'];
        state['persistFailed'] = Module['grillfieldPersistFailed'];
        state['persistIdle'] = Module['grillfieldPersistIdle']();
      }
      return state;
    },
  };
}
