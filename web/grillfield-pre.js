// Runs inside the generated grillfield.js before main(): the save folder, the sound unlock, the
// page's life and the farm's backup and restore.
//
// The save folder (/persistent, the game's persistent data path) is an IndexedDB-backed file
// system. main() must not run before the stored files are back in memory, or the game would
// start a fresh farm and save it over the player's; a run dependency holds main until then.
// Afterwards every change the game makes is written back with Module.grillfieldPersist(),
// which the app calls after each save. The write-back runs when the browser is idle after the
// frame that saved, never inside a frame nor in the way of the next one; only one runs at a time,
// and one asked for while another is in flight runs when that one ends, so the last save always
// reaches the store.
//
// Writing to IndexedDB takes several turns of the event loop, and a page that is being left
// (reload, closing the tab, a phone dropping a hidden tab) does not get them: the save made
// when the page is hidden or left would be lost. So at those moments the folder is also copied
// into localStorage, which is written at once (Module.grillfieldJournal()), and the write-back
// starts at once. The copy is removed as soon as a write-back that started after it has reached
// IndexedDB (unless another tab has put its own copy there meanwhile); one still there at the
// next start is newer than what IndexedDB holds and replaces the folder before the game runs.

var GRILLFIELD_FOLDER = '/persistent';
var GRILLFIELD_JOURNAL_KEY = 'grillfield.journal';

function grillfieldStorage() {
  try {
    return typeof localStorage !== 'undefined' ? localStorage : null;
  } catch (e) {
    return null;  // storage switched off for this site
  }
}

// Every file under `folder`, as paths relative to it.
function grillfieldListFiles(folder, prefix, out) {
  FS.readdir(folder).forEach(function (name) {
    if (name === '.' || name === '..') return;
    var full = folder + '/' + name;
    var mode = FS.stat(full).mode;
    if (FS.isDir(mode)) grillfieldListFiles(full, prefix + name + '/', out);
    else if (FS.isFile(mode)) out.push(prefix + name);
  });
  return out;
}

