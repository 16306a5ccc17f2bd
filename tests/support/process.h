// What /proc tells about a process the tests started: its state and the CPU time it used; and
// how long the end-to-end tests wait for it.
#pragma once
#include <sys/types.h>

namespace support {

// A wait fails as soon as the screen has stood still for StillMs while the program sleeps with
// all it was sent read: it waits for a key, and what the wait looks for is not coming. On a
// screen that keeps changing, or while the program works, a wait gives up after WaitMs.
inline constexpr int StillMs = 2000;
inline constexpr int WaitMs = 30000;

struct ProcessStat {
  char state = '?';  // R running, S sleeping, T stopped ...; '?' when it is gone
  long cpuTicks = 0;
  pid_t parent = 0;
};

ProcessStat ReadStat(pid_t pid);

// The CPU time, in clock ticks, that the process and every process below it have used.
long TreeCpuTicks(pid_t pid);

}  // namespace support
