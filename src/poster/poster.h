// Posters: a transform set drawn at print size by many independent chains
// of points on every core. The engine knows nothing of the program's state
// or its console (of the program it takes only the size of a transform
// set): it takes the maps, their colours, a view of the plane and the
// poster's settings, and gives back the picture's pixels.
//
// The same input gives the same pixels whatever the number of threads: each
// chain is seeded from its index, every chain draws the same number of
// points, and the histogram holds whole counts, whose sum does not depend on
// the order in which the threads add them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "program/transform_set.h"

namespace poster {

inline constexpr int kMinSide = 64;
inline constexpr int kMaxSide = 16384;
inline constexpr int kDefaultWidth = 3840;
// A histogram's counter holds any number of points up to this, even were
// they all to fall into one cell.
inline constexpr int64_t kMaxPoints = 4'000'000'000;
// Chains of points; a fixed number, so that the split of the work never
// depends on the machine.
inline constexpr int kChains = 256;
// Points each chain computes and drops before it draws, so that no start
// point and none of its way onto the attractor shows.
inline constexpr int kWarmUpPoints = 1024;

enum class Style { kDensity, kScreen };

// One affine map: x' = a·x + b·y + p, y' = c·x + d·y + q, and the palette
// colour of its points.
struct Map {
  float a, b, p, c, d, q;
  int colour;
};

// A rectangle of the plane: x grows to the right, y upwards.
struct View {
  double left, right, bottom, top;
};

struct Settings {
  int width = kDefaultWidth;  // 0: from the height and the view's shape
  int height = 0;             // 0: from the width and the view's shape
  int64_t points = 0;         // 0: DefaultPoints()
  Style style = Style::kDensity;
  bool transparent = false;
  bool fitAttractor = false;  // the whole attractor instead of the view
  int threads = 0;            // 0: every core
  uint64_t memoryCap = 0;     // bytes; 0: DefaultMemoryCap()
};

struct Input {
  std::vector<Map> maps;  // one to kMaxMaps
  // Each map's share of the points, as many as maps; empty: the maps are
  // chosen as the screen's random digits choose them.
  std::vector<float> weights;
  View view;
  Settings settings;
  const std::atomic<bool>* cancel = nullptr;  // set by another thread to stop
  // Called now and then, from the calling thread or a worker, with the
  // share of the points drawn so far (0 to 1).
  std::function<void(double)> progress;
};

// What a poster will be, worked out before anything is drawn.
struct Plan {
  int width = 0, height = 0;
  View view{};               // the plane the picture shows, its shape the picture's
  int supersample = 1;       // histogram cells per pixel along each side
  int64_t points = 0;        // points drawn, a multiple of kChains
  int threads = 1;           // threads that draw, each with a histogram of its own
  uint64_t memoryBytes = 0;  // the most the poster holds at once
};

struct Picture {
  int width = 0, height = 0;
  int channels = 3;             // RGB, or RGBA when transparent
  std::vector<uint8_t> pixels;  // rows top to bottom
  int64_t pointsDrawn = 0;
  int64_t pointsInside = 0;  // those that fell inside the view
};

struct Outcome {
  enum class Status { kDone, kCancelled, kRefused } status = Status::kRefused;
  std::string error;    // why it was refused
  std::string warning;  // e.g. that no point fell inside the view
  Plan plan;
  Picture picture;
};

// Points drawn by default for a poster of `pixels` pixels (at most
// kMaxPoints).
int64_t DefaultPoints(int64_t pixels);

// Half the machine's memory, or 4 GiB where it cannot be told.
uint64_t DefaultMemoryCap();

// The plan for `input`, or nothing with `error` saying why the poster
// cannot be made (a size out of range, a set that runs away, memory over
// the cap).
std::optional<Plan> MakePlan(const Input& input, std::string* error);

// Draws the poster. Refuses what MakePlan refuses, and a set whose points
// overflow while drawing.
Outcome Render(const Input& input);

}  // namespace poster
