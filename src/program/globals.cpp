/*
 * Defines the one Globals instance, zero-initialised, and the console pointer, unset until a run
 * sets it.
 */
#include "program/globals.h"

Globals G{};
console::Console* con = nullptr;