function grillfieldToBase64(bytes) {
  var text = '';
  for (var i = 0; i < bytes.length; i += 0x8000)
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

function grillfieldFromBase64(text) {
  var binary = atob(text);
  var bytes = new Uint8Array(binary.length);
  for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// Puts the folder back as the journal has it. False (and the folder untouched) when the journal
// cannot be read: a damaged copy must not wipe what IndexedDB gave back.
function grillfieldApplyJournal(text) {
  var journal;
  try {
    journal = JSON.parse(text);
    if (!journal || typeof journal.files !== 'object') throw new Error('no files');
    var files = {};
    Object.keys(journal.files).forEach(function (name) {
      var parts = name.split('/');
      if (parts.some(function (p) { return p === '' || p === '.' || p === '..'; }))
        throw new Error('bad file name ' + JSON.stringify(name));
      files[name] = grillfieldFromBase64(journal.files[name]);
    });
  } catch (e) {
    err('grillfield: the last save kept in local storage is unreadable and was ignored: ' + e);
    return false;
  }
  grillfieldListFiles(GRILLFIELD_FOLDER, '', []).forEach(function (name) {
    if (!(name in files)) FS.unlink(GRILLFIELD_FOLDER + '/' + name);
  });
  Object.keys(files).forEach(function (name) {
    var parts = name.split('/');
    var dir = GRILLFIELD_FOLDER;
    for (var i = 0; i + 1 < parts.length; ++i) {
      dir += '/' + parts[i];
      if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
    }
    FS.writeFile(GRILLFIELD_FOLDER + '/' + name, files[name]);
  });
  return true;
}

Module['grillfieldPersisted'] = 0;  // write-backs finished, for the page's test hook
Module['grillfieldPersistFailed'] = 0;
Module['grillfieldJournalUsed'] = false;
(function () {
  var running = false;
  var again = false;
  var scheduled = false;
  var journalText = null;  // the copy this page last put into localStorage
  function run() {
    running = true;
    again = false;
    var journal = journalText;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) {
        Module['grillfieldPersistFailed']++;
        err('grillfield: the game could not be saved to browser storage: ' + error);
      } else {
        Module['grillfieldPersisted']++;
        var storage = grillfieldStorage();
        if (journal !== null && journal === journalText && storage &&
            storage.getItem(GRILLFIELD_JOURNAL_KEY) === journal) {
          storage.removeItem(GRILLFIELD_JOURNAL_KEY);
          journalText = null;
        }
      }
      if (again) run();
    });
  }
  // `now`: the page may be going, so the write-back starts before this returns.
  Module['grillfieldPersist'] = function (now) {
    if (running) {
      again = true;
      return;
    }
    if (now) {
      scheduled = false;
      run();
      return;
    }
    if (scheduled) return;
    scheduled = true;
    whenIdle(function () {
      if (!scheduled) return;
      scheduled = false;
      if (running) again = true;
      else run();
    });
  };
  // After the frames the browser has to draw, when it has time to spare (within a second even
  // when it never has), or else in a task of its own.
  function whenIdle(callback) {
    if (typeof requestIdleCallback === 'function') requestIdleCallback(callback, {timeout: 1000});
    else setTimeout(callback, 0);
  }
  Module['grillfieldPersistIdle'] = function () {
    return !running && !again && !scheduled;
  };
  Module['grillfieldJournal'] = function () {
    var storage = grillfieldStorage();
    if (!storage) return;
    var files = {};
    grillfieldListFiles(GRILLFIELD_FOLDER, '', []).forEach(function (name) {
      files[name] = grillfieldToBase64(FS.readFile(GRILLFIELD_FOLDER + '/' + name));
    });
    // The time makes each copy's text its own, so a write-back can tell its copy from a later one.
    var text = JSON.stringify({files: files, at: Date.now() + Math.random()});
    try {
      storage.setItem(GRILLFIELD_JOURNAL_KEY, text);
      journalText = text;
    } catch (e) {
      err('grillfield: the save could not be kept in local storage: ' + e);
    }
  };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(GRILLFIELD_FOLDER);
    FS.mount(IDBFS, {}, GRILLFIELD_FOLDER);
    addRunDependency('grillfield-persistent');
    FS.syncfs(true, function (error) {
      if (error) err('grillfield: the saved game could not be read from browser storage: ' + error);
      Module['grillfieldStorageLoaded'] = !error;
      var storage = grillfieldStorage();
      var journal = storage && storage.getItem(GRILLFIELD_JOURNAL_KEY);
      if (journal !== null && journal !== undefined && grillfieldApplyJournal(journal)) {
        Module['grillfieldJournalUsed'] = true;
        journalText = journal;
        // Into IndexedDB with it; the write-back removes the journal once it is there.
        Module['grillfieldPersist'](true);
      } else if (journal) {
        storage.removeItem(GRILLFIELD_JOURNAL_KEY);
      }
      removeRunDependency('grillfield-persistent');
    });
  });
})();

// The sounds come after the first frame, in one file (grillfield-sounds.bin, see web/pack.mjs),
// and are written where the game reads them (/content/sounds). A sound the game asks for before
// they are in is silent that time and plays once they are; the page asks for them as soon as
// the game is drawn.
Module['grillfieldSoundsLoaded'] = false;
Module['grillfieldLoadSounds'] = function () {
  if (Module['grillfieldLoadSounds'].asked) return;
  Module['grillfieldLoadSounds'].asked = true;
  fetch('grillfield-sounds.bin', {credentials: 'same-origin'}).then(function (response) {
    if (!response.ok) throw new Error('HTTP ' + response.status);
    return response.arrayBuffer();
  }).then(function (buffer) {
    var bytes = new Uint8Array(buffer);
    if (bytes.length < 4) throw new Error('the file is cut short');
    var indexLength = new DataView(buffer).getUint32(0, true);
    if (4 + indexLength > bytes.length) throw new Error('the file is cut short');
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + indexLength)));
    var at = 4 + indexLength;
    index.forEach(function (entry) {
      var name = String(entry[0]), size = Number(entry[1]);
      var parts = name.split('/');
      if (parts.some(function (p) { return p === '' || p === '.' || p === '..'; }))
        throw new Error('bad file name ' + JSON.stringify(name));
      if (!(size >= 0) || at + size > bytes.length) throw new Error('the file is cut short');
      var dir = '/content';
      for (var i = 0; i + 1 < parts.length; ++i) {
        dir += '/' + parts[i];
        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      }
      FS.writeFile('/content/' + name, bytes.subarray(at, at + size));
      at += size;
    });
    Module['grillfieldSoundsLoaded'] = true;
  }).catch(function (error) {
    err('grillfield: the sounds could not be loaded, playing without them: ' + error);
  });
};

