// Runs before the game's module: storage (one tab owns it), the page's own notices, the phone's
// back button, the wake-ups of the paused main loop, and the audio context's first resume.
// The page (index.html) has chosen the language and loaded the data packages already.

// SDL 2.26 resumes its audio context through this helper, which this toolchain lacks: browsers
// start audio suspended until the first touch or key.
var autoResumeAudioContext = function (ctx, elements) {
  if (!elements) elements = [document, document.getElementById('canvas')];
  ['keydown', 'mousedown', 'touchstart'].forEach(function (event) {
    elements.forEach(function (element) {
      if (element) {
        element.addEventListener(event, function () {
          if (ctx.state === 'suspended') ctx.resume();
        }, { once: true });
      }
    });
  });
};

// The page's texts come from the game's language files, like every other text of the game.
Module.tavroskText = (function () {
  var texts = null;
  return function (key) {
    if (!texts) {
      var file = '/assets/Language/chinese_' + (Module.tavroskLanguage || 'zh') + '.txt';
      try {
        var found = {};
        FS.readFile(file, { encoding: 'utf8' }).split('\n').forEach(function (line) {
          var at = line.indexOf('=');
          if (at > 0) found[line.slice(0, at).trim()] = line.slice(at + 1).replace(/\r$/, '');
        });
        texts = found;
      } catch (e) {
        return '';  // the data package is not in place yet
      }
    }
    return texts[key] || '';
  };
})();

// A notice over the game (index.html's #notice): a text and one button. Shown as soon as the
// language file can be read.
Module.tavroskNotice = function (textKey, buttonKey, onButton) {
  var box = document.getElementById('notice');
  if (!box) return;
  var text = Module.tavroskText(textKey), label = Module.tavroskText(buttonKey);
  if (!text) {  // the language file is still on its way
    setTimeout(function () { Module.tavroskNotice(textKey, buttonKey, onButton); }, 100);
    return;
  }
  document.getElementById('notice-text').textContent = text;
  var button = document.getElementById('notice-button');
  button.textContent = label;
  button.onclick = function () {
    box.style.display = 'none';
    box.removeAttribute('data-key');
    if (onButton) onButton();
  };
  box.setAttribute('data-key', textKey);
  box.style.display = 'flex';
};
function hideNotice(textKey) {
  var box = document.getElementById('notice');
  if (box && box.getAttribute('data-key') === textKey) {
    box.style.display = 'none';
    box.removeAttribute('data-key');
  }
}

// This file runs in the worker threads too (they load the same program), where there is no page.
var tavroskOnPage = typeof window === 'object' && typeof document === 'object';

// The main loop pauses while nothing on the screen moves; any input wakes it (SDL's own
// handlers queue the event in the same task, before the loop's next frame).
if (tavroskOnPage) ['pointerdown', 'pointermove', 'pointerup', 'touchstart', 'touchmove', 'touchend', 'touchcancel',
 'mousedown', 'mousemove', 'mouseup', 'wheel', 'keydown', 'keyup', 'keypress', 'resize', 'focus',
 'blur', 'orientationchange'].forEach(function (name) {
  window.addEventListener(name, function () {
    if (Module['_tavrosk_wake']) Module['_tavrosk_wake']();
  }, { capture: true, passive: true });
});
if (tavroskOnPage) document.addEventListener('visibilitychange', function () {
  if (Module['_tavrosk_wake']) Module['_tavrosk_wake']();
});

// The service worker (sw.js) keeps what it serves. What the page fetched before it ran (on the
// first visit: this language's data package, the portraits shown so far) is handed to it once
// it is there, so that is kept for offline play too.
Module.tavroskKeep = (function () {
  var unkept = [];
  return function (file) {
    var sw = navigator.serviceWorker;
    if (!sw || sw.controller) return;  // it served this one and kept it
    unkept.push(file);
    if (unkept.length > 1) return;
    sw.ready.then(function (reg) {
      if (reg.active) reg.active.postMessage({ tavrosk: 'keep', files: unkept.splice(0) });
    });
  };
})();

// The portraits come one file each, when first drawn: the data package holds only their headers
// (the size the layout needs), and the picture is fetched from heroimgs/ beside the page (or from
// the service worker's copy). A failed fetch is asked for again 5 s later, on a still screen too.
(function () {
  var folder = '/assets/Images/heroimgs/';
  var state = {};  // path -> 'coming' | 'here'
  function keep(name) { Module.tavroskKeep('heroimgs/' + encodeURIComponent(name)); }
  Module.tavroskFilePending = function (path) {
    if (path.indexOf(folder) !== 0 || state[path] === 'here') return 0;
    if (state[path] === 'coming') return 1;
    state[path] = 'coming';
    fetch('heroimgs/' + encodeURIComponent(path.slice(folder.length))).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      FS.writeFile(path, new Uint8Array(bytes));
      state[path] = 'here';
      keep(path.slice(folder.length));
      Module['_tavrosk_file_arrived']();
    }, function (error) {
      console.warn('tavrosk: could not fetch ' + path + ' (asked again in 5 s): ' + error);
      setTimeout(function () { delete state[path]; Module['_tavrosk_file_arrived'](); }, 5000);
    });
    return 1;
  };
})();

