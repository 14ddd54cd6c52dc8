// A poster as a file: its settings as text (for the picture's own text
// chunk and for the command line), and its PNG, written whole or not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/expected.h"
#include "picture/png_text.h"
#include "poster/poster.h"

namespace poster {

// The text chunk that tells a poster's settings.
inline constexpr std::string_view kSettingsKeyword = "ifsdraw-poster";

// "size=3840x2922 points=719257600 style=density background=black
// view=frame": what makes the same poster again.
std::string SettingsText(const Settings& settings, const Plan& plan);

// Settings from a text SettingsText wrote (or a user typed), over `base`;
// nothing with `error` set when a word does not parse.
std::optional<Settings> ParseSettingsText(std::string_view text, const Settings& base, std::string* error);

// The values of the command line's options, each nothing when it does not
// parse: "3840" or "3840x2400" (a side 0 is worked out from the other);
// a whole number of points from 1 to kMaxPoints; "density" or "screen".
std::optional<std::pair<int, int>> ParseSize(std::string_view text);
std::optional<int64_t> ParsePoints(std::string_view text);
std::optional<Style> ParseStyle(std::string_view text);

// The picture as PNG bytes with `chunks` after its header.
std::vector<uint8_t> EncodePng(const Picture& picture, const std::vector<picture::TextChunk>& chunks);

// Writes `bytes` to a temporary file beside `path` (`path.part-PID`) and
// then renames it to `path`, so that `path` never holds half a file. The
// reason, if it fails, naming `path` or its folder. Unless `replace`, a file
// already at `path` stays and `exists` is set. Only open, write and rename
// are used: folders on FAT and exFAT (USB sticks, SD cards) have no link().
std::optional<std::string> WriteWhole(const std::string& path, std::span<const uint8_t> bytes, bool replace = true,
                                      bool* exists = nullptr);

// Writes `bytes` whole into `folder` under the first name of `nameFor(1)`,
// `nameFor(2)`, ... that no file has yet, never replacing one. The path, or
// the reason it could not be written.
console::Expected<std::string> WriteUnderNewName(const std::string& folder,
                                                 const std::function<std::string(int)>& nameFor,
                                                 std::span<const uint8_t> bytes);

// Removes the temporary files (`NAME.part-PID`) that runs killed before
// their rename left in `folder`: those of a NAME that `mine` accepts whose
// process is gone. A running poster's file is left alone.
void RemoveLeftoverParts(const std::string& folder, const std::function<bool(std::string_view name)>& mine);

// The folder of a file's path ("." for a bare name).
std::string FolderOf(const std::string& path);

}  // namespace poster
