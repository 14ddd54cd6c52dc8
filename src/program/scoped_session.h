// Keeps the running program's globals, console and opened file across a run made
// beside it (the check of a picture before it is opened): they are put
// back however that run ends, also by an exception.
#pragma once

#include "program/globals.h"
#include "program/opened_file.h"

class ScopedSession {
 public:
  ScopedSession() : globals_(G), console_(con), opened_(Opened()) {}
  ~ScopedSession() {
    G = globals_;
    con = console_;
    OpenOn(opened_);
  }
  ScopedSession(const ScopedSession&) = delete;
  ScopedSession& operator=(const ScopedSession&) = delete;

 private:
  const Globals globals_;
  console::Console* const console_;
  const OpenedFile opened_;  // the file the running program was opened on
};
