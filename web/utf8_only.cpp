// The page's terminal speaks UTF-8 only, and so does its locale: no 8-bit character set is ever
// converted. These stand in for the C library's iconv, whose conversion tables would otherwise
// be more than a third of the page's program.
#include <errno.h>
#include <iconv.h>

extern "C" {

iconv_t iconv_open(const char*, const char*) {
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}

size_t iconv(iconv_t, char**, size_t*, char**, size_t*) {
  errno = EBADF;
  return static_cast<size_t>(-1);
}

int iconv_close(iconv_t) { return 0; }
}
