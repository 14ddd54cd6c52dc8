// The event check that runs before every step of every state: a pending
// armed function-key command takes over from here.
#pragma once

#include "console/console.h"
#include "program/globals.h"

inline void CheckEvents() { con->CheckEvents(); }
