// What the tests of the import in the program share: finding a class on the slate and running a
// command for its output.
#pragma once

#include <cstdio>
#include <string>

#include "app/slate/TSlate.h"
#include "model/classmodel/CClass.h"

namespace import_test {

// The class of that name on the slate, or null.
inline CClass* FindShown(TSlate& slate, const std::string& name) {
  if (slate.GetIcons())
    for (Icon* icon : *slate.GetIcons())
      if (auto* c = dynamic_cast<CClass*>(icon); c && c->GetNameText() == name) return c;
  return nullptr;
}

// Runs command through the shell; output gets what it wrote (error output included). Answers the
// exit status as pclose gives it (-1: not run).
inline int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  return ::pclose(pipe);
}

}  // namespace import_test
