// The terminal's entry in the terminfo database, read as the terminfo library reads it for TERM.
#pragma once

namespace terminal {

// A boolean capability of TERM's entry: 1 when it is set, 0 when not, -1 when TERM has no entry
// (or there is no database).
int TerminfoFlag(const char* capability);

}  // namespace terminal
