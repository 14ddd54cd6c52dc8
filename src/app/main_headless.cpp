// ifsdraw-headless: runs the program on a script of keys and writes what
// the screen and the globals hold at the end.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "app/ifs_export.h"
#include "app/ifs_open.h"
#include "app/link_source.h"
#include "app/opened_recipe.h"
#include "app/option_value.h"
#include "app/poster_cli.h"
#include "app/poster_run.h"
#include "app/progress_bar.h"
#include "app/recipe.h"
#include "app/replay.h"
#include "app/rerun_bound.h"
#include "app/state_dump.h"
#include "app/version.h"
#include "console/key_script.h"
#include "console/revision.h"
#include "picture/png_text.h"
#include "picture/recipe_reader.h"
#include "picture/screen_dump.h"
#include "program/opened_file.h"

namespace {

// The usage text; the poster options' part, kPosterUsage, is printed right after it.
constexpr const char* kUsage =
    "usage: ifsdraw-headless [--keys KEYS] [--points N] [--text FILE] [--colors FILE]\n"
    "                        [--png FILE] [--state FILE] [--export-ifs FILE]\n"
    "                        [--lang en|ja]\n"
    "                        [--poster FILE [--poster-... ]]\n"
    "       ifsdraw-headless --ifs FILE.ifs [--ifs-entry NAME] [--keys KEYS] ...\n"
    "       ifsdraw-headless --replay PICTURE.png [--points N] [--png FILE] ...\n"
    "       ifsdraw-headless --help | --version\n"
    "Runs ifsdraw without a window, typing KEYS, then drawing N more points\n"
    "(default 200000), and writes the screen and the program state.\n"
    "  --keys KEYS    keys in order; <Return> <Up> <Down> <Left> <Right> <Backspace>\n"
    "                 <F1> <F2> <F3> name keys, <lt> types '<', <points N> holds\n"
    "                 the next keys until N more points have been plotted, <steps N>\n"
    "                 until the program has taken N more steps; a recorded script\n"
    "                 starts with <revision N>, the behaviour it follows, and ends\n"
    "                 with <check HEX16>, which the run must arrive at\n"
    "  --ifs FILE     open the sets of a .ifs file: a file of several shows them\n"
    "                 in the selection grid, one set (or the one --ifs-entry\n"
    "                 NAME names) is loaded as a demo is, and KEYS type on from\n"
    "                 there; entries left out are named on stderr with their\n"
    "                 line. Exit status 2 when no entry is good, NAME is not\n"
    "                 among them, or FILE cannot be read\n"
    "  --ifs-entry NAME  with --ifs: the entry to open at once\n"
    "  --ifs-weights even|area  with --ifs: choose the maps evenly whatever the\n"
    "                 file's weights, or by their area factors |det| (each at\n"
    "                 least a hundredth of their sum, so that no map starves)\n"
    "  --replay FILE  the moment that a picture saved by ifsdraw carries: the run\n"
    "                 ends on the screen the picture shows (N defaults to 0). FILE\n"
    "                 may also be a link to a moment (k1..., with or without the\n"
    "                 address before its #)\n"
    "  --rerun-keys   with --replay: re-run every key of the picture, as long as\n"
    "                 its drawing took, and check that it leads to its moment;\n"
    "                 a run of more than a second shows a progress bar (--quiet:\n"
    "                 none)\n"
    "  --print-link   print a link to the moment the run ends at\n"
    "  --points N     points to draw after the last key (default 200000); with 0\n"
    "                 the run ends once the program waits or is about to draw\n"
    "  --text FILE    the text grid, 24 lines of UTF-8\n"
    "  --colors FILE  the colour of every text cell, 24 lines of 80 hex digits\n"
    "  --png FILE     the screen as a picture\n"
    "  --lang en|ja   the language the screen's words are shown in, in --text,\n"
    "                 --colors and --png (default ja, the program's own); the\n"
    "                 run, its recipe and its link are the same in both\n"
    "  --state FILE   the program's variables, NAME=value per line\n"
    "  --export-ifs FILE  the transform set on screen, as a .ifs file of one\n"
    "                 entry (named after its catalogue entry if it is one); exit\n"
    "                 status 2 when there is none yet or FILE cannot be written\n";

void PrintUsage(std::ostream& out) { out << kUsage << kPosterUsage; }

// Writes a whole output file; false, having said why, when it cannot (a
// full disk shows only when the file is closed).
bool WriteFile(const std::string& path, const std::string& contents) {
  // The stream's state after close gives the result: a file that did not open, a failed write, or
  // a failed flush on closing all leave it failed, so the function returns false.
  std::ofstream out(path, std::ios::binary);
  if (out) out << contents;
  if (out.is_open()) out.close();
  if (out) return true;
  std::cerr << "ifsdraw-headless: " << console::Escaped(path) << ": could not be written\n";
  return false;
}

// The exit status once what went to stdout has been flushed: 1 when it
// could not be (a full disk, a closed pipe), unless already an error.
int FlushedStdout(int status) {
  // The C++ stream is flushed first, then the C stream; a failure in either, or an error flag left
  // on stdout, counts as not written.
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::cerr << "ifsdraw-headless: the standard output could not be written\n";
  // An error status already chosen is kept, so a failed flush never hides it; only 0 becomes 1.
  return status == 0 ? 1 : status;
}

// Usage errors print the escaped reason and the whole usage text on stderr, with exit status 2.
int Usage(const std::string& problem) {
  std::cerr << "ifsdraw-headless: " << console::Escaped(problem) << "\n";
  PrintUsage(std::cerr);
  return 2;
}

// A refused input is named with its reason, both escaped, without the usage text; the status is
// also 2.
int Refused(const std::string& file, const std::string& problem) {
  std::cerr << "ifsdraw-headless: " << console::Escaped(file) << ": " << console::Escaped(problem) << "\n";
  return 2;
}

// Steps a recipe's run takes, about: its step holds, and 16 steps a point
// for its point holds (what a drawing takes).
int64_t StepsAbout(const std::vector<console::ScriptItem>& script) {
  // Starts at 1, so an empty script still counts one step. For example, an item holding 100 points
  // and another holding 50 steps give 1 + 1600 + 50 = 1651.
  int64_t steps = 1;
  for (const console::ScriptItem& item : script) steps += item.holdSteps + 16 * item.holdPoints;
  return steps;
}

// Re-running keys takes as long as their drawing did: the bar shows how far
// the run has come, once it has taken more than a second.
std::function<void(int64_t)> ShowProgress(ProgressBar& bar, int64_t totalSteps) {
  // The bar is captured by reference, so it must outlive the returned function. The fraction is
  // capped at 0.999, so the bar shows full only when it is set to 1 after the run.
  return [&bar, totalSteps](int64_t step) {
    bar.Show(std::min(0.999, static_cast<double>(step) / static_cast<double>(totalSteps)));
  };
}
// For the runs to a moment, which report a fraction done rather than a step.
std::function<void(double)> ShowProgress(ProgressBar& bar) {
  return [&bar](double done) { bar.Show(std::min(0.999, done)); };
}

// A replay that keeps a program waiting for a key polls this often at most:
// a window polls about a hundred times a second, so it is days of waiting.
constexpr int64_t kMaxReplayPolls = 100'000'000;

}  // namespace

