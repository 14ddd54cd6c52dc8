/*
 * Tells links from file names, reads a picture's key script and moment from its PNG text chunks,
 * and re-runs a fresh headless program to a moment. RunToMoment tries the ways back in turn and
 * returns the console of the first one that stays with its recording.
 */
#include "app/replay.h"

#include <vector>

#include "app/headless_run.h"
#include "app/ways_back.h"
#include "picture/png_text.h"
#include "picture/recipe_reader.h"

bool IsLink(std::string_view source) {
  // Full web addresses and bare fragments starting with '#' count as links.
  if (source.starts_with("http://") || source.starts_with("https://") || source.starts_with("#")) return true;
  // "k" and a version number, then a dot: a link's own prefix.
  size_t digits = 1;
  while (digits < source.size() && source[digits] >= '0' && source[digits] <= '9') ++digits;
  // digits starts past the first character and stops at the first non-digit. "k12.abc" stops at
  // '.' with digits 3, so it is a link; "k.x" (digits 1) and "k12" (no dot) are not.
  return source.starts_with("k") && digits > 1 && digits < source.size() && source[digits] == '.';
}

console::Expected<PictureRead> ReadPicture(std::span<const uint8_t> png) {
  // Its chunks and its keys are checked first.
  auto chunks = picture::ReadTextChunks(png);
  if (!chunks) return chunks.reason();
  auto script = picture::RecipeOf(*chunks);
  if (!script) return script.reason();
  const picture::TextChunk* keys = nullptr;
  const picture::TextChunk* moment = nullptr;
  for (const picture::TextChunk& chunk : *chunks) {
    if (chunk.keyword == picture::kKeysKeyword) keys = &chunk;
    if (chunk.keyword == picture::kMomentKeyword) {
      // Two moment chunks are refused outright rather than one of them being picked.
      if (moment != nullptr) return console::Refusal(console::ReasonCode::kTwoMoments);
      moment = &chunk;
    }
  }
  PictureRead read{std::move(*script), std::nullopt, {}};
  if (moment != nullptr) {
    // The moment is decoded from its own text together with the keys chunk's text and the script
    // already parsed.
    auto decoded = ReadMomentText(moment->text, keys->text, &read.script);
    if (!decoded) return decoded.reason();
    read.moment = std::move(*decoded);
  }
  read.chunks = std::move(*chunks);
  return read;
}

console::Expected<std::unique_ptr<backends::HeadlessConsole>> RunToMoment(const picture::Moment& moment, Return how,
                                                                          int64_t finalPoints,
                                                                          std::function<void(double done)> progress) {
  try {
    auto ways = WaysBackTo(moment, how);
    if (!ways) return ways.reason();
    // The ways come from WaysBackTo cheapest first; each one's prelude is moved out as it is
    // tried.
    for (WayBack& way : ways->ways) {
      try {
        console::Prelude prelude = std::move(way.prelude);
        // ShareOf ties the caller's progress callback to this way's part of the work.
        prelude.progress = ShareOf(way, progress);
        return RunHeadless(std::make_unique<backends::HeadlessConsole>(
            std::vector<console::ScriptItem>{}, finalPoints, backends::HeadlessConsole::Refill{}, std::move(prelude)));
      } catch (const console::PreludeMismatch&) {
        // This way parted from the recording (an overflow that came at
        // another step): the next is tried.
      }
    }
    // Reached only when every way threw PreludeMismatch; the reason comes prepared from
    // WaysBackTo.
    return ways->failed;
  } catch (const MomentRefused& refused) {
    // A MomentRefused thrown by WaysBackTo or by a run becomes the returned reason.
    return refused.reason;
  }
}
