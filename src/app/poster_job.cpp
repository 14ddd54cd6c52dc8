#include "app/poster_job.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/poster_run.h"
#include "app/recipe.h"
#include "picture/picture_file.h"
#include "poster/poster_file.h"

namespace {

constexpr auto kMessageTime = std::chrono::seconds(6);  // how long the title tells what became of a poster

// ifsdraw-poster-YYYYMMDD-HHMMSS.png, and for attempt n > 1 ...-n.png.
std::string PosterFileName(const std::tm& localTime, int attempt) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
  std::string name = std::string("ifsdraw-poster-") + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".png";
}

// Writes `png` whole into `folder` under the first free name for now. The
// path, or the reason it could not be written after `error`.
std::string SaveNewPoster(const std::string& folder, std::span<const uint8_t> png, std::string* error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    const std::string path = prefix + PosterFileName(local, attempt);
    bool exists = false;
    const auto failed = poster::WriteWhole(path, png, false, &exists);
    if (!failed) return path;
    if (!exists) {
      *error = *failed;
      return "";
    }
  }
  *error = folder + ": every name for this second is taken";
  return "";
}

}  // namespace

PosterJob::~PosterJob() {
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

void PosterJob::Toggle(const console::Console& run) {
  if (running_) {
    cancel_ = true;
    return;
  }
  if (thread_.joinable()) thread_.join();
  poster::Settings settings = settings_;
  // One core stays with the drawing in the window.
  if (settings.threads == 0) settings.threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
  std::string problem;
  auto input = PosterOfMoment(settings, &problem);
  if (!input) {
    Finish("ポスターを作れません: " + problem);
    return;
  }
  // What the picture says of its moment is read now, on the program's
  // thread; the rest needs only the copy in `input`.
  std::vector<console::TextChunk> chunks = PictureChunks(run);
  cancel_ = false;
  done_ = 0;
  started_ = Clock::now();
  running_ = true;
  {
    const std::lock_guard lock(mutex_);
    message_.clear();
  }
  input->cancel = &cancel_;
  input->progress = [this](double done) { done_ = done; };
  thread_ = std::thread([this, input = std::move(*input), chunks = std::move(chunks), settings]() mutable {
    const poster::Outcome outcome = poster::Render(input);
    if (outcome.status == poster::Outcome::Status::kCancelled) return Finish("ポスターを取り消しました");
    if (outcome.status == poster::Outcome::Status::kRefused) return Finish("ポスターを作れません: " + outcome.error);
    const std::vector<uint8_t> png =
        poster::EncodePng(outcome.picture, PosterChunks(std::move(chunks), settings, outcome.plan));
    if (cancel_) return Finish("ポスターを取り消しました");
    std::string error = png.empty() ? "the picture could not be encoded" : "";
    const std::string path = png.empty() ? "" : SaveNewPoster(console::SaveFolderNow(saveDir_), png, &error);
    if (path.empty()) return Finish("ポスターを保存できませんでした: " + error);
    Finish("ポスターを保存しました: " + path + (outcome.warning.empty() ? "" : " (" + outcome.warning + ")"));
  });
}

void PosterJob::Finish(std::string message) {
  const std::lock_guard lock(mutex_);
  message_ = std::move(message);
  messageUntil_ = Clock::now() + kMessageTime;
  running_ = false;
}

std::string PosterJob::Status() {
  if (running_) {
    if (cancel_) return "ポスターを取り消しています…";
    const double done = done_;
    const double elapsed = std::chrono::duration<double>(Clock::now() - started_).count();
    char text[160];
    if (done > 0.02 && done < 1)
      std::snprintf(text, sizeof text, "ポスター作成中 %d%% 残り %.0f 秒 (Ctrl+P で取り消し)",
                    static_cast<int>(done * 100), elapsed * (1 - done) / done);
    else
      std::snprintf(text, sizeof text, "ポスター作成中 %d%% (Ctrl+P で取り消し)", static_cast<int>(done * 100));
    return text;
  }
  const std::lock_guard lock(mutex_);
  if (!message_.empty() && Clock::now() >= messageUntil_) message_.clear();
  return message_;
}
