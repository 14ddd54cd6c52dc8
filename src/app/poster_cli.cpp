/*
 * Parses the headless runner's poster options into a PosterRequest, then draws and writes that
 * poster. TakePosterOption is called once per argument: flags append words to settingsWords or set
 * quiet, and options with a value check it before recording it. WritePoster lays those words over
 * the replayed picture's settings and builds the engine input from the program's current state. It
 * then checks the folder, renders with a progress bar, encodes the PNG with the picture's text
 * chunks and the poster's settings, and writes it. Refusals exit with 2; a missing folder or a
 * failed write exits with 1.
 */
#include "app/poster_cli.h"

#include <filesystem>
#include <iostream>

#include "app/option_value.h"
#include "app/poster_run.h"
#include "app/progress_bar.h"
#include "app/recipe.h"
#include "poster/poster_file.h"

const char* const kPosterUsage =
    "  --poster FILE  a poster of the moment the run ends on: its transform set\n"
    "                 over the plane the drawing frame shows, at print size\n"
    "  --poster-size W or WxH   width (default 3840; the height follows the\n"
    "                 frame's shape) or both, 64 to 16384 a side\n"
    "  --poster-points N        points to draw (default 64 a pixel)\n"
    "  --poster-style S         density (default: brightness follows the\n"
    "                 points a pixel) or screen (each pixel in its main map's colour)\n"
    "  --poster-fit   the whole attractor instead of the frame's view\n"
    "  --poster-transparent     transparent background instead of black\n"
    "  --poster-threads N       threads to draw on (default: every core)\n"
    "  --poster-memory MIB      memory cap (default: half of the machine's)\n"
    "  --quiet        no progress bar\n";

namespace {

// Prints the problem to stderr and gives 2, the exit status of a refused poster.
int Refused(const std::string& problem) {
  std::cerr << "ifsdraw-headless: poster: " << problem << "\n";
  return 2;
}

// Only plain digits are accepted, so there is no sign and no space, and the 12-digit cap keeps
// stoll from overflowing. For threads, "1024" passes but "1025", "-3" and "" give nothing.
std::optional<int64_t> Whole(const std::string& text, int64_t least, int64_t most) {
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int64_t value = std::stoll(text);
  if (value < least || value > most) return std::nullopt;
  return value;
}

}  // namespace

console::Expected<bool> TakePosterOption(const std::string& arg, int argc, char** argv, int& i,
                                         PosterRequest& request) {
  // The comma operator appends the word and then returns true, meaning the option was taken; flags
  // take no value, so i stays put.
  if (arg == "--poster-fit") return request.settingsWords += " view=attractor", true;
  if (arg == "--poster-transparent") return request.settingsWords += " background=transparent", true;
  // The assignment's value, true, is the result: the option was taken.
  if (arg == "--quiet") return request.quiet = true;
  // Returning false lets the caller try its other options; an unknown --poster-xyz goes on and is
  // refused below.
  if (arg != "--poster" && arg.rfind("--poster-", 0) != 0) return false;
  const auto fail = [&](const std::string& why) {
    return console::Refusal(console::ReasonCode::kSystem, {arg + " " + why});
  };
  // Every --poster-* option that reaches here consumes argv[i + 1], even one refused later as
  // unknown.
  const auto taken = TakeValue(argc, argv, i);
  if (!taken) return fail("needs a value");
  const std::string& value = *taken;
  if (arg == "--poster") {
    if (value.empty()) return fail("takes a file name");
    request.output = value;
  } else if (arg == "--poster-size") {
    if (!poster::ParseSize(value)) return fail("takes a width, or a width and height such as 3840x2400");
    // Size, points and style are only checked here and kept as words; ParseSettingsText reads them
    // again in WritePoster.
    request.settingsWords += " size=" + value;
  } else if (arg == "--poster-points") {
    if (!poster::ParsePoints(value))
      return fail("takes a whole number of points from 1 to " + std::to_string(poster::kMaxPoints));
    request.settingsWords += " points=" + value;
  } else if (arg == "--poster-style") {
    if (!poster::ParseStyle(value)) return fail("takes density or screen");
    request.settingsWords += " style=" + value;
  } else if (arg == "--poster-threads") {
    const auto threads = Whole(value, 1, 1024);
    if (!threads) return fail("takes a whole number from 1 to 1024");
    request.threads = static_cast<int>(*threads);
  } else if (arg == "--poster-memory") {
    const auto mib = Whole(value, 1, int64_t{1} << 30);
    if (!mib) return fail("takes a whole number of MiB, at least 1");
    // Shifting by 20 turns MiB into bytes: 512 gives 536870912. The 2^30 cap keeps the result
    // within 2^50.
    request.memoryCap = static_cast<uint64_t>(*mib) << 20;
  } else {
    return console::Refusal(console::ReasonCode::kSystem, {"unknown option " + arg});
  }
  return true;
}

int WritePoster(const console::Console& run, const PosterRequest& request,
                const std::optional<std::string>& pictureSettings) {
  std::string problem;
  poster::Settings settings;
  // The replayed poster's own settings are read first, so the options parsed next go over them.
  if (pictureSettings) {
    const auto fromPicture = poster::ParseSettingsText(*pictureSettings, settings, &problem);
    if (!fromPicture) return Refused("the replayed picture's settings: " + problem);
    settings = *fromPicture;
  }
  const auto fromOptions = poster::ParseSettingsText(request.settingsWords, settings, &problem);
  if (!fromOptions) return Refused(problem);
  settings = *fromOptions;
  // Threads and the memory cap are not part of the settings text, so they are set directly; a 0 in
  // either is kept as is.
  settings.threads = request.threads;
  settings.memoryCap = request.memoryCap;

  auto input = PosterOfMoment(settings);
  if (!input) return Refused(console::English(input.reason()));
  // A folder that is not there is told before the poster is drawn, not after.
  const std::string folder = poster::FolderOf(request.output);
  std::error_code failure;
  if (!std::filesystem::is_directory(folder, failure)) {
    std::cerr << "ifsdraw-headless: " << folder << ": no such folder\n";
    return 1;
  }
  // What a killed run left of this very file goes.
  const std::string name = request.output.substr(request.output.rfind('/') + 1);
  // Only leftover parts of exactly this file name are removed, so other posters' parts in the
  // folder stay.
  poster::RemoveLeftoverParts(folder, [&name](std::string_view leftover) { return leftover == name; });
  ProgressBar bar("poster", ProgressBar::Wanted(request.quiet));
  input->progress = [&bar](double done) { bar.Show(done); };
  const poster::Outcome outcome = poster::Render(*input);
  // Any status other than done, such as refused or cancelled, exits with 2 and the engine's error
  // text.
  if (outcome.status != poster::Outcome::Status::kDone) return Refused(outcome.error);
  if (!outcome.warning.empty()) std::cerr << "ifsdraw-headless: poster: warning: " << outcome.warning << "\n";
  const std::vector<uint8_t> png =
      poster::EncodePng(outcome.picture, PosterChunks(PictureChunks(run), settings, outcome.plan));
  // An empty result is how the encoder reports that it failed.
  if (png.empty()) return Refused("the picture could not be encoded");
  if (auto error = poster::WriteWhole(request.output, png)) {
    std::cerr << "ifsdraw-headless: " << *error << "\n";
    return 1;
  }
  return 0;
}
