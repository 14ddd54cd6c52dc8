// What the renderer's variables in G (the point, the image point, the
// current map, R and CO) can hold at an event check of the drawing. A moment
// puts them back there, and the renderer indexes the transform set and its
// own tables with R: values it could not have made are refused first.
#pragma once

#include <cstdint>
#include <optional>

#include "console/expected.h"
#include "program/globals.h"

// What is wrong with the renderer's variables in `g` at the event check
// `checksIntoDrawing` checks after the drawing state began (0 for its
// first), with the transform set of `g`; nothing when nothing is.
std::optional<console::Reason> RendererValuesProblem(const Globals& g, int64_t checksIntoDrawing);