// The store: IndexedDB, mounted at /persist (the data folder). Exactly one tab of the browser owns
// it (a Web Lock); another tab says so and offers to take the game over, and writes nothing, so a
// save one tab reported done is never removed by another.
(function () {
  var lockName = 'tavrosk-store';
  var takeOverFlag = 'tavrosk-take-over';
  var owner = false, mounted = false, dirty = false;
  var writer = { busy: false, again: false, waiting: [], failing: false };

  // What changes the data folder marks it to be written back.
  function watch(name) {
    var original = FS[name];
    FS[name] = function (what) {
      var path = typeof what === 'string' ? what : (what && what.path) || '';
      if (path.indexOf('/persist') === 0) dirty = true;
      return original.apply(this, arguments);
    };
  }

  // Becomes the owner, then calls `then` once. Without Web Locks (older browsers) the tab owns
  // the store as before.
  function own(then) {
    var granted = false;
    function hold() {
      if (granted) return null;  // a request still queued from before: let go at once
      granted = true;
      owner = true;
      hideNotice('webOtherTab');
      then();
      return new Promise(function () {});  // held while the page lives
    }
    function lost(error) {
      if (!granted) {  // no lock to be had here at all: as without Web Locks
        console.warn('tavrosk: no Web Lock for the store (' + error + '); this tab owns it');
        hold();
        return;
      }
      if (!error || error.name !== 'AbortError') return;
      // Another tab took the game over: this one writes nothing more, and offers to take it back
      // (a fresh start here, from what the store holds then).
      owner = false;
      Module.tavroskNotice('webOtherTab', 'webTakeOver', function () {
        try { sessionStorage.setItem(takeOverFlag, '1'); } catch (e) {}
        location.reload();
      });
    }
    if (!navigator.locks || !navigator.locks.request) { hold(); return; }
    var steal = false;
    try { steal = sessionStorage.getItem(takeOverFlag) === '1'; sessionStorage.removeItem(takeOverFlag); } catch (e) {}
    navigator.locks.request(lockName, steal ? { steal: true } : {}, hold).catch(lost);
    if (steal) return;
    // Waits in the queue (the other tab may close); meanwhile the player may take it over.
    setTimeout(function () {
      if (granted) return;
      Module.tavroskNotice('webOtherTab', 'webTakeOver', function () {
        navigator.locks.request(lockName, { steal: true }, hold).catch(lost);
      });
    }, 300);
  }

  function reopen() {
    // A store whose data was cleared (or whose connection the browser closed) is opened afresh,
    // and the whole folder written into it.
    var db = IDBFS.dbs && IDBFS.dbs['/persist'];
    if (db) { try { db.close(); } catch (e) {} }
    if (IDBFS.dbs) delete IDBFS.dbs['/persist'];
  }
  function writeBack(done) {
    FS.syncfs(false, function (error) {
      if (!error) { done(true); return; }
      console.error('tavrosk: could not store the campaign (' + error + '); opening the store again');
      reopen();
      FS.syncfs(false, function (again) {
        if (again) console.error('tavrosk: could not store the campaign again: ' + again);
        done(!again);
      });
    });
  }
  // Writes the data folder back; `done(stored)` when given. A write that fails after the retry
  // tells the player once (and again on each save he asks for) that progress is not kept.
  function persist(done) {
    if (done) writer.waiting.push(done);
    if (!owner || !mounted) {
      var refused = writer.waiting; writer.waiting = [];
      refused.forEach(function (f) { f(false); });
      return;
    }
    if (writer.busy) { writer.again = true; return; }
    writer.busy = true;
    dirty = false;
    var batch = writer.waiting; writer.waiting = [];
    writeBack(function (stored) {
      writer.busy = false;
      if (!stored && (!writer.failing || batch.length)) {
        Module.tavroskNotice('webStorageLost', 'webStorageOk');
      }
      if (stored) hideNotice('webStorageLost');
      writer.failing = !stored;
      if (!stored) dirty = true;  // tried again with the next change
      batch.forEach(function (f) { f(stored); });
      if (writer.again || writer.waiting.length) { writer.again = false; persist(); }
    });
  }
  Module.tavroskPersist = persist;
  Module.tavroskOwnsStore = function () { return owner; };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/persist');
    ENV.XDG_DATA_HOME = '/persist';
    ENV.HOME = '/persist';
    ENV.TAVROSK_ASSETS = '/assets';
    ENV.LANG = Module.tavroskLocale || 'zh_CN.UTF-8';
    ['write', 'writeFile', 'rename', 'unlink', 'rmdir', 'mkdir', 'truncate', 'ftruncate', 'symlink',
     'utime', 'chmod'].forEach(watch);
    addRunDependency('tavrosk-storage');
    own(function () {
      FS.mount(IDBFS, {}, '/persist');
      FS.syncfs(true, function (error) {
        if (error) console.error('tavrosk: stored campaign could not be read: ' + error);
        mounted = true;
        dirty = false;
        removeRunDependency('tavrosk-storage');
      });
    });
  });

  // Changes reach IndexedDB within a second of being written (a month, a setting, a custom
  // hero), at once for a save (which says "saved" only then) and when the page is hidden. A
  // write caught half-way is what a power cut leaves, and the database's journal recovers it on
  // the next start.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    // The offline copy is fetched in the background once the game runs, not in the way of its
    // first download.
    if (Module.tavroskOffline) {
      setTimeout(function () {
        Module.tavroskOffline();
        var lang = Module.tavroskLanguage || 'zh';
        Module.tavroskKeep('data-' + lang + '.js');
        Module.tavroskKeep('data-' + lang + '.data');
      }, 3000);
    }
    setInterval(function () { if (dirty) persist(); }, 1000);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') persist();
    });
    window.addEventListener('pagehide', function () { persist(); });
    // A browser that may evict the site's data under pressure is asked not to.
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persisted().then(function (already) {
        if (!already) return navigator.storage.persist();
      }).catch(function () {});
    }
  });
})();

