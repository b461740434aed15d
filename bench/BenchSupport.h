// Shared by the benchmark programs: peak memory of this process.
#pragma once

#include <fstream>
#include <string>

// The peak resident size in KB since the start or the last ResetPeakMemory.
inline long PeakMemoryKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Starts a new peak measurement (the kernel resets the high-water mark).
inline void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
