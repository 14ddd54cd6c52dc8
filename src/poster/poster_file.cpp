#include "poster/poster_file.h"

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The writer's functions; its implementation is compiled with the screen's
// pictures.
#include <stb/stb_image_write.h>

namespace poster {
namespace {

std::optional<int64_t> WholeNumber(std::string_view text, int64_t least, int64_t most) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < least || value > most) return std::nullopt;
  return value;
}

}  // namespace

std::string SettingsText(const Settings& settings, const Plan& plan) {
  return "size=" + std::to_string(plan.width) + "x" + std::to_string(plan.height) +
         " points=" + std::to_string(plan.points) +
         " style=" + (settings.style == Style::kScreen ? "screen" : "density") +
         " background=" + (settings.transparent ? "transparent" : "black") +
         " view=" + (settings.fitAttractor ? "attractor" : "frame");
}

std::optional<Settings> ParseSettingsText(std::string_view text, const Settings& base, std::string* error) {
  Settings settings = base;
  const auto fail = [&](std::string_view word) {
    if (error != nullptr) *error = "the poster setting \"" + std::string(word) + "\" does not parse";
    return std::nullopt;
  };
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find_first_of(" \n", at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    const size_t equals = word.find('=');
    if (equals == std::string_view::npos) return fail(word);
    const std::string_view name = word.substr(0, equals), value = word.substr(equals + 1);
    if (name == "size") {
      const auto size = ParseSize(value);
      if (!size) return fail(word);
      settings.width = size->first, settings.height = size->second;
    } else if (name == "points") {
      const auto points = ParsePoints(value);
      if (!points) return fail(word);
      settings.points = *points;
    } else if (name == "style") {
      const auto style = ParseStyle(value);
      if (!style) return fail(word);
      settings.style = *style;
    } else if (name == "background" && (value == "black" || value == "transparent")) {
      settings.transparent = value == "transparent";
    } else if (name == "view" && (value == "frame" || value == "attractor")) {
      settings.fitAttractor = value == "attractor";
    } else {
      return fail(word);
    }
  }
  return settings;
}

std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
  const size_t x = text.find('x');
  // Sides are checked against the poster's range when it is planned; here
  // only that they are numbers a poster could be asked for.
  constexpr int64_t kLargest = 1'000'000;
  if (x == std::string_view::npos) {
    const auto width = WholeNumber(text, 1, kLargest);
    if (!width) return std::nullopt;
    return std::pair{static_cast<int>(*width), 0};
  }
  const auto width = WholeNumber(text.substr(0, x), 0, kLargest);
  const auto height = WholeNumber(text.substr(x + 1), 0, kLargest);
  if (!width || !height || (*width == 0 && *height == 0)) return std::nullopt;
  return std::pair{static_cast<int>(*width), static_cast<int>(*height)};
}

std::optional<int64_t> ParsePoints(std::string_view text) { return WholeNumber(text, 1, kMaxPoints); }

std::optional<Style> ParseStyle(std::string_view text) {
  if (text == "density") return Style::kDensity;
  if (text == "screen") return Style::kScreen;
  return std::nullopt;
}

std::vector<uint8_t> EncodePng(const Picture& picture, const std::vector<console::TextChunk>& chunks) {
  std::vector<uint8_t> png;
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (stbi_write_png_to_func(append, &png, picture.width, picture.height, picture.channels, picture.pixels.data(),
                             picture.width * picture.channels) == 0)
    return {};
  return console::AddTextChunks(png, chunks);
}

std::optional<std::string> WriteWhole(const std::string& path, std::span<const uint8_t> bytes, bool replace,
                                      bool* exists) {
  const std::string temporary = path + ".part-" + std::to_string(getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return temporary + ": " + std::strerror(errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int writeError = errno;
  if (std::fclose(file) != 0 || !written) {
    std::remove(temporary.c_str());
    return path + ": " + std::strerror(written ? errno : writeError);
  }
  if (!replace) {
    // A second name for the file fails where the name is taken.
    const bool linked = link(temporary.c_str(), path.c_str()) == 0;
    const int linkError = errno;
    std::remove(temporary.c_str());
    if (linked) return std::nullopt;
    if (exists != nullptr) *exists = linkError == EEXIST;
    return path + ": " + std::strerror(linkError);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    std::remove(temporary.c_str());
    return path + ": " + std::strerror(renameError);
  }
  return std::nullopt;
}

}  // namespace poster
