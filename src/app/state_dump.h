// The program's globals (or a copy of them) as NAME=value lines, numbers to 9 significant
// digits, array elements as A(1)=... for maps 1 to 5.
#pragma once

#include <string>

#include "program/globals.h"

std::string StateDump(const Globals& state = G);