// Reads the options, then makes one run: to the moment a link or picture carries, through the keys
// a picture without a moment carries, or through the given keys. It then writes the requested
// outputs and, if asked, a link and a poster. Usage errors and refused inputs exit with 2, a
// failed output write with 1.
int main(int argc, char** argv) {
  std::string keys, replayFile, textFile, coloursFile, pngFile, stateFile, ifsFile, openIfs, openEntry;
  bool openEntryGiven = false;
  std::string openWeights;
  // Used as given only for a run of --keys; replays use finalPoints, which is 0 unless --points
  // was given.
  long long points = 200000;
  bool pointsGiven = false;
  bool rerunKeys = false, printLink = false;
  console::Language language = console::Language::kJapanese;
  PosterRequest posterRequest;
  std::optional<std::string> pictureSettings;
  // Options are read in order; --help and --version end the parse at once, so any options after
  // them are not checked.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintUsage(std::cout);
      return FlushedStdout(0);
    }
    if (arg == "--version") {
      std::cout << "ifsdraw-headless " << kVersion << "\n";
      return FlushedStdout(0);
    }
    // These two flags take no value.
    if (arg == "--rerun-keys" || arg == "--print-link") {
      (arg == "--rerun-keys" ? rerunKeys : printLink) = true;
      continue;
    }
    // Poster options are tried first: a refusal is a usage error, and a false result means the
    // argument is not a poster option.
    const auto taken = TakePosterOption(arg, argc, argv, i, posterRequest);
    if (!taken) return Usage(console::English(taken.reason()));
    if (*taken) continue;
    // Any other argument must be an option name, and it takes the following argument as its value.
    if (!IsOptionName(arg)) return Usage("unknown option " + arg);
    const auto given = TakeValue(argc, argv, i);
    if (!given) return Usage("missing value after " + arg);
    const std::string& value = *given;
    // A repeated option keeps the last value given.
    if (arg == "--keys")
      keys = value;
    else if (arg == "--replay") {
      if (value.empty()) return Usage("--replay takes a picture file or a link");
      replayFile = value;
    } else if (arg == "--text")
      textFile = value;
    else if (arg == "--colors")
      coloursFile = value;
    else if (arg == "--png")
      pngFile = value;
    else if (arg == "--lang") {
      const auto named = console::LanguageNamed(value);
      if (!named) return Usage("--lang takes en or ja");
      language = *named;
    } else if (arg == "--state")
      stateFile = value;
    else if (arg == "--ifs") {
      if (value.empty()) return Usage("--ifs takes a .ifs file");
      openIfs = value;
    } else if (arg == "--ifs-entry") {
      if (value.empty()) return Usage("--ifs-entry takes the name of an entry");
      openEntry = value;
      openEntryGiven = true;
    } else if (arg == "--ifs-weights") {
      if (value != "even" && value != "area") return Usage("--ifs-weights takes even or area");
      openWeights = value;
    } else if (arg == "--export-ifs") {
      if (value.empty()) return Usage("--export-ifs takes a file name");
      ifsFile = value;
    } else if (arg == "--points") {
      // strtoll must use up the whole value, report no range error and give a number of 0 or more.
      // So "12x", "1e5" and "-3" are refused, while "0" is accepted.
      char* end = nullptr;
      errno = 0;
      points = std::strtoll(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || errno != 0 || points < 0) return Usage("--points takes a whole number");
      pointsGiven = true;
    } else {
      return Usage("unknown option " + arg);
    }
  }

  std::unique_ptr<backends::HeadlessConsole> run;
  // The bar is made before any run so the progress callbacks can refer to it; whether it is wanted
  // follows --quiet, and it waits a second before showing.
  ProgressBar bar("replay", ProgressBar::Wanted(posterRequest.quiet), std::chrono::seconds(1));
  // Conflicting options are refused only once the whole command line has been read.
  if (!replayFile.empty() && !keys.empty()) return Usage("--keys and --replay cannot be used together");
  if (!replayFile.empty() && !openIfs.empty()) return Usage("--ifs and --replay cannot be used together");
  if ((openEntryGiven || !openWeights.empty()) && openIfs.empty())
    return Usage("--ifs-entry and --ifs-weights need --ifs");
  std::optional<OpenedFile> opened;
  if (!openIfs.empty()) {
    opened = OpenIfsFile(openIfs, openEntry, "ifsdraw-headless", std::cerr);
    if (!opened) return 2;
    // --ifs-weights reweighs every set of the file before anything runs.
    for (OpenedSet& set : opened->sets) {
      if (openWeights == "even") WeighEvenly(set);
      if (openWeights == "area") WeighByArea(set);
    }
  }
  // Files of sets came long after revision 1: keys typed for a run opened
  // on one that name no revision follow today's behaviour (every
  // recording names its revision, so none of them changes meaning).
  if (!openIfs.empty() && !keys.starts_with("<revision "))
    keys = console::RevisionToken(console::kBehaviourRevision) + keys;
  // Keys that go on from a recording of a run opened on a file carry its
  // sets: the run starts on them.
  if (const auto script = console::ParseKeyScript(keys); script && !keys.empty()) {
    // The carried text is read as a file of sets. Because such keys bring their own sets, giving
    // --ifs as well is a usage error.
    if (const std::string carried = OpenedIn(*script); !carried.empty()) {
      if (opened) return Usage("--keys carry their own file of sets: --ifs cannot be given too");
      auto file = OpenedFromText(carried);
      if (!file) return Refused("--keys", console::English(file.reason()));
      opened = std::move(*file);
    }
  }
  // The run, and what is written of it, is of the file's sets.
  OpenedFileScope openedScope(opened ? std::move(*opened) : OpenedFile{});
  // A replay draws no points after arriving unless --points was given.
  const int64_t finalPoints = pointsGiven ? points : 0;
  // A file that exists is opened as a file, whatever its name looks like.
  const std::optional<std::string> replayLink = replayFile.empty() ? std::nullopt : LinkIn(replayFile);
  if (replayLink) {
    const auto moment = ReadLink(*replayLink);
    if (!moment) return Refused("the link", console::English(moment.reason()));
    // With --rerun-keys every key is run again; otherwise the link itself decides how it is gone
    // back to, through LinkReturn.
    auto arrived =
        RunToMoment(*moment, rerunKeys ? Return::kRerun : LinkReturn(*moment), finalPoints, ShowProgress(bar));
    if (!arrived) return Refused("the link", console::English(arrived.reason()));
    run = std::move(*arrived);
  } else if (!replayFile.empty()) {
    const auto bytes = picture::ReadPictureFile(replayFile);
    if (!bytes) return Refused(replayFile, console::English(bytes.reason()));
    // The bytes are read whole, then the recipe and moment are taken from them; a reason from
    // either step names the file.
    auto read = ReadPicture(*bytes);
    if (!read) return Refused(replayFile, console::English(read.reason()));
    if (const auto& moment = read->moment) {
      auto arrived =
          RunToMoment(*moment, rerunKeys ? Return::kRerun : Return::kRestore, finalPoints, ShowProgress(bar));
      if (!arrived) return Refused(replayFile, console::English(arrived.reason()));
      run = std::move(*arrived);
    } else {
      // A picture of an earlier version: its keys are run again.
      if (const std::string carried = OpenedIn(read->script); !carried.empty()) {
        auto file = OpenedFromText(carried);
        if (!file) return Refused(replayFile, console::English(file.reason()));
        OpenOn(std::move(*file));
      }
      const int64_t steps = StepsAbout(read->script);
      // Without --rerun-keys, a re-run that the rough step count shows to be long is refused
      // before it starts; with the flag, any length runs.
      if (!rerunKeys && !RerunIsQuick(steps)) return Refused(replayFile, console::English(CheckTooLong(steps)));
      auto replay = std::make_unique<backends::HeadlessConsole>(std::move(read->script), finalPoints);
      // The poll limit ends a script that leaves the program waiting for a key. That run is then
      // refused, as is one that arrives somewhere other than its check.
      replay->LimitPolls(kMaxReplayPolls);
      replay->SetProgress(ShowProgress(bar, steps));
      run = RunHeadless(std::move(replay));
      if (run->PollLimitReached()) return Refused(replayFile, "the key script keeps the program waiting too long");
      if (run->ArrivedElsewhere())
        return Refused(replayFile, console::English(console::Refusal(console::ReasonCode::kArrivedElsewhere)));
    }
    // Poster settings carried in the picture's text chunks are kept for the poster written at the
    // end.
    pictureSettings = PosterSettingsOf(read->chunks);
  } else {
    try {
      run = RunHeadless(keys, points);
    } catch (const ScriptRefused& refused) {
      // A script of a newer revision is a refusal of the input; any other fault in the script is a
      // usage error with the usage text.
      if (refused.reason.code == console::ReasonCode::kNewerRevision) return Refused("--keys", refused.what());
      return Usage(std::string("--keys: ") + refused.what());
    }
    if (run->ArrivedElsewhere())
      return Refused("--keys", console::English(console::Refusal(console::ReasonCode::kArrivedElsewhere)));
  }
  // The bar is set to full only here, once whichever run was made has ended.
  bar.Show(1);
  // The language is the viewer's: it shows the screen the run made.
  run->ShowIn(language);
  const console::Screen& screen = run->screen();
  // Every requested output is attempted even after one fails; ok records whether all of them
  // succeeded.
  bool ok = true;
  if (!textFile.empty()) ok &= WriteFile(textFile, picture::TextDump(screen));
  if (!coloursFile.empty()) ok &= WriteFile(coloursFile, picture::ColourDump(screen));
  if (!stateFile.empty()) ok &= WriteFile(stateFile, StateDump());
  // The PNG is written with the chunks made from the run; its failure is reported here, because
  // WritePng only returns false.
  if (!pngFile.empty() && !picture::WritePng(screen, pngFile, PictureChunks(*run))) {
    std::cerr << "ifsdraw-headless: " << console::Escaped(pngFile) << ": could not be written\n";
    ok = false;
  }
  if (!ifsFile.empty()) {
    // A refused export returns 2 at once, even when an earlier write failed.
    const auto text = ExportedSet();
    if (!text) return Refused("--export-ifs", console::English(text.reason()));
    ok &= WriteFile(ifsFile, *text);
  }
  // A failed write ends with 1 before any link or poster is made.
  if (!ok) return 1;
  if (printLink) {
    // A moment with too many keys for a link yields nothing, and the status is 1.
    const auto moment = MomentNow(*run, false);
    if (!moment) {
      std::cerr << "ifsdraw-headless: the run took too many keys to be given as a link\n";
      return 1;
    }
    std::cout << picture::LinkOf(*moment) << "\n";
    // The link is flushed to stdout before the note goes to stderr; a link that could not be
    // written ends with 1.
    if (FlushedStdout(0) != 0) return 1;
    // The link is printed either way; only the note depends on whether it is exact.
    if (!LinkIsExact(*moment))
      std::cerr << "ifsdraw-headless: the link goes on from this moment on a fresh plane; the points drawn so far "
                   "are not in it\n";
  }
  // When a poster is asked for, its result gives the exit status once stdout is flushed.
  if (!posterRequest.output.empty()) return FlushedStdout(WritePoster(*run, posterRequest, pictureSettings));
  return FlushedStdout(0);
}
