// Stand-in until the terminal's platform seam exists: the few POSIX calls the terminal makes on
// standard input and output, answered by the page.
#include <emscripten.h>
#include <errno.h>
#include <poll.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Suspends the program until the page's promise settles, which lets the browser handle keys and
// redraw meanwhile.
EM_ASYNC_JS(void, minpath_wait_input, (int timeoutMs),
            { await Module.programTerminal.waitForInput(timeoutMs); });
EM_JS(int, minpath_pending_input, (), { return Module.programTerminal.pendingInput(); });
// Copies the bytes straight into the caller's buffer, so takeInput must return no more than size
// of them.
EM_JS(int, minpath_take_input, (char* buffer, int size), {
  const bytes = Module.programTerminal.takeInput(size);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});
EM_JS(int, minpath_cell_width, (), { return Module.programTerminal.cellPixels().width; });
EM_JS(int, minpath_cell_height, (), { return Module.programTerminal.cellPixels().height; });
// The slice is a copy, so the page may keep the bytes after the program reuses its buffer.
EM_JS(void, minpath_write_output, (const char* bytes, int size),
      { Module.programTerminal.write(HEAPU8.slice(bytes, bytes + size)); });

extern "C" {

// Runs before main, so TERM is set, replacing any earlier value, before the program's own code
// there can look it up.
__attribute__((constructor)) static void NameTheTerminal() { setenv("TERM", "xterm-256color", 1); }

int poll(struct pollfd* fds, nfds_t count, int timeoutMs) {
  // Waits only when nothing is pending; a timeout of 0 just checks.
  if (minpath_pending_input() == 0 && timeoutMs != 0) minpath_wait_input(timeoutMs);
  int ready = 0;
  for (nfds_t i = 0; i < count; ++i) {
    fds[i].revents = 0;
    // Asks again, since input may have arrived during the wait. If it ran out instead, descriptor
    // 0 stays unready.
    if (fds[i].fd == 0 && minpath_pending_input() > 0) fds[i].revents = POLLIN;
    if (fds[i].fd == 1) fds[i].revents = POLLOUT;
    if (fds[i].revents != 0) ++ready;
  }
  return ready;
}

int ioctl(int fd, int request, ...) {
  // Other requests report success and leave their argument untouched.
  if (request != TIOCGWINSZ || fd != 1) return 0;
  va_list arguments;
  va_start(arguments, request);
  // The fields are rows, columns, then width and height in pixels: cells of 9 by 16 give 720 by
  // 400.
  winsize* size = va_arg(arguments, winsize*);
  va_end(arguments);
  *size = {25, 80, static_cast<unsigned short>(80 * minpath_cell_width()),
           static_cast<unsigned short>(25 * minpath_cell_height())};
  return 0;
}

ssize_t read(int fd, void* buffer, size_t size) {
  if (fd != 0) {
    errno = EAGAIN;
    return -1;
  }
  // Takes what is there without waiting, as the waiting is done in poll; the result is the number
  // of bytes taken.
  return minpath_take_input(static_cast<char*>(buffer), static_cast<int>(size));
}

ssize_t write(int fd, const void* bytes, size_t size) {
  if (fd == 1 || fd == 2)
    minpath_write_output(static_cast<const char*>(bytes), static_cast<int>(size));
  // Reports everything as written, even for other descriptors, whose bytes are dropped, so a
  // caller has no remainder to retry.
  return static_cast<ssize_t>(size);
}
}
