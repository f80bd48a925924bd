// The page's loader, inlined into index.html by package.py. It fetches the game's four files
// (gzip-compressed, named by their content) with a progress bar, keeps them in the browser's
// Cache Storage so a later visit loads nothing again, and starts the game with them.
//
// window.heaptrio, for tests and tools:
//   ready        a promise, resolved once the game has started (its main has returned)
//   drive(line)  one line of the drive protocol (a JSON text or object); returns the answer text
//   saved()      a promise, resolved once every store write so far is in IndexedDB
//   frames()     frames the game's loop has run (none while the page is hidden)
//   sound()      the sound's state: "suspended" until the first gesture and while hidden, "running"
//   output       the lines the game printed (a benchmark's table)
//   timing       milliseconds from the page's start: files fetched, game started
(function() {
  "use strict";
  var manifest = /*MANIFEST*/{};
  var CACHE = "heaptrio";
  var loading = document.getElementById("loading");
  var bar = document.querySelector("#bar > div");
  var status = document.getElementById("status");
  var started;
  var api = window.heaptrio = {
    ready: new Promise(function(resolve) { started = resolve; }),
    output: [],
    timing: {},
    drive: function(line) {
      if (typeof line !== "string") line = JSON.stringify(line);
      return Module.ccall("heaptrio_drive", "string", ["string"], [line]);
    },
    saved: function() { return Module.heaptrioStoreSaved(); },
    frames: function() { return Module.ccall("heaptrio_frames", "number", [], []); },
    sound: function() { return Module.heapAudio ? Module.heapAudio.ctx.state : "none"; },
  };

  function fail(text) {
    loading.classList.remove("gone");
    loading.classList.add("failed");
    status.textContent = text;
  }

  // WebAssembly with tail calls (the game's routines use them) and SIMD (its physics), WebGL 2,
  // and gzip in the browser. Each test is the smallest module that uses the feature.
  function missing() {
    if (typeof WebAssembly !== "object") return "WebAssembly";
    var tailCall = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 127, 3, 3, 2, 0, 0,
                                   10, 11, 2, 4, 0, 65, 0, 11, 4, 0, 18, 0, 11]);
    if (!WebAssembly.validate(tailCall)) return "WebAssembly tail calls";
    var simd = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 22, 1,
                               20, 0, 253, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11]);
    if (!WebAssembly.validate(simd)) return "WebAssembly SIMD";
    if (!window.WebGL2RenderingContext) return "WebGL 2";
    if (typeof DecompressionStream !== "function") return "DecompressionStream";
    return null;
  }

  // The game's options from the page's address; only these, and only in their own shapes.
  function gameArguments() {
    var query = new URLSearchParams(location.search), args = [];
    if (query.has("drive")) args.push("--drive");
    if (query.has("fast")) args.push("--fast");
    if (query.has("test-panel")) args.push("--test-panel");
    var seed = query.get("seed");
    if (seed && /^[0-9]{1,9}$/.test(seed)) args.push("--seed", seed);
    var language = query.get("language");
    if (language && /^[A-Za-z]{2,3}(-[A-Za-z]{2,4})?$/.test(language)) args.push("--language", language);
    var ads = query.get("ads");
    if (ads) args.push("--ads", ads);  // JSON the game checks field by field
    var bench = query.get("bench");
    if (bench && /^[a-z]+(:[0-9]{1,4})?$/.test(bench)) args.push("--bench", bench);
    return args;
  }

  var total = 0, received = 0;
  Object.keys(manifest).forEach(function(key) { total += manifest[key].bytes; });
  function progress(bytes) {
    received += bytes;
    bar.style.width = (100 * Math.min(received, total) / total).toFixed(1) + "%";
    status.textContent = "Loading… " + (received / 1048576).toFixed(1) + " / " + (total / 1048576).toFixed(1) + " MB";
  }

  // The compressed file from the cache, or from the network (then kept), counted as it comes.
  async function fetchFile(cache, entry) {
    var response = cache ? await cache.match(entry.url) : null;
    if (response) {
      progress(entry.bytes);
    } else {
      response = await fetch(entry.url);
      if (!response.ok) throw new Error(entry.url + ": " + response.status + " " + response.statusText);
      var chunks = [], reader = response.body.getReader();
      for (;;) {
        var part = await reader.read();
        if (part.done) break;
        chunks.push(part.value);
        progress(part.value.length);
      }
      response = new Response(new Blob(chunks));
      if (cache) await cache.put(entry.url, response.clone()).catch(function() {});
    }
    var unpacked = response.body.pipeThrough(new DecompressionStream("gzip"));
    return new Response(unpacked).arrayBuffer();
  }

  // Cache Storage is there on secure pages only (https, or this machine); elsewhere the browser's
  // own cache does what it can. Files of older builds are dropped.
  async function openCache() {
    if (!window.caches) return null;
    try {
      var cache = await caches.open(CACHE);
      var wanted = {};
      Object.keys(manifest).forEach(function(key) { wanted[new URL(manifest[key].url, location.href).href] = true; });
      (await cache.keys()).forEach(function(request) { if (!wanted[request.url]) cache.delete(request); });
      return cache;
    } catch (e) {
      return null;
    }
  }

  function runScript(buffer) {
    return new Promise(function(resolve, reject) {
      var script = document.createElement("script");
      script.src = URL.createObjectURL(new Blob([buffer], {type: "text/javascript"}));
      script.onload = resolve;
      script.onerror = function() { reject(new Error("a script of the game did not run")); };
      document.body.appendChild(script);
    });
  }

  // One tab of the game at a time: two would each keep their own copy of the store, and the one
  // written last would undo the other's progress. The lock goes with the tab; a reloaded tab may
  // find its old page's lock not yet let go, so it asks for a moment.
  function holdTheStore() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise(function(resolve) {
      var tries = 0;
      (function ask() {
        navigator.locks.request("heaptrio-store", {ifAvailable: true}, function(lock) {
          if (!lock) {
            if (++tries < 10) setTimeout(ask, 150);
            else resolve(false);
            return;
          }
          resolve(true);
          return new Promise(function() {});  // held while the page lives
        });
      })();
    });
  }

  async function start() {
    var lack = missing();
    if (lack) {
      fail("This browser cannot run Heap Trio: it has no " + lack + ". Try a current Chrome, Edge, Firefox or Safari.");
      return;
    }
    if (!(await holdTheStore())) {
      fail("Heap Trio is already open in another tab of this browser: play there, or close it and reload this page.");
      return;
    }
    var cache = await openCache();
    var files = await Promise.all(["js", "wasm", "data", "dataJs"].map(function(key) {
      return fetchFile(cache, manifest[key]);
    }));
    api.timing.fetched = performance.now();
    status.textContent = "Starting…";
    window.Module = {
      canvas: document.getElementById("canvas"),
      arguments: gameArguments(),
      wasmBinary: files[1],
      getPreloadedPackage: function() { return files[2]; },
      print: function(line) { api.output.push(line); console.log(line); },
      printErr: function(line) { console.warn(line); },
      onAbort: function(what) { fail("Heap Trio stopped: " + what); },
      postRun: [function() {
        api.timing.started = performance.now();
        loading.classList.add("gone");
        started();
      }],
    };
    await runScript(files[3]);
    await runScript(files[0]);
  }

  start().catch(function(e) { fail("Heap Trio could not load: " + e.message); });
})();