// Save files the player takes out of the game and brings back (the slot list's export and
// import, engine/core/file_exchange.cpp). A download is a Blob behind an <a download>; a file
// comes in through the browser's file picker, and one larger than the game reads is refused
// unread. The game reads and checks what it is handed before any slot changes.
if (tavroskOnPage) (function () {
  Module.tavroskOfferFile = function (name, bytes) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  };
  Module.tavroskPickFile = function (maxBytes, done) {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.tavrosk,application/octet-stream';
    input.style.display = 'none';
    var answered = false;
    function answer(bytes) {
      if (answered) return;
      answered = true;
      input.remove();
      done(bytes);
      if (Module['_tavrosk_wake']) Module['_tavrosk_wake']();
    }
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (!file) { answered = true; input.remove(); return; }  // nothing chosen
      if (file.size > maxBytes) {
        console.warn('tavrosk: ' + file.name + ' holds ' + file.size + ' bytes, more than a save');
        answer(null);
        return;
      }
      file.arrayBuffer().then(function (buffer) { answer(new Uint8Array(buffer)); }, function (error) {
        console.warn('tavrosk: ' + file.name + ' could not be read: ' + error);
        answer(null);
      });
    });
    input.addEventListener('cancel', function () { answered = true; input.remove(); });
    document.body.appendChild(input);
    input.click();
  };
})();

// The phone's back button goes back in the page's history: the page keeps one entry of its own
// on top, so Back lands here, and is the game's Escape (the topmost dialog closes; on a screen
// with no dialog the game asks before leaving). The entry is added on the first touch, since a
// browser skips entries a page adds before the player has touched it.
if (tavroskOnPage) (function () {
  var leaving = false;
  function guard() {
    if (!history.state || !history.state.tavrosk) history.pushState({ tavrosk: true }, '');
  }
  ['pointerdown', 'keydown', 'touchend'].forEach(function (name) {
    window.addEventListener(name, guard, { capture: true, passive: true });
  });
  window.addEventListener('popstate', function () {
    if (leaving || (history.state && history.state.tavrosk)) return;  // our own step forward
    // Back to the entry below ours: forward again (no new entry, so nothing a browser skips),
    // and the game has its Escape.
    history.forward();
    if (Module['_tavrosk_back']) Module['_tavrosk_back']();
  });
  // The player confirmed leaving: what is written is stored, then the page goes back past its
  // own entry (or, opened as an app with nowhere to go back to, closes or starts again).
  Module.tavroskLeave = function () {
    leaving = true;
    Module.tavroskPersist(function () {
      history.go(history.state && history.state.tavrosk ? -2 : -1);
      setTimeout(function () {
        window.close();
        setTimeout(function () { location.replace(location.href); }, 500);
      }, 500);
    });
  };
})();

// The turn-the-phone hint (shown by index.html's style when a phone is held sideways).
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  var hint = document.getElementById('turn');
  if (hint) hint.textContent = Module.tavroskText('webTurnPhone');
});