// Browsers start audio suspended until the player touches the page. Every audio context the
// game's sound makes is remembered and resumed at the first gesture that counts as one
// (touchstart does not in every browser, touchend and pointerup do).
(function () {
  var Base = typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext);
  if (!Base) return;
  var contexts = [];
  function Tracked(options) {
    // The page may have made the game's audio context already, while the files downloaded.
    var early = Module['grillfieldEarlyAudio'];
    Module['grillfieldEarlyAudio'] = null;
    var context = early && options === undefined ? early : new Base(options);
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
// game saves there), leaving the page is its quit (web/index.html calls grillfieldLeave from its
// pagehide, before it lets another tab have the game). A page brought back from the browser's
// back-forward cache after a quit starts afresh from the saved game.
(function () {
  if (typeof document === 'undefined') return;
  function running() {
    return Module['calledRun'] && typeof Module['_grillfield_pause'] === 'function';
  }
  document.addEventListener('visibilitychange', function () {
    if (running()) Module['_grillfield_pause'](document.visibilityState === 'hidden' ? 1 : 0);
  });
  Module['grillfieldLeave'] = function () {
    if (running()) Module['_grillfield_quit']();
  };
  // Another tab plays the farm now: this one stops without a save of its older farm.
  Module['grillfieldStop'] = function () {
    if (running()) Module['_grillfield_stop']();
  };
  window.addEventListener('pageshow', function (event) {
    if (event.persisted) window.location.reload();
  });
})();

// The box of the game's top-row end, in CSS pixels from the canvas's top-left, or null.
Module['grillfieldTopRowEnd'] = function () {
  return JSON.parse(UTF8ToString(Module['_grillfield_top_row_end']()));
};

// A backup is the farm as the game last saved it, its save and its extras in one file (the
// game makes it: src/app/FarmBackup.h); null before the first save.
Module['grillfieldBackup'] = function () {
  var sizeAt = _malloc(4);
  if (!sizeAt) return null;
  var at = Module['_grillfield_backup'](sizeAt);
  var size = HEAP32[sizeAt >> 2];
  _free(sizeAt);
  return size > 0 ? HEAPU8.slice(at, at + size) : null;
};

// Hands the bytes of a picked file to the game, which checks them as it checks its save at
// start. Resolves to {error} (the game plays on) or {kept} once the restored farm and the
// kept one are in the browser's storage; the page then starts again on it.
Module['grillfieldRestore'] = function (bytes) {
  var at = _malloc(Math.max(1, bytes.length));
  if (!at) return Promise.resolve({error: 'the file is too large to be a farm', stopped: false});
  HEAPU8.set(bytes, at);
  var answer = JSON.parse(UTF8ToString(Module['_grillfield_restore'](at, bytes.length)));
  _free(at);
  if (!answer.stopped) return Promise.resolve(answer);
  return new Promise(function (resolve) {
    (function settled() {
      if (Module['grillfieldPersistIdle']()) resolve(answer);
      else setTimeout(settled, 20);
    })();
  });
};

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
        state['journalUsed'] = Module['grillfieldJournalUsed'];
        state['soundsLoaded'] = Module['grillfieldSoundsLoaded'];
        var storage = grillfieldStorage();
        state['journalKept'] = !!(storage && storage.getItem(GRILLFIELD_JOURNAL_KEY));
      }
      return state;
    },
  };
}
