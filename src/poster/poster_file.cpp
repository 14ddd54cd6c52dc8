#include "poster/poster_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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

// What marks a temporary file: NAME.part-PID.
constexpr std::string_view kPartMark = ".part-";

// Why `path` could not be written: a missing folder by its own name.
std::string Reason(const std::string& path, int error) {
  if (error == ENOENT || error == ENOTDIR) return FolderOf(path) + ": no such folder";
  return path + ": " + std::strerror(error);
}

// Writes `bytes` to the file at `path`: 0, or the errno of what failed
// (a regular file is then removed).
int WriteFile(const std::string& path, std::span<const uint8_t> bytes, bool removeOnFailure = true) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return errno;
  errno = 0;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  int error = errno;
  if (std::fclose(file) != 0 && written) written = false, error = errno;
  if (written) return 0;
  if (removeOnFailure) std::remove(path.c_str());
  return error != 0 ? error : EIO;
}

// A process of that id runs (one we may not signal runs too).
bool ProcessAlive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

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

std::vector<uint8_t> EncodePng(const Picture& picture, const std::vector<picture::TextChunk>& chunks) {
  std::vector<uint8_t> png;
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (stbi_write_png_to_func(append, &png, picture.width, picture.height, picture.channels, picture.pixels.data(),
                             picture.width * picture.channels) == 0)
    return {};
  return picture::AddTextChunks(png, chunks);
}

std::optional<std::string> WriteWhole(const std::string& path, std::span<const uint8_t> bytes, bool replace,
                                      bool* exists) {
  if (exists != nullptr) *exists = false;
  // A device or a pipe (/dev/stdout) is written as it is: neither can be
  // half a picture, and a file renamed over it would replace it.
  struct stat status {};
  if (replace && stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
    if (const int error = WriteFile(path, bytes, false)) return path + ": " + std::strerror(error);
    return std::nullopt;
  }
  const std::string temporary = path + std::string(kPartMark) + std::to_string(getpid());
  if (const int error = WriteFile(temporary, bytes)) return Reason(path, error);
  if (!replace) {
    // The name is taken by opening it with O_EXCL, which fails where a file
    // has it, atomically and on every filesystem; the rename then replaces
    // only this empty placeholder of ours. (link() would refuse to replace
    // too, but FAT and exFAT have none.) It is taken after the bytes are
    // written, so that only a run killed between the two calls leaves an
    // empty file under the name.
    const int placeholder = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (placeholder < 0) {
      const int error = errno;
      std::remove(temporary.c_str());
      if (exists != nullptr) *exists = error == EEXIST;
      return Reason(path, error);
    }
    close(placeholder);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    std::remove(temporary.c_str());
    if (!replace) std::remove(path.c_str());  // the placeholder
    return Reason(path, error);
  }
  return std::nullopt;
}

console::Expected<std::string> WriteUnderNewName(const std::string& folder,
                                                 const std::function<std::string(int)>& nameFor,
                                                 std::span<const uint8_t> bytes) {
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    const std::string path = prefix + nameFor(attempt);
    bool exists = false;
    const auto failed = WriteWhole(path, bytes, false, &exists);
    if (!failed) return path;
    if (!exists) return console::Refusal(console::ReasonCode::kSystem, {*failed});
  }
  return console::Refusal(console::ReasonCode::kSystem, {folder + ": every name for this file is taken"});
}

void RemoveLeftoverParts(const std::string& folder, const std::function<bool(std::string_view name)>& mine) {
  namespace fs = std::filesystem;
  std::error_code failure;
  for (auto entry = fs::directory_iterator(folder.empty() ? "." : folder, failure);
       !failure && entry != fs::directory_iterator(); entry.increment(failure)) {
    const std::string name = entry->path().filename().string();
    const size_t mark = name.rfind(kPartMark);
    if (mark == std::string::npos || mark == 0) continue;
    const std::string_view digits = std::string_view(name).substr(mark + kPartMark.size());
    const auto pid = WholeNumber(digits, 1, 4'194'304);  // the kernel's largest pid
    if (!pid || !mine(std::string_view(name).substr(0, mark)) || ProcessAlive(static_cast<pid_t>(*pid))) continue;
    std::error_code ignored;
    if (entry->is_regular_file(ignored)) fs::remove(entry->path(), ignored);
  }
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace poster
