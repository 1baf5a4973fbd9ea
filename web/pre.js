// Runs before the game's module: storage, environment and the audio context's first resume.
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

// The portraits come one file each, when first drawn: the data package holds only their headers
// (the size the layout needs), and the picture is fetched from heroimgs/ beside the page.
(function () {
  var folder = '/assets/Images/heroimgs/';
  var state = {};  // path -> 'coming' | 'here'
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
      Module['_tavrosk_file_arrived']();
    }, function (error) {
      // Asked again (and fetched again) on a later frame, once the network may be back.
      console.error('tavrosk: could not fetch ' + path + ': ' + error);
      setTimeout(function () { delete state[path]; Module['_tavrosk_file_arrived'](); }, 5000);
    });
    return 1;
  };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The campaign, the save slots and the settings live in IndexedDB, under /persist.
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  ENV.XDG_DATA_HOME = '/persist';
  ENV.HOME = '/persist';
  ENV.TAVROSK_ASSETS = '/assets';
  ENV.LANG = Module.tavroskLocale || 'zh_CN.UTF-8';
  addRunDependency('tavrosk-storage');
  FS.syncfs(true, function (error) {
    if (error) console.error('tavrosk: stored campaign could not be read: ' + error);
    removeRunDependency('tavrosk-storage');
  });
});

// Changes reach IndexedDB shortly after they are written (a month, a save, a setting, a custom
// hero) and when the page is hidden. A write caught half-way is what a power cut leaves, and the
// database's journal recovers it on the next start.
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  var busy = false, again = false;
  function persist() {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) console.error('tavrosk: could not store the campaign: ' + error);
      if (again) { again = false; persist(); }
    });
  }
  Module.tavroskPersist = persist;
  setInterval(persist, 1000);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);
});
