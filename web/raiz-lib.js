// What the program asks of the page, for emscripten's --js-library. The page
// gives each run a Module.raizIO (see term.js): standard input a line at a
// time, the cursor's row and the screen's size.
//
// A read of standard input with no line yet, and the cursor's row (which the
// terminal knows only once it has shown what was written), wait without
// blocking the page: the program's stack is unwound (ASYNCIFY) and made
// again when the page has the answer.
mergeInto(LibraryManager.library, {
  $raizSleep__deps: ['$Asyncify'],
  $raizSleep: function (start) {
    return Asyncify.handleSleep(function (wakeUp) {
      // main's return after a rewind reaches no exit() of its own: the
      // promise gets main's value once the resumed call ends. An exit()
      // inside the resumed call (a stop) ends it with ExitStatus instead.
      Asyncify.whenDone().then(function (status) {
        try { exit(status); } catch (e) { if (!(e instanceof ExitStatus)) throw e; }
      }, function (e) {
        if (!(e instanceof ExitStatus)) throw e;
      });
      start(wakeUp);
    });
  },

  fd_read__deps: ['$SYSCALLS', '$Asyncify', '$raizSleep'],
  fd_read: function (fd, iov, iovcnt, pnum) {
    var io = Module['raizIO'];
    if (fd === 0 && io && (Asyncify.state !== Asyncify.State.Normal || !io.ready())) {
      raizSleep(function (wakeUp) { io.whenReady(function () { wakeUp(0); }); });
      if (Asyncify.state !== Asyncify.State.Normal) return 0; // unwinding
    }
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      var num = SYSCALLS.doReadv(stream, iov, iovcnt);
      HEAP32[pnum >> 2] = num;
      return 0;
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },

  raiz_screen_row__deps: ['$raizSleep'],
  raiz_screen_row: function () {
    var io = Module['raizIO'];
    if (!io) return 0;
    return raizSleep(function (wakeUp) { io.cursorRow(wakeUp); });
  },

  raiz_screen_size: function (rows, cols) {
    var io = Module['raizIO'];
    if (!io) return 0;
    HEAP32[rows >> 2] = io.rows();
    HEAP32[cols >> 2] = io.cols();
    return 1;
  },
});
