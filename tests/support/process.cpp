/*
 * Reads process state, parent and CPU time from /proc, and adds up the CPU time of a whole process
 * tree. The tree walk takes one snapshot of parent links and then reads each member's ticks again,
 * so a process that ends in between simply adds 0.
 */
#include "support/process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace support {

ProcessStat ReadStat(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(file, line);
  ProcessStat stat;
  const size_t close = line.rfind(')');  // the command name may hold blanks
  if (close == std::string::npos) return stat;
  // The two characters skipped are the bracket and the blank after it: in "42 (a b) S 7" the
  // fields start at "S". Searching from the right also copes with a bracket inside the name.
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  fields >> stat.state >> stat.parent;
  for (int i = 5; i <= 13; ++i) fields >> field;  // pgrp .. cmajflt
  long utime = 0, stime = 0;
  fields >> utime >> stime;
  stat.cpuTicks = utime + stime;
  return stat;
}

long TreeCpuTicks(pid_t pid) {
  std::map<pid_t, std::vector<pid_t>> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const pid_t child = std::atoi(entry.path().filename().c_str());
    // Entries of /proc that are not process numbers become 0 in atoi and are passed over.
    if (child > 0) children[ReadStat(child).parent].push_back(child);
  }
  long ticks = 0;
  // Depth-first walk with an explicit stack; a process without children gets an empty list from
  // the map.
  for (std::vector<pid_t> pending{pid}; !pending.empty();) {
    const pid_t next = pending.back();
    pending.pop_back();
    ticks += ReadStat(next).cpuTicks;
    pending.insert(pending.end(), children[next].begin(), children[next].end());
  }
  return ticks;
}

}  // namespace support
