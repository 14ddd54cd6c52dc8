// The size of a transform set: the program's arrays, the .ifs files it
// reads and the posters it makes all hold 1 to kMaxMaps maps.
#pragma once

inline constexpr int kMaxMaps = 5;
