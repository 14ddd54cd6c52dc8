// Where a saved picture goes and what it is called: the folder chosen from
// the user's settings, a name from the time that never replaces a file.
// Plain functions of their inputs, so the choice can be tested as a table.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/expected.h"

namespace picture {

// XDG_PICTURES_DIR from the contents of a user-dirs.dirs file, with a
// leading $HOME expanded, quotes removed and backslash escapes undone;
// nothing when it is not set, or set to the home folder itself (which the
// file's convention uses to switch the folder off).
std::optional<std::string> PicturesDirFromUserDirs(std::string_view contents, const std::string& home);

// The user-dirs.dirs file: ${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs
// (a relative XDG_CONFIG_HOME does not count). Empty without either.
std::string UserDirsPath(const char* xdgConfigHome, const char* home);

struct SaveFolderSettings {
  std::string saveDir;                  // --save-dir, or empty
  std::optional<std::string> userDirs;  // contents of user-dirs.dirs, if it could be read
  std::string home;                     // $HOME, or empty
};

// The folder for saved pictures: --save-dir if given (whether it exists or
// not: the user asked for it), else the XDG pictures folder, else
// ~/Pictures, each only if `isFolder` finds it, else the current folder.
std::string ChooseSaveFolder(const SaveFolderSettings& settings,
                             const std::function<bool(const std::string&)>& isFolder);

// ifsdraw-YYYYMMDD-HHMMSS.png, and for attempt n > 1 ifsdraw-...-n.png.
std::string PictureFileName(const std::tm& localTime, int attempt);

// Writes `bytes` into `folder` under the first name for `localTime` that
// no file has yet; never replaces a file. Where it went, or why not.
console::Expected<std::string> SaveNewPicture(const std::string& folder, const std::tm& localTime,
                                              std::span<const uint8_t> bytes);
// The same for a file named as a picture is but ending in `extension`
// (".ifs" for a file of sets).
console::Expected<std::string> SaveNewFile(const std::string& folder, const std::tm& localTime,
                                           std::span<const uint8_t> bytes, std::string_view extension);

// The folder ChooseSaveFolder picks now from `saveDir`, the environment and
// the user's folders.
std::string SaveFolderNow(const std::string& saveDir);

// Saves `bytes` now into the folder that ChooseSaveFolder picks from
// `saveDir`, the environment and the user's folders.
console::Expected<std::string> SavePictureNow(const std::string& saveDir, std::span<const uint8_t> bytes);
// The same for a file ending in `extension`.
console::Expected<std::string> SaveFileNow(const std::string& saveDir, std::span<const uint8_t> bytes,
                                           std::string_view extension);

}  // namespace picture
