// Ending the program from any depth: thrown, caught in main, which restores the
// terminal, prints the message (if any) on standard error and exits with the code.
#pragma once
#include <string>

namespace console {

struct Halt {
  int exitCode = 0;
  std::string message;
  int signal = 0;  // the signal that ends the program, which ends it as the signal would
};

}  // namespace console
