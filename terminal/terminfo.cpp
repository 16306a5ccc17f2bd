// Apart from the rest: the terminfo header defines a macro for every capability's long name.
#include "terminal/terminfo.h"

#include <term.h>
#include <unistd.h>

namespace terminal {

int TerminfoFlag(const char* capability) {
  int found = 0;  // 1: TERM's entry was found
  setupterm(nullptr, STDOUT_FILENO, &found);
  if (found != 1) return -1;
  const int flag = tigetflag(capability);
  del_curterm(cur_term);
  return flag < 0 ? -1 : flag;
}

}  // namespace terminal
