// Helpers of the tests that read the files the programs write and run the
// headless runner's command line.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The whole file, byte for byte; "" when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

#ifdef IFSDRAW_HEADLESS
// Runs ifsdraw-headless with `arguments` (shell words), its output thrown
// away; returns its exit status, or -1 when it did not exit normally.
inline int RunHeadlessCli(const std::string& arguments) {
  const std::string command = std::string(IFSDRAW_HEADLESS) + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif
