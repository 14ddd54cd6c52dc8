// ifsdraw: the program in its window.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "app/recipe.h"
#include "app/version.h"
#include "backends/window/window_console.h"
#include "program/states.h"

namespace {

constexpr const char* kUsage =
    "usage: ifsdraw [--scale N] [--fullscreen] [--rate N] [--save-dir DIR] [--stats]\n"
    "       ifsdraw --help | --version\n"
    "Draws fractals of iterated function systems in a window.\n"
    "  --scale N       zoom the 640x432 screen by N (1 to 8, default 2)\n"
    "  --fullscreen    start in full screen; F11 switches at any time\n"
    "  --rate N        plot at most N points a second (default: no limit)\n"
    "  --save-dir DIR  where Ctrl+S saves the picture (default: the XDG\n"
    "                  pictures folder, else ~/Pictures, else the current one)\n"
    "  --stats         print, when the program ends, the frames per second, the\n"
    "                  longest pause between event checks and the points per\n"
    "                  second while it drew\n"
    "Keys: digits, Return, arrows, Backspace; F2 zooms, F3 ends a drawing,\n"
    "F1 goes back to the entry form; Ctrl+S saves the picture as a PNG that\n"
    "ifsdraw-headless --replay draws again; Ctrl+Q or closing the window quits.\n";

// The most points a second that --rate takes: far beyond what any machine
// draws, so the limit never holds the drawing back.
constexpr long long kMostRate = 1'000'000'000'000;

int Usage(const std::string& problem) {
  std::cerr << "ifsdraw: " << problem << "\n" << kUsage;
  return 2;
}

// A whole number from `least` to `most`, or nothing.
std::optional<long long> WholeNumber(const std::string& value, long long least, long long most) {
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(value.c_str(), &end, 10);
  if (value.empty() || *end != '\0' || errno != 0 || number < least || number > most) return std::nullopt;
  return number;
}

void PrintStats(const console::WindowStats& stats, int64_t rate) {
  const double seconds = stats.busySeconds > 0 ? stats.busySeconds : 1;
  if (rate > 0) std::printf("points per second asked for (--rate): %lld\n", static_cast<long long>(rate));
  std::printf("drawing time: %.1f s\n", stats.busySeconds);
  std::printf("frames per second while drawing: %.1f\n", static_cast<double>(stats.busyFrames) / seconds);
  std::printf("longest gap between event pumps while drawing: %.2f ms\n", stats.longestPumpGapMs);
  std::printf("points per second while drawing: %.0f\n", static_cast<double>(stats.points) / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  console::WindowOptions options;
  bool stats = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--version") {
      std::cout << "ifsdraw " << kVersion << "\n";
      return 0;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--stats") {
      stats = true;
    } else if (arg == "--scale" || arg == "--rate" || arg == "--save-dir") {
      if (i + 1 >= argc) return Usage("missing value after " + arg);
      const std::string value = argv[++i];
      if (arg == "--save-dir") {
        if (value.empty()) return Usage("--save-dir takes a folder");
        options.saveDir = value;
      } else if (arg == "--scale") {
        const auto scale = WholeNumber(value, 1, 8);
        if (!scale) return Usage("--scale takes a whole number from 1 to 8");
        options.scale = static_cast<int>(*scale);
      } else {
        const auto rate = WholeNumber(value, 1, kMostRate);
        if (!rate) return Usage("--rate takes a whole number of points a second from 1 to 1000000000000");
        options.rate = *rate;
      }
    } else {
      return Usage("unknown option " + arg);
    }
  }

  try {
    console::WindowConsole window(options, PictureChunks);
    RunProgramOn(window);
    if (stats) PrintStats(window.Stats(), options.rate);
  } catch (const console::NoDisplay& error) {
    std::cerr << "ifsdraw: no display to open a window on (" << error.what()
              << "); ifsdraw-headless runs the program without one\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "ifsdraw: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
