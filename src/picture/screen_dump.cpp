/*
 * Turns a console screen into three dumps: text read cell by cell through Shown, one hex colour
 * digit per cell, and a PNG built from the composed palette indices. WritePng only writes the
 * bytes EncodePng returns, so a failed encoding opens no file.
 */
#include "picture/screen_dump.h"

#include <fstream>
#include <vector>

#include "console/compose.h"
#include "console/palette.h"
#include "console/utf8.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace picture {

std::string TextDump(const console::Screen& screen) {
  std::string out;
  for (int row = 0; row < console::kRows; ++row) {
    std::string line;
    for (int column = 0; column < console::kColumns; ++column) {
      const console::Cell cell = screen.Shown(column, row);
      // A full-width character fills two cells; skipping its right half emits the character once.
      if (cell.half == console::Half::kRight) continue;
      if (cell.ch == 0) {
        line += ' ';
      } else {
        line += console::EncodeUtf8(cell.ch);
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Every row still ends in a newline, so the dump has kRows lines even when rows are blank.
    out += line + "\n";
  }
  return out;
}

std::string ColourDump(const console::Screen& screen) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int row = 0; row < console::kRows; ++row) {
    for (int column = 0; column < console::kColumns; ++column) {
      const console::Cell cell = screen.Shown(column, row);
      // Only the low four bits of the colour are shown: a colour of 0x1C prints as 'C'.
      out += (cell.ch == 0 || cell.ch == U' ') ? '.' : kHex[cell.colour & 15];
    }
    out += "\n";
  }
  return out;
}

std::vector<uint8_t> EncodePng(const console::Screen& screen, const std::vector<TextChunk>& chunks) {
  std::vector<uint8_t> indices;
  console::ComposeScreen(screen, false, indices);
  // Each composed pixel is a palette index, expanded here to three bytes in r, g, b order.
  std::vector<uint8_t> rgb(indices.size() * 3);
  for (size_t i = 0; i < indices.size(); ++i) {
    const console::Rgb colour = console::PaletteColour(indices[i]);
    rgb[i * 3] = colour.r;
    rgb[i * 3 + 1] = colour.g;
    rgb[i * 3 + 2] = colour.b;
  }
  std::vector<uint8_t> png;
  // stb hands the encoded PNG over in pieces through this callback; each piece is appended to
  // `png`, passed in as the context.
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  // A zero result from stb means encoding failed; the empty vector then makes WritePng return
  // false.
  if (stbi_write_png_to_func(append, &png, console::kScreenWidth, console::kScreenHeight, 3, rgb.data(),
                             console::kScreenWidth * 3) == 0)
    return {};
  return AddTextChunks(png, chunks);
}

bool WritePng(const console::Screen& screen, const std::string& path, const std::vector<TextChunk>& chunks) {
  const std::vector<uint8_t> png = EncodePng(screen, chunks);
  if (png.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  // Checked after close, so a failure to open, write or flush all report false.
  return !out.fail();
}

}  // namespace picture
