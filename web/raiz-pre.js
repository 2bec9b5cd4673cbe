// The program's standard streams are the page's terminal: every write goes
// out at once, bytes as written; a read is served by Module.raizIO a line at
// a time, as a terminal in canonical mode gives them. The streams stay
// emscripten's terminal devices, so isatty() is true, as on a terminal.
// ULTIMA.DAT is put in the current folder before the run, as the page
// keeps it, and read back after it.
Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
  var io = Module['raizIO'];
  if (!io) return;
  TTY.stream_ops.write = function (stream, buffer, offset, length) {
    if (length) io.write(new Uint8Array(buffer.subarray(offset, offset + length)));
    return length;
  };
  TTY.stream_ops.read = function (stream, buffer, offset, length) {
    return io.read(buffer, offset, length);
  };
  if (io.file) FS.writeFile('ULTIMA.DAT', io.file, { mode: 420 });
}]);
Module['raizFile'] = function () {
  try { return FS.readFile('ULTIMA.DAT'); } catch (e) { return null; }
};
