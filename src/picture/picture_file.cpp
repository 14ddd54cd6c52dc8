/*
 * Picks the folder for a saved file and writes the file there under a name taken from the local
 * time that no file has yet. SaveFileNow asks SaveFolderNow for the folder, reads the clock and
 * hands both to SaveNewFile, which tries names from PictureFileName until one opens exclusively.
 * SaveFolderNow reads HOME and XDG_CONFIG_HOME, reads user-dirs.dirs with a 64 KiB cap and passes
 * all of it to ChooseSaveFolder with a stat-based folder test. PicturesDirFromUserDirs,
 * UserDirsPath, ChooseSaveFolder and PictureFileName take everything as arguments; only
 * SaveFolderNow and SaveFileNow read the environment or the clock.
 */
#include "picture/picture_file.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "picture/regular_file.h"

namespace picture {
namespace {

// Leading spaces and tabs go; at the end a carriage return goes too, so a file with CRLF line ends
// still parses.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// A value as the file writes it: "$HOME/Pictures" or "/abs/path", quoted,
// with \" and \\ escaped. Unquoted values are taken as they stand.
std::string Unquote(std::string_view value) {
  // A value shorter than two characters or not quoted at both ends comes back unchanged, such as
  // $HOME/Pictures written bare.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
  value = value.substr(1, value.size() - 2);
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    out += value[i];
  }
  return out;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  // Any failure of stat counts as not a folder.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The user-dirs.dirs file is a few lines; anything much larger is not one.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  // UserDirsPath gives an empty path when neither variable is usable; no read is tried then.
  if (path.empty()) return std::nullopt;
  FileBytes file = ReadRegularFile(path, 64 * 1024);
  // Any fault, a file over the cap or one that is not regular included, counts as no file.
  if (file.fault != FileFault::kNone) return std::nullopt;
  return std::move(file.bytes);
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::optional<std::string> PicturesDirFromUserDirs(std::string_view contents, const std::string& home) {
  std::optional<std::string> found;
  while (!contents.empty()) {
    const size_t end = contents.find('\n');
    const std::string_view line = Trim(contents.substr(0, end));
    // A last line without a newline is taken whole, which empties `contents` and ends the loop.
    contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
    constexpr std::string_view kName = "XDG_PICTURES_DIR";
    // Only a prefix is matched here; the '=' test below then skips a name such as
    // XDG_PICTURES_DIRX, and a commented-out line never matches.
    if (line.substr(0, kName.size()) != kName) continue;
    const std::string_view rest = Trim(line.substr(kName.size()));
    if (rest.empty() || rest.front() != '=') continue;
    std::string value = Unquote(Trim(rest.substr(1)));
    for (std::string_view prefix : {"$HOME", "${HOME}"}) {
      // The prefix counts only when a '/' or the end follows, so "$HOMEX/pics" is left as it is
      // and later dropped as not absolute; with home "/home/a", "$HOME/Pictures" becomes
      // "/home/a/Pictures".
      if (value.compare(0, prefix.size(), prefix) == 0 &&
          (value.size() == prefix.size() || value[prefix.size()] == '/')) {
        // Without a home the setting cannot be expanded, so it is emptied and skipped.
        if (home.empty())
          value.clear();
        else
          value = home + value.substr(prefix.size());
        break;
      }
    }
    if (value.empty() || value.front() != '/') continue;  // only absolute folders mean anything
    found = WithoutTrailingSlash(value);                  // the last setting wins, as in a shell
  }
  // Both sides lose trailing slashes first, so "$HOME/" with home "/home/a" still counts as the
  // home folder and gives nothing.
  if (found && !home.empty() && *found == WithoutTrailingSlash(home)) return std::nullopt;
  return found;
}

std::string UserDirsPath(const char* xdgConfigHome, const char* home) {
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') return std::string(xdgConfigHome) + "/user-dirs.dirs";
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/user-dirs.dirs";
  return "";
}

std::string ChooseSaveFolder(const SaveFolderSettings& settings,
                             const std::function<bool(const std::string&)>& isFolder) {
  if (!settings.saveDir.empty()) return settings.saveDir;
  if (settings.userDirs) {
    const auto pictures = PicturesDirFromUserDirs(*settings.userDirs, settings.home);
    if (pictures && isFolder(*pictures)) return *pictures;
  }
  if (!settings.home.empty()) {
    const std::string pictures = WithoutTrailingSlash(settings.home) + "/Pictures";
    if (isFolder(pictures)) return pictures;
  }
  // The current folder is returned without being checked.
  return ".";
}

std::string PictureFileName(const std::tm& localTime, int attempt) {
  char stamp[32];
  // The stamp is 15 characters for a four-digit year, well inside the buffer.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
  std::string name = std::string("ifsdraw-") + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".png";
}

console::Expected<std::string> SaveNewPicture(const std::string& folder, const std::tm& localTime,
                                              std::span<const uint8_t> bytes) {
  return SaveNewFile(folder, localTime, bytes, ".png");
}

console::Expected<std::string> SaveNewFile(const std::string& folder, const std::tm& localTime,
                                           std::span<const uint8_t> bytes, std::string_view extension) {
  constexpr int kMaxAttempts = 10000;
  // An empty folder gives an empty prefix, so the bare name is opened relative to the current
  // folder.
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    std::string name = PictureFileName(localTime, attempt);
    // The four characters of ".png" are swapped for `extension` of any length, so ".ifs" gives a
    // name ending in "-2.ifs" on attempt 2.
    name.replace(name.size() - 4, 4, extension);  // PictureFileName ends in ".png"
    const std::string path = prefix + name;
    // "x": fails if the file exists, so a file is never replaced, even one
    // that appears between two attempts.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) {
      // An existing name moves on to the next number; any other failure, such as a missing folder
      // or no permission, stops at once with its message.
      if (errno == EEXIST) continue;
      return console::Refusal(console::ReasonCode::kSystem, {std::strerror(errno)});
    }
    // Cleared so that a short write or failed close that sets no errno reports EIO instead of an
    // older error.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Close is checked as well, since buffered bytes may only be written, and fail, there.
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return path;
    const std::string error = std::strerror(errno != 0 ? errno : EIO);
    std::remove(path.c_str());  // no half-written picture is left behind
    return console::Refusal(console::ReasonCode::kSystem, {error});
  }
  // Reached only when all 10000 names for this second already exist.
  return console::Refusal(console::ReasonCode::kSystem, {"every name for this second is taken"});
}

std::string SaveFolderNow(const std::string& saveDir) {
  const char* home = std::getenv("HOME");
  SaveFolderSettings settings;
  settings.saveDir = saveDir;
  // An unset HOME becomes empty, which turns off $HOME expansion and the ~/Pictures fallback.
  settings.home = home != nullptr ? home : "";
  settings.userDirs = ReadSmallFile(UserDirsPath(std::getenv("XDG_CONFIG_HOME"), home));
  return ChooseSaveFolder(settings, IsFolder);
}

console::Expected<std::string> SavePictureNow(const std::string& saveDir, std::span<const uint8_t> bytes) {
  return SaveFileNow(saveDir, bytes, ".png");
}

console::Expected<std::string> SaveFileNow(const std::string& saveDir, std::span<const uint8_t> bytes,
                                           std::string_view extension) {
  const std::string folder = SaveFolderNow(saveDir);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  auto saved = SaveNewFile(folder, local, bytes, extension);
  // The chosen folder leads the message, so the user sees where the save was tried.
  if (!saved) return console::Refusal(console::ReasonCode::kSystem, {folder + ": " + console::English(saved.reason())});
  return saved;
}

}  // namespace picture
