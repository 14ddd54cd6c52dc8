// The box an attractor lies in, found from its maps alone: Fit frames it.
#pragma once

#include <optional>

#include "program/globals.h"

struct Box {
  double left, right, bottom, top;
};

// The box around the attractor of g's maps, as the renderer draws them (a
// map the weights never choose adds nothing); nothing when its points run
// away.
std::optional<Box> AttractorBox(const Globals& g);
