// Dumps of the screen model as the viewer sees it (in the screen's language):
// the text grid as UTF-8 lines, the colour of
// every cell, and the composed picture as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"
#include "picture/png_text.h"

namespace picture {

// 24 lines: each row's characters, a full-width character once, blank cells
// as spaces, trailing spaces removed.
std::string TextDump(const console::Screen& screen);

// 24 lines of 80 characters: each cell's colour as one hexadecimal digit,
// '.' where the cell holds nothing or a half-width space.
std::string ColourDump(const console::Screen& screen);

// The composed screen (without the input cursor) in the palette's colours,
// as a PNG file's bytes carrying `chunks`.
std::vector<uint8_t> EncodePng(const console::Screen& screen, const std::vector<TextChunk>& chunks);

// The same, written to `path`.
bool WritePng(const console::Screen& screen, const std::string& path, const std::vector<TextChunk>& chunks = {});

}  // namespace picture
