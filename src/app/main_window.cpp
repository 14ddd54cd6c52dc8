// ifsdraw: the program in its window.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/ifs_export.h"
#include "app/ifs_open.h"
#include "app/link_source.h"
#include "app/open_moment.h"
#include "app/option_value.h"
#include "app/poster_cli.h"
#include "app/poster_job.h"
#include "app/recipe.h"
#include "app/replay.h"
#include "app/version.h"
#include "app/what_screen_asks.h"
#include "backends/window/window_console.h"
#include "poster/poster_file.h"
#include "program/states.h"

namespace {

constexpr const char* kUsage =
    "usage: ifsdraw [--scale N] [--fullscreen] [--rate N] [--save-dir DIR] [--stats]\n"
    "               [--lang en|ja] [--no-help-layer] [--rerun-keys] [PICTURE.png | LINK | SETS.ifs]\n"
    "       ifsdraw --help | --version\n"
    "Draws fractals of iterated function systems in a window.\n"
    "  PICTURE.png     a picture saved by ifsdraw: the program starts where it\n"
    "                  was taken and goes on from there; so does a LINK (k1...,\n"
    "                  with or without the address before its #). Dropping a\n"
    "                  picture or a link on the window opens it the same way.\n"
    "  SETS.ifs        a .ifs file of transform sets: its sets are offered as\n"
    "                  the demo's are (one set is loaded at once); entries that\n"
    "                  cannot be drawn are named with their line. Dropping one\n"
    "                  on the window opens it the same way.\n"
    "  --scale N       zoom the 640x432 screen by exactly N (1 to 8); by default\n"
    "                  it takes the largest size that fits, twice its own at first\n"
    "  --fullscreen    start in full screen; F11 switches at any time\n"
    "  --rate N        plot at most N points a second (default: no limit)\n"
    "  --lang en|ja    show the program's words and the title's messages in\n"
    "                  English or Japanese (default: the locale's, LC_ALL, then\n"
    "                  LC_MESSAGES, then LANG: Japanese for ja*, else English);\n"
    "                  Ctrl+L switches at any time, keeping the drawing as it is\n"
    "  --no-help-layer start without the help over the coefficient form (the\n"
    "                  name of the value typed, the maps' formula); Ctrl+H\n"
    "                  shows and hides it at any time\n"
    "  --rerun-keys    open the PICTURE or LINK by re-running every step of\n"
    "                  its keys, however long that takes (one refused as too\n"
    "                  long to check; Ctrl+R does the same for a dropped one)\n"
    "  --save-dir DIR  where Ctrl+S saves the picture, Ctrl+E the set and\n"
    "                  Ctrl+P the poster\n"
    "                  (default: the XDG pictures folder, else ~/Pictures,\n"
    "                  else the current one)\n"
    "  --poster-size, --poster-points, --poster-style, --poster-fit,\n"
    "  --poster-transparent, --poster-threads, --poster-memory: the poster of\n"
    "                  Ctrl+P, as ifsdraw-headless --help tells (its threads\n"
    "                  default to all cores but one, which stays with the drawing)\n"
    "  --stats         print, when the program ends, the frames per second, the\n"
    "                  longest pause between event checks and the points per\n"
    "                  second while it drew, and the time from frame to frame\n"
    "                  while the pointer dragged\n"
    "Keys: digits, Return, arrows, Backspace; F2 zooms, F3 ends a drawing,\n"
    "F1 goes back to the entry form; Ctrl+L switches English and Japanese;\n"
    "Ctrl+H shows or hides the help over the form; while drawing, drag the\n"
    "maps (Ctrl+M shows them), the plane or the wheel, click a value to type\n"
    "it, and Ctrl+Z undoes;\n"
    "Ctrl+S saves the picture as a PNG that ifsdraw-headless --replay draws\n"
    "again; Ctrl+E exports the set on screen as a .ifs file beside it;\n"
    "Ctrl+P draws a 3840-wide poster of the drawing in the background\n"
    "(Ctrl+P again cancels it); Ctrl+Q or closing the window quits.\n";

// The most points a second that --rate takes: far beyond what any machine
// draws, so the limit never holds the drawing back.
constexpr long long kMostRate = 1'000'000'000'000;

// A refusal, the source's name first.
console::Reason Named(const std::string& source, const std::string& reason) {
  return console::Refusal(console::ReasonCode::kSystem, {(source.empty() ? "\"\"" : source) + ": " + reason});
}
// The same for a reason of the program's own, which the window words in
// its language.
console::Reason Named(const std::string& source, console::Reason reason) {
  return console::Refusal(console::ReasonCode::kNamedSource, std::move(reason), {source.empty() ? "\"\"" : source});
}

// The language the system's locale asks for, as the C library reads it:
// LC_ALL, then LC_MESSAGES, then LANG, the first one set. Japanese for a
// Japanese locale, English for any other (and for none).
console::Language LocaleLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    return std::string_view(value).starts_with("ja") ? console::Language::kJapanese : console::Language::kEnglish;
  }
  return console::Language::kEnglish;
}

int Usage(const std::string& problem) {
  std::cerr << "ifsdraw: " << console::Escaped(problem) << "\n" << kUsage;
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

// The moment a picture file or a link holds, read, or the reason (the
// source's name first) it is refused. The run that checks it comes later,
// in the window (Checking).
console::Expected<MomentToOpen> Read(const std::string& source) {
  if (source.empty()) return Named(source, "an empty name is neither a picture nor a link");
  // A link is trimmed of the white space around it; a file that exists is
  // the file, even named like a link ("k1.png").
  const std::optional<std::string> link = LinkIn(source);
  const std::string what = link ? *link : IsLink(source) ? "./" + source : source;
  try {
    auto toOpen = ReadToOpen(what);
    if (!toOpen) return Named(source, toOpen.reason());
    return std::move(*toOpen);
  } catch (const std::exception& problem) {
    return Named(source, problem.what());
  }
}

// Whether `source` names a .ifs file of sets (whatever the case of its
// ending) rather than a picture or a link.
bool IsSetsFile(const std::string& source) {
  if (source.size() < 4) return false;
  std::string ending = source.substr(source.size() - 4);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".ifs";
}

// A link past the reach of exact re-running goes on from its moment on a
// fresh plane: the user hears so.
void TellIfNotExact(const OpenedMoment& opened) {
  if (!opened.exact)
    std::cerr << "ifsdraw: the link goes on from its moment on a fresh plane: the points drawn before it are not in "
                 "it\n";
}

// The window's task for what was read: the run that checks it, with the
// window's progress hook (which may abandon it by OpenAbandoned);
// `rerunAsked`, every step re-run however long that takes (Ctrl+R).
backends::OpenTask Checking(std::string source, MomentToOpen toOpen, bool rerunAsked = false) {
  return [source = std::move(source), toOpen = std::move(toOpen),
          rerunAsked](const std::function<void(double)>& progress) -> console::Expected<console::Prelude> {
    try {
      auto checked = CheckToOpen(toOpen, progress, rerunAsked);
      if (checked) {
        TellIfNotExact(*checked);
        return std::move(checked->prelude);
      }
      return Named(source, checked.reason());
    } catch (const std::exception& problem) {
      return Named(source, std::string(problem.what()));
    }
  };
}

// The window's task for a refusal found before any run: it says why.
backends::OpenTask Refusing(console::Reason refusal) {
  return [refusal = std::move(refusal)](const std::function<void(double)>&) -> console::Expected<console::Prelude> {
    std::cerr << "ifsdraw: " << console::English(refusal) << "\n";
    return refusal;
  };
}

// A .ifs file dropped on the window: the program starts again on its sets,
// as `ifsdraw SETS.ifs` starts, with no key of the session before. The
// entries left out are named on stderr and in the title.
backends::DropOpening OpeningSets(const std::string& path) {
  auto read = ReadDroppedSets(path);
  if (!read) return {Refusing(read.reason())};
  for (const console::Reason& reason : read->leftOut)
    std::cerr << "ifsdraw: " << path << ": " << console::English(reason) << "\n";
  auto file = std::make_shared<const OpenedFile>(std::move(read->file));
  const backends::OpenTask task = [file](const std::function<void(double)>&) -> console::Expected<console::Prelude> {
    return StartingOn(*file);
  };
  return {task, std::move(read->leftOut)};
}

void PrintStats(const backends::WindowStats& stats, int64_t rate) {
  const double seconds = stats.busySeconds > 0 ? stats.busySeconds : 1;
  if (rate > 0) std::printf("points per second asked for (--rate): %lld\n", static_cast<long long>(rate));
  std::printf("drawing time: %.1f s\n", stats.busySeconds);
  std::printf("frames per second while drawing: %.1f\n", static_cast<double>(stats.busyFrames) / seconds);
  std::printf("longest gap between event pumps while drawing: %.2f ms\n", stats.longestPumpGapMs);
  std::printf("points per second while drawing: %.0f\n", static_cast<double>(stats.points) / seconds);
  if (stats.dragFrames > 0)
    std::printf("time from frame to frame while dragging: median %.1f ms, worst %.1f ms (%lld frames)\n",
                stats.dragFrameMedianMs, stats.dragFrameWorstMs, static_cast<long long>(stats.dragFrames));
}

}  // namespace

