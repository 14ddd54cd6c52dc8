// The installed program as a user's system sees it: the tree installed in a
// scratch prefix and the Debian package, both made by the test fixtures
// (install_tree_setup, install_package_setup) before these tests run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/version.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

// Both directories sit under IFSDRAW_INSTALL_CHECK; the install_tree_setup and
// install_package_setup fixtures fill them before any test here runs.
const fs::path kPrefix = fs::path(IFSDRAW_INSTALL_CHECK) / "tree";
const fs::path kPackageDir = fs::path(IFSDRAW_INSTALL_CHECK) / "package";
// The order matters: the icon test takes the coverage of the first size it reads as the reference
// for all the others, so the largest size must come first.
const int kIconSizes[] = {256, 128, 64, 48, 32, 16};  // the full size first
const char* const kManPages[] = {"ifsdraw", "ifsdraw-headless"};

// The status stays -1 when popen fails or the command does not exit normally, such as when a
// signal kills it.
struct Result {
  int status = -1;
  std::string output;  // standard output; commands add 2>&1 where stderr matters
};

// Runs the command through the shell and reads all of its standard output in 4096-byte chunks
// until end of file. pclose then waits for the command, and only a normal exit yields its exit
// code.
Result RunCommand(const std::string& command) {
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Single quotes keep a path that holds spaces as one word for the shell.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The options a --help text names: each "--" followed by a lower-case word
// and its hyphens.
std::set<std::string> OptionsIn(const std::string& help) {
  std::set<std::string> options;
  // With "--points N --png", the first match is at 0, the scan takes "points" and "--points" is
  // inserted. The next search resumes after that word and finds "--png". A bare "--" adds nothing.
  for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
    size_t end = at + 2;
    while (end < help.size() && (std::islower(static_cast<unsigned char>(help[end])) || help[end] == '-')) ++end;
    if (end > at + 2) options.insert(help.substr(at, end - at));
    // Setting at to end - 2 makes the next find(at + 2) start just past the word, so its
    // characters are not scanned again.
    at = end - 2;
  }
  return options;
}

// Every file a system gets, relative to the prefix.
std::set<std::string> ExpectedFiles() {
  // The tree and the package are compared with this set for equality, so an extra installed file
  // fails the test just as a missing one does.
  std::set<std::string> files = {"bin/ifsdraw", "bin/ifsdraw-headless", "share/applications/ifsdraw.desktop",
                                 "share/ifsdraw/ifsdraw-sets.ifs"};
  for (int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    files.insert("share/icons/hicolor/" + name + "/apps/ifsdraw.png");
  }
  for (const char* page : kManPages) files.insert("share/man/man1/" + std::string(page) + ".1.gz");
  return files;
}

std::string PackageFile() {
  // The architecture that dpkg prints ends in a newline, which must be stripped before it goes
  // into the file name.
  std::string arch = RunCommand("dpkg --print-architecture").output;
  while (!arch.empty() && arch.back() == '\n') arch.pop_back();
  return (kPackageDir / ("ifsdraw_" + std::string(kVersion) + "_" + arch + ".deb")).string();
}

class InstallTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(kPrefix)) << kPrefix << " is missing: run the tests through ctest";
  }
};

TEST_F(InstallTree, HoldsExactlyTheProgramsTheirDataAndNothingElse) {
  std::set<std::string> installed;
  // Only files are collected, so directories, even empty ones, never count against the expected
  // set.
  for (const auto& entry : fs::recursive_directory_iterator(kPrefix))
    if (!entry.is_directory()) installed.insert(fs::relative(entry.path(), kPrefix).string());
  EXPECT_EQ(installed, ExpectedFiles());
}

TEST_F(InstallTree, ProgramsRunFromThePrefixAndTellTheirVersion) {
  for (const char* program : {"ifsdraw", "ifsdraw-headless"}) {
    const Result result = RunCommand(Quoted(kPrefix / "bin" / program) + " --version 2>&1");
    EXPECT_EQ(result.status, 0) << program;
    EXPECT_EQ(result.output, std::string(program) + " " + kVersion + "\n");
  }
}

TEST_F(InstallTree, DesktopEntryValidatesAndNamesWhatIsInstalled) {
  const fs::path entry = kPrefix / "share/applications/ifsdraw.desktop";
  // Standard error is merged into the output, and the output must be empty, so a warning fails the
  // test even when the exit status is 0.
  const Result validation = RunCommand("desktop-file-validate " + Quoted(entry) + " 2>&1");
  EXPECT_EQ(validation.status, 0);
  EXPECT_EQ(validation.output, "");

  std::ifstream in(entry);
  std::string line, exec, icon, categories;
  while (std::getline(in, line)) {
    // rfind(..., 0) == 0 tests whether the line starts with the key. If a key appears more than
    // once, the last line wins.
    if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
    if (line.rfind("Icon=", 0) == 0) icon = line.substr(5);
    if (line.rfind("Categories=", 0) == 0) categories = line.substr(11);
  }
  EXPECT_TRUE(fs::exists(kPrefix / "bin" / exec)) << exec;
  EXPECT_TRUE(fs::exists(kPrefix / "share/icons/hicolor/256x256/apps" / (icon + ".png"))) << icon;
  EXPECT_NE(categories.find("Graphics;"), std::string::npos) << categories;
}

