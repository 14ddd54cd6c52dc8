// Keeps the running program's globals and console across a run made
// beside it (the check of a picture before it is opened): they are put
// back however that run ends, also by an exception.
#pragma once

#include "program/globals.h"

class ScopedSession {
 public:
  ScopedSession() : globals_(G), console_(con) {}
  ~ScopedSession() {
    G = globals_;
    con = console_;
  }
  ScopedSession(const ScopedSession&) = delete;
  ScopedSession& operator=(const ScopedSession&) = delete;

 private:
  const Globals globals_;
  console::Console* const console_;
};