int main(int argc, char** argv) {
  backends::WindowOptions options;
  options.language = LocaleLanguage();
  bool stats = false;
  bool rerunKeys = false;  // --rerun-keys: the picture or link re-run step by step, however long
  PosterRequest posterRequest;
  std::optional<std::string> source;  // a picture or a link to start from
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg != "--poster" && arg != "--quiet") {
      const auto taken = TakePosterOption(arg, argc, argv, i, posterRequest);
      if (!taken) return Usage(console::English(taken.reason()));
      if (*taken) continue;
    }
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--version") {
      std::cout << "ifsdraw " << kVersion << "\n";
      return 0;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--no-help-layer") {
      options.helpLayer = false;
    } else if (arg == "--rerun-keys") {
      rerunKeys = true;
    } else if (arg == "--stats") {
      stats = true;
    } else if (arg == "--scale" || arg == "--rate" || arg == "--save-dir" || arg == "--lang") {
      const auto taken = TakeValue(argc, argv, i);
      if (!taken) return Usage("missing value after " + arg);
      const std::string& value = *taken;
      if (arg == "--lang") {
        const auto language = console::LanguageNamed(value);
        if (!language) return Usage("--lang takes en or ja");
        options.language = *language;
      } else if (arg == "--save-dir") {
        if (value.empty()) return Usage("--save-dir takes a folder");
        options.saveDir = value;
      } else if (arg == "--scale") {
        const auto scale = WholeNumber(value, 1, 8);
        if (!scale) return Usage("--scale takes a whole number from 1 to 8");
        options.scale = static_cast<int>(*scale);
        options.wholeZoom = true;
      } else {
        const auto rate = WholeNumber(value, 1, kMostRate);
        if (!rate) return Usage("--rate takes a whole number of points a second from 1 to 1000000000000");
        options.rate = *rate;
      }
    } else if (arg.starts_with("-") && arg.size() > 1) {
      return Usage("unknown option " + arg);
    } else if (source) {
      return Usage("one picture or link at most, not " + arg + " as well");
    } else {
      source = arg;
    }
  }

  std::string problem;
  auto posterSettings = poster::ParseSettingsText(posterRequest.settingsWords, {}, &problem);
  if (!posterSettings) return Usage(problem);
  posterSettings->threads = posterRequest.threads;
  posterSettings->memoryCap = posterRequest.memoryCap;

  // A picture or link is read before the window opens; the run that checks
  // it goes on in the window, which shows how far it has come.
  std::optional<MomentToOpen> toOpen;
  std::optional<OpenedFile> sets;
  if (source && IsSetsFile(*source)) {
    sets = OpenIfsFile(*source, "", "ifsdraw", std::cerr);
    if (!sets) return 2;
    source.reset();
  }
  // The program starts at the file's sets, if it was given one.
  OpenedFileScope opened(sets ? std::move(*sets) : OpenedFile{});
  if (source) {
    auto read = Read(*source);
    if (!read) {
      std::cerr << "ifsdraw: " << console::English(read.reason()) << "\n";
      return 2;
    }
    toOpen = std::move(*read);
  }

  try {
    PosterJob poster(options.saveDir, *posterSettings);
    options.asks = ScreenAsksOf;
    options.maps = MapsShownOf;
    options.ctrlP = [&poster](const console::Console& run) { poster.Toggle(run); };
    options.titleStatus = [&poster](console::Language language) { return poster.Status(language); };
    options.exportSet = [] { return ExportedSet(); };
    options.openDropped = [](const std::string& dropped) -> backends::DropOpening {
      if (IsSetsFile(dropped)) return OpeningSets(dropped);
      auto read = Read(dropped);
      if (!read) return {Refusing(read.reason())};
      const auto telling = [](backends::OpenTask check) -> backends::OpenTask {
        return [check](const std::function<void(double)>& progress) {
          auto prelude = check(progress);
          if (!prelude) std::cerr << "ifsdraw: " << console::English(prelude.reason()) << "\n";
          return prelude;
        };
      };
      return {telling(Checking(dropped, *read)), {}, telling(Checking(dropped, *read, true))};
    };
    backends::WindowConsole window(options, PictureChunks);
    if (toOpen) window.OpenAtStart(*source, Checking(*source, std::move(*toOpen), rerunKeys));
    RunProgramOn(window);
    if (window.StartRefused()) {
      std::cerr << "ifsdraw: " << *window.StartRefused() << "\n";
      return 2;
    }
    if (stats) PrintStats(window.Stats(), options.rate);
  } catch (const backends::NoDisplay& error) {
    std::cerr << "ifsdraw: no display to open a window on (" << error.what()
              << "); ifsdraw-headless runs the program without one\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "ifsdraw: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