// Every size shows the same drawing: averaged down, the share of the square
// that the points cover stays that of the full-size icon.
TEST_F(InstallTree, IconsArePicturesOfTheirSizeOnATransparentGround) {
  double fullCoverage = -1;
  for (int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const fs::path path = kPrefix / "share/icons/hicolor" / name / "apps/ifsdraw.png";
    int width = 0, height = 0, channels = 0;
    // Four channels are requested, so the buffer is always RGBA. channels still reports what the
    // file itself holds, so the check below needs the PNG to carry its own alpha.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << path << ": " << stbi_failure_reason();
    EXPECT_EQ(width, size) << name;
    EXPECT_EQ(height, size) << name;
    EXPECT_EQ(channels, 4) << name;
    // Byte 3 is the alpha of the top-left pixel.
    EXPECT_EQ(pixels[3], 0) << name << ": the corner should be transparent";
    double alphaSum = 0;
    for (int i = 0; i < width * height; ++i) alphaSum += pixels[i * 4 + 3];
    // This is the mean opacity in the range 0 to 1. For example, if half the pixels are opaque and
    // the rest fully transparent, the coverage is 0.5.
    const double coverage = alphaSum / 255 / (width * height);
    if (fullCoverage < 0) fullCoverage = coverage;
    EXPECT_GT(coverage, 0.05) << name << ": too little is drawn";
    EXPECT_NEAR(coverage, fullCoverage, 0.01) << name;
    stbi_image_free(pixels);
  }
}

TEST_F(InstallTree, ManPagesFormatWithoutWarningsAndNameEveryOption) {
  for (const char* page : kManPages) {
    const fs::path path = kPrefix / "share/man/man1" / (std::string(page) + ".1.gz");
    // The order of redirections sends standard error into the pipe and throws standard output
    // away, so the output holds only man's warnings.
    const Result man = RunCommand("MANWIDTH=80 man --warnings -l " + Quoted(path) + " 2>&1 >/dev/null");
    EXPECT_EQ(man.status, 0) << page;
    EXPECT_EQ(man.output, "") << page;
    const Result groff = RunCommand("zcat " + Quoted(path) + " | groff -ww -man -z 2>&1");
    EXPECT_EQ(groff.status, 0) << page;
    EXPECT_EQ(groff.output, "") << page;

    // Every option that the program's own --help names is described; the
    // page's source is read with its escaped hyphens as plain ones.
    std::string source;
    for (char c : RunCommand("zcat " + Quoted(path)).output) {
      // Dropping a backslash that comes just before '-' turns the page's "\-\-points" into
      // "--points", so options can be found by plain text.
      if (c == '-' && !source.empty() && source.back() == '\\') source.pop_back();
      source += c;
    }
    EXPECT_NE(source.find(std::string("ifsdraw ") + kVersion), std::string::npos) << page;
    const std::string help = RunCommand(Quoted(kPrefix / "bin" / page) + " --help").output;
    for (const std::string& option : OptionsIn(help))
      EXPECT_NE(source.find(option), std::string::npos) << page << " does not describe " << option;
  }
}

class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(PackageFile())) << PackageFile() << " is missing: run the tests through ctest";
  }
};

TEST_F(DebianPackage, ControlFieldsNameTheProgramItsVersionAndTheLibrariesItNeeds) {
  const std::string package = PackageFile();
  // dpkg-deb -f prints the field's value with a trailing newline, which is stripped so it can be
  // compared exactly.
  const auto field = [&](const char* name) {
    std::string value = RunCommand("dpkg-deb -f '" + package + "' " + name).output;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  };
  EXPECT_EQ(field("Package"), "ifsdraw");
  EXPECT_EQ(field("Version"), kVersion);
  EXPECT_EQ(field("Section"), "graphics");
  const std::string depends = field("Depends");
  EXPECT_NE(depends.find("libsdl2"), std::string::npos) << depends;
  EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
}

TEST_F(DebianPackage, HoldsTheInstallTreeUnderUsr) {
  const Result listing = RunCommand("dpkg-deb -c '" + PackageFile() + "'");
  ASSERT_EQ(listing.status, 0);
  std::set<std::string> files;
  std::istringstream lines(listing.output);
  std::string line;
  while (std::getline(lines, line)) {
    // The listing puts the path after the last space. Directory entries end in '/' and are
    // skipped, to match ExpectedFiles, which names only files.
    const std::string path = line.substr(line.rfind(' ') + 1);
    if (path.back() != '/') files.insert(path);
  }
  std::set<std::string> expected;
  for (const std::string& file : ExpectedFiles()) expected.insert("./usr/" + file);
  EXPECT_EQ(files, expected);
}

}  // namespace
