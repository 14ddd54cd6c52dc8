// The page's poster worker: one part of a poster, drawn by the same engine
// as the native poster (poster/parts.h). The worker's script
// (poster_worker.js) calls these functions; it is the only caller, and
// keeps every pointer it is given within the sizes it was told.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "picture/png_text.h"
#include "poster/parts.h"
#include "poster/poster_file.h"

namespace {

struct Job {
  poster::Input input;
  poster::Plan plan;
  std::unique_ptr<poster::PosterPart> part;
  std::vector<picture::TextChunk> chunks;
  std::vector<uint32_t> reached;   // the blocks this part sends
  std::vector<uint32_t> counters;  // their counters, one block after another
  std::vector<uint8_t> png;
  std::string text;  // the last error or warning
  // The plan's figures and a refusal's, as the script reads them.
  double figures[8] = {};
};
Job job;

}  // namespace

// The script's own figures: points drawn, for the page's progress.
EM_JS(void, poster_drew, (double points), { ifsdrawPosterDrew(points); });

extern "C" {

EMSCRIPTEN_KEEPALIVE void* poster_alloc(double bytes) { return std::malloc(static_cast<size_t>(bytes)); }
EMSCRIPTEN_KEEPALIVE void poster_free(void* p) { std::free(p); }
EMSCRIPTEN_KEEPALIVE const char* poster_text() { return job.text.c_str(); }
EMSCRIPTEN_KEEPALIVE double* poster_figures() { return job.figures; }

// Plans the poster of `mapCount` maps (seven numbers each: a b p c d q and
// the colour), their weights (none: chosen evenly), the view (left, right,
// bottom, top) and the settings, with one histogram for each of `parts`
// parts in `capBytes`, and at most `instanceCap` in any one worker. 0: planned
// (figures: width, height, points, parts, memory); 1: refused (text says
// why); 2: refused for memory (figures: needed, cap, the largest width and
// height that fit, the width and height asked for).
EMSCRIPTEN_KEEPALIVE int poster_plan(const float* maps, int mapCount, const float* weights, int weightCount,
                                     const double* view, int width, int height, double points, int style,
                                     int transparent, int fitAttractor, int parts, double capBytes,
                                     double instanceCap) {
  job = Job{};
  poster::Input& input = job.input;
  for (int m = 0; m < mapCount; ++m) {
    const float* v = maps + 7 * m;
    input.maps.push_back({v[0], v[1], v[2], v[3], v[4], v[5], static_cast<int>(v[6])});
  }
  input.weights.assign(weights, weights + weightCount);
  input.view = {view[0], view[1], view[2], view[3]};
  poster::Settings& s = input.settings;
  s.width = width, s.height = height, s.points = static_cast<int64_t>(points);
  s.style = style == 1 ? poster::Style::kScreen : poster::Style::kDensity;
  s.transparent = transparent != 0, s.fitAttractor = fitAttractor != 0;
  s.threads = parts, s.memoryCap = static_cast<uint64_t>(capBytes);
  std::optional<poster::MemoryShortfall> shortfall;
  const auto plan = poster::PlanParts(input, static_cast<uint64_t>(instanceCap), &job.text, &shortfall);
  if (!plan) {
    if (!shortfall) return 1;
    job.figures[0] = static_cast<double>(shortfall->needed), job.figures[1] = static_cast<double>(shortfall->cap);
    job.figures[2] = shortfall->largestWidth, job.figures[3] = shortfall->largestHeight;
    job.figures[4] = shortfall->width, job.figures[5] = shortfall->height;
    return 2;
  }
  job.plan = *plan;
  job.figures[0] = plan->width, job.figures[1] = plan->height, job.figures[2] = static_cast<double>(plan->points);
  job.figures[3] = plan->threads, job.figures[4] = static_cast<double>(plan->memoryBytes);
  return 0;
}

// Draws part `part` of `parts` of the planned poster. 0: drawn; 1: a point
// overflowed; 2: no memory for its histogram.
EMSCRIPTEN_KEEPALIVE int poster_draw(int part, int parts) {
  job.part = std::make_unique<poster::PosterPart>(job.input, job.plan);
  if (!job.part->Allocated()) {
    job.part.reset();
    return 2;
  }
  const auto [first, end] = poster::GroupsOfPart(part, parts);
  int64_t since = 0;
  const bool finite = job.part->Draw(first, end, [&since](int64_t points) {
    since += points;
    if (since >= (int64_t{1} << 22)) poster_drew(static_cast<double>(since)), since = 0;
  });
  if (since > 0) poster_drew(static_cast<double>(since));
  return finite ? 0 : 1;
}

// This part's counts to send to the part that adds them up: the number of
// blocks reached; then poster_sent_blocks() and poster_sent_counters(),
// poster_sent_length() of them.
EMSCRIPTEN_KEEPALIVE int poster_send() {
  job.reached = job.part->ReachedBlocks();
  job.counters.clear();
  for (const uint32_t block : job.reached)
    job.counters.insert(job.counters.end(), job.part->BlockData(block),
                        job.part->BlockData(block) + job.part->BlockLength(block));
  job.part.reset();  // its counts are copied: the histogram goes
  return static_cast<int>(job.reached.size());
}
EMSCRIPTEN_KEEPALIVE const uint32_t* poster_sent_blocks() { return job.reached.data(); }
EMSCRIPTEN_KEEPALIVE const uint32_t* poster_sent_counters() { return job.counters.data(); }
EMSCRIPTEN_KEEPALIVE double poster_sent_length() { return static_cast<double>(job.counters.size()); }

// Adds another part's counts, `blockCount` blocks and their counters, which
// the script copied to where poster_alloc put them, to this part's, and
// frees them. 0 when the counters are not as long as the blocks need.
EMSCRIPTEN_KEEPALIVE int poster_add(uint32_t* blocks, int blockCount, uint32_t* counters, double length) {
  const std::vector<uint32_t> list(blocks, blocks + blockCount);
  uint64_t needed = 0;
  bool valid = true;
  for (const uint32_t block : list) {
    if (block >= job.part->Blocks())
      valid = false;
    else
      needed += job.part->BlockLength(block);
  }
  if (valid && needed == static_cast<uint64_t>(length)) job.part->Add(list, counters);
  std::free(blocks);
  std::free(counters);
  return valid && needed == static_cast<uint64_t>(length) ? 1 : 0;
}

// A text chunk for the poster's file, its keyword and text copied where
// poster_alloc put them (and freed here).
EMSCRIPTEN_KEEPALIVE void poster_chunk(char* keyword, int keywordSize, char* text, int textSize) {
  job.chunks.push_back(
      {std::string(keyword, static_cast<size_t>(keywordSize)), std::string(text, static_cast<size_t>(textSize))});
  std::free(keyword);
  std::free(text);
}

// The picture of every part's counts, as a PNG with the chunks given: its
// size (poster_png() the bytes), or 0 when refused (text says why). A
// warning, if any, is in text.
EMSCRIPTEN_KEEPALIVE double poster_finish(int overflowed) {
  const poster::Outcome outcome = job.part->Finish(overflowed != 0);
  job.part.reset();
  if (outcome.status != poster::Outcome::Status::kDone) {
    job.text = outcome.error;
    return 0;
  }
  job.png = poster::EncodePng(outcome.picture, job.chunks);
  job.text = outcome.warning;
  if (job.png.empty()) job.text = "the picture could not be encoded";
  return static_cast<double>(job.png.size());
}
EMSCRIPTEN_KEEPALIVE const uint8_t* poster_png() { return job.png.data(); }

}  // extern "C"

int main() { return 0; }
