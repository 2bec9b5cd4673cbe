// The page: a terminal of 80 by 24, the line discipline that a terminal in
// canonical mode gives a program, and one run of raiz after another.
//
// Typed keys are echoed; Backspace takes back the last character of the
// line, Enter sends the line, Ctrl-D sends the line without its end, or the
// end of the input on an empty line; Ctrl-C ends a run that waits for a line.
// A paste is typed as it stands, each of its lines ended as Enter ends one.
// ULTIMA.DAT is kept in the browser's storage (IndexedDB), put in the
// program's folder before each run and kept again, and offered for download,
// after it. A run is the program's dialogue, or raiz --todas's.
(function () {
  'use strict';
  var term = new Terminal({ cols: 80, rows: 24, convertEol: true, scrollback: 1000,
                            fontFamily: 'DejaVu Sans Mono, Menlo, Consolas, monospace',
                            fontSize: 15 });
  term.open(document.getElementById('terminal'));
  term.focus();
  var statusLine = document.getElementById('estado');
  var download = document.getElementById('baixar');
  var enc = new TextEncoder();
  var dec = new TextDecoder();

  // What a test of the page reads: when the first prompt was on the screen,
  // the last run's exit status and what it wrote.
  var state = window.raizState = { firstPrompt: null, exit: null, abort: null, runs: 0,
                                   reads: 0, written: [], log: [],
                                   waiting: function () { return waiting(); } };
  window.raizTerminal = term;

  // --- ULTIMA.DAT in IndexedDB ---
  function storage() {
    return new Promise(function (resolve) {
      var open;
      try { open = indexedDB.open('raiz', 1); } catch (e) { resolve(null); return; }
      open.onupgradeneeded = function () { open.result.createObjectStore('arquivos'); };
      open.onsuccess = function () { resolve(open.result); };
      open.onerror = function () { resolve(null); };
    });
  }
  function fileGet() {
    return storage().then(function (db) {
      if (!db) return null;
      return new Promise(function (resolve) {
        var get = db.transaction('arquivos').objectStore('arquivos').get('ULTIMA.DAT');
        get.onsuccess = function () { resolve(get.result || null); };
        get.onerror = function () { resolve(null); };
      });
    });
  }
  function filePut(bytes) {
    return storage().then(function (db) {
      if (!db) return false;
      return new Promise(function (resolve) {
        var tx = db.transaction('arquivos', 'readwrite');
        tx.objectStore('arquivos').put(bytes, 'ULTIMA.DAT');
        tx.oncomplete = function () { resolve(true); };
        tx.onerror = tx.onabort = function () { resolve(false); };
      });
    });
  }
  function offer(bytes) {
    if (download.href) URL.revokeObjectURL(download.href);
    if (!bytes) { download.hidden = true; download.removeAttribute('href'); return; }
    download.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    download.hidden = false;
  }

  // --- the line discipline ---
  var lines = [];  // lines sent and not yet read: bytes, or null for the end
  var line = '';   // the line being typed
  var pending = null, pendingAt = 0, waiter = null;
  var running = false, ended = false, runArgs = [];

  var echo = '';   // what the keys of one event show, written at its end
  // The program takes the line once the keys of this event are all echoed,
  // as a terminal echoes what it receives before its reader runs.
  function send(bytes) {
    lines.push(bytes);
    if (waiter && running) { var w = waiter; waiter = null; Promise.resolve().then(w); }
  }
  function erase() {
    if (!line.length) return;
    var chars = Array.from(line);
    var last = chars.pop();
    line = chars.join('');
    // A control character was echoed as two cells (^X).
    echo += controlShown(last) ? '\b\b  \b\b' : '\b \b';
  }
  function controlShown(ch) { return ch.codePointAt(0) < 32 && ch !== '\t'; }
  // A line holds at most 4095 bytes, as a terminal's does; past that only
  // its end is taken.
  var lineRoom = 4095;
  function key(ch) {
    if (ch === '\r' || ch === '\n') {
      echo += '\r\n';
      var l = line;
      line = '';
      send(enc.encode(l + '\n'));
    } else if (ch === '\x7f' || ch === '\b') {
      erase();
    } else if (ch === '\x04') {
      if (line === '') send(null);
      else { send(enc.encode(line)); line = ''; }
    } else if (ch === '\x03') {
      echo += '^C\r\n';
      line = '';
      interrupt();
    } else if (ch === '\x1b') {
      // An arrow or a function key: a terminal in canonical mode would take
      // its sequence into the line, which the program only refuses.
    } else if (enc.encode(line + ch).length <= lineRoom) {
      line += ch;
      echo += controlShown(ch) ? '^' + String.fromCharCode(ch.codePointAt(0) + 64) : ch;
    }
  }
  term.onData(function (data) {
    if (ended) {
      if (data.indexOf('\r') >= 0) start();
      return;
    }
    // Escape sequences (arrows, function keys) come whole; they are left out.
    if (data.length > 1 && data[0] === '\x1b') return;
    for (var ch of data) key(ch);
    if (echo) { term.write(echo); echo = ''; }
  });

  // --- one run ---
  var io = {
    ready: function () { return (pending !== null && pendingAt < pending.length) || lines.length > 0; },
    whenReady: function (wake) {
      waiter = wake;
      if (lines.length) { waiter = null; wake(); }
    },
    read: function (buffer, offset, length) {
      state.reads++;
      if (pending === null || pendingAt >= pending.length) {
        var b = lines.shift();
        if (b === undefined || b === null) { pending = null; return 0; }
        pending = b;
        pendingAt = 0;
      }
      var k = Math.min(length, pending.length - pendingAt);
      for (var i = 0; i < k; i++) buffer[offset + i] = pending[pendingAt + i];
      pendingAt += k;
      return k;
    },
    write: function (bytes) {
      state.written.push(bytes);
      term.write(bytes, function () {
        if (state.firstPrompt === null && dec.decode(bytes).indexOf('Grau da equa') >= 0)
          state.firstPrompt = performance.now();
      });
    },
    // The terminal has the cursor where the program left it once it has
    // shown all that was written before.
    cursorRow: function (answer) { term.write('', function () { answer(term.buffer.active.cursorY + 1); }); },
    rows: function () { return term.rows; },
    cols: function () { return term.cols; },
    file: null
  };

  // The program waits for a line, and none is typed ahead.
  function waiting() {
    return running && waiter !== null && lines.length === 0 &&
      (pending === null || pendingAt >= pending.length);
  }

  function show(text) { statusLine.textContent = text; }

  function finished(code, text) {
    if (!running) return;
    running = false;
    waiter = null;
    var bytes = module && module.raizFile ? module.raizFile() : null;
    term.write('', function () {
      ended = true;
      show(text + ' Tecle Enter para recomeçar.');
      offer(bytes);
      (bytes ? filePut(bytes) : Promise.resolve(false)).then(function () { state.exit = code; });
    });
  }
  function interrupt() {
    // The program waits for a line: its run is left where it is.
    finished(130, 'Interrompido (Ctrl-C).');
  }

  var module = null;
  function start(args) {
    if (args) runArgs = args;
    term.reset();
    lines = [];
    line = '';
    pending = null;
    waiter = null;
    ended = false;
    state.exit = null;
    state.abort = null;
    state.written = [];
    state.runs++;
    show(runArgs.length ? 'Em execução: todas as raízes.' : 'Em execução: uma raiz.');
    fileGet().then(function (bytes) {
      io.file = bytes;
      running = true;
      module = {
        arguments: runArgs.slice(),
        raizIO: io,
        print: function (t) { state.log.push(t); },
        printErr: function (t) { state.log.push(t); },
        onExit: function (code) { finished(code, 'O programa terminou com o estado ' + code + '.'); },
        onAbort: function (what) {
          state.abort = String(what);
          finished(-1, 'O programa parou por um erro do navegador: ' + what + '.');
        }
      };
      createRaiz(module);
    });
    term.focus();
  }
  window.raizStart = start;

  // A new run, of the same kind or of the one chosen, unless a search is
  // under way (the page then waits for it anyway).
  function button(id, args) {
    document.getElementById(id).addEventListener('click', function () {
      if (!running || waiter) start(args);
    });
  }
  button('recomecar', null);
  button('uma', []);
  button('todas', ['--todas']);
  // The page's address can ask for every root: index.html#todas.
  start(location.hash === '#todas' ? ['--todas'] : []);
})();
