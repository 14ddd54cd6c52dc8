// Going back to the moment that a picture or a link carries, on the
// headless console: what ifsdraw-headless --replay does with a picture that
// carries a moment, and with a link.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/moment.h"
#include "backends/headless/headless_console.h"
#include "picture/png_text.h"

bool IsLink(std::string_view source);
// `source` is a link (the whole address, its fragment or the link alone)
// rather than a file name.

// A picture's keys and its moment, each read once; no moment when it
// carries keys only (a picture of an earlier version).
struct PictureRead {
  std::vector<console::ScriptItem> script;
  std::optional<picture::Moment> moment;
  std::vector<picture::TextChunk> chunks;
};

console::Expected<PictureRead> ReadPicture(std::span<const uint8_t> png);
// Why not, when the file, its keys or its moment are refused.

console::Expected<std::unique_ptr<backends::HeadlessConsole>> RunToMoment(
    const picture::Moment& moment, Return how, int64_t finalPoints, std::function<void(double done)> progress = {});
// Runs a fresh program to `moment` (see Return), then `finalPoints` more
// points, through the ways back to it cheapest first (ways_back.h);
// nothing, and why, when every way parts from the recording or the ways
// would take long.
// `progress`, if given, is called with how far the run has come, 0 to 1,
// now and then on the way.
