#include "app/poster_job.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "app/poster_run.h"
#include "app/recipe.h"
#include "picture/picture_file.h"
#include "poster/poster_file.h"

namespace {

constexpr auto kMessageTime = std::chrono::seconds(6);  // how long the title tells what became of a poster
constexpr std::string_view kCancelled = "ポスターを取り消しました";
constexpr std::string_view kNamePrefix = "ifsdraw-poster-";

// ifsdraw-poster-YYYYMMDD-HHMMSS.png, and for attempt n > 1 ...-n.png.
std::string PosterFileName(const std::tm& localTime, int attempt) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
  std::string name = std::string(kNamePrefix) + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".png";
}

// Writes `png` whole into `folder` under the first free name for now. The
// path, or the reason it could not be written.
console::Expected<std::string> SaveNewPoster(const std::string& folder, std::span<const uint8_t> png) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return poster::WriteUnderNewName(
      folder, [&local](int attempt) { return PosterFileName(local, attempt); }, png);
}

// The temporary files of the window's posters.
bool IsPosterName(std::string_view name) { return name.starts_with(kNamePrefix) && name.ends_with(".png"); }

}  // namespace

void PosterJob::Shared::Finish(std::string japanese, std::string english) {
  {
    const std::lock_guard lock(mutex);
    message[0] = std::move(japanese);
    message[1] = std::move(english);
    messageUntil = Clock::now() + kMessageTime;
    saving = false;
    running = false;
  }
  finished.notify_all();
}

PosterJob::~PosterJob() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(shared_->mutex);
  // The thread sets `saving` under the lock only while not cancelled: a
  // poster either is cancelled here or goes on to be written.
  if (!shared_->saving) shared_->cancel = true;
  const bool saving = shared_->saving, drawing = shared_->running && !saving;
  if (saving) std::cerr << "ifsdraw: writing the poster before quitting...\n";
  const bool ended = shared_->finished.wait_for(lock, kSaveOnQuit, [this] { return !shared_->running; });
  const std::string message = shared_->message[0];
  lock.unlock();
  if (!ended) {
    // Its thread holds what it needs; the process ends under it, and its
    // temporary file is removed by the next poster into that folder.
    thread_.detach();
    std::cerr << "ifsdraw: the poster could not be written in time and was dropped\n";
    return;
  }
  thread_.join();
  if (saving) std::cerr << "ifsdraw: " << message << "\n";
  if (drawing) std::cerr << "ifsdraw: the poster being drawn was cancelled\n";
}

void PosterJob::Toggle(const console::Console& run) {
  if (shared_->running) {
    const std::lock_guard lock(shared_->mutex);
    if (!shared_->saving) shared_->cancel = true;
    return;
  }
  if (thread_.joinable()) thread_.join();
  poster::Settings settings = settings_;
  // One core stays with the drawing in the window.
  if (settings.threads == 0) settings.threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
  auto input = PosterOfMoment(settings);
  if (!input) {
    const std::string problem = console::English(input.reason());
    shared_->Finish("ポスターを作れません: " + problem, "No poster: " + problem);
    return;
  }
  // What the picture says of its moment is read now, on the program's
  // thread; the rest needs only the copy in `input`.
  std::vector<picture::TextChunk> chunks = PictureChunks(run);
  const std::shared_ptr<Shared> shared = shared_;
  const std::string folder = picture::SaveFolderNow(saveDir_);
  shared->cancel = false;
  shared->done = 0;
  started_ = Clock::now();
  {
    const std::lock_guard lock(shared->mutex);
    shared->message[0].clear();
    shared->message[1].clear();
    shared->saving = false;
    shared->folder = folder;
    shared->running = true;
  }
  input->cancel = &shared->cancel;
  input->progress = [shared](double done) { shared->done = done; };
  thread_ = std::thread([shared, input = std::move(*input), chunks = std::move(chunks), settings, folder]() mutable {
    // Temporary files that killed runs left in this folder go first.
    poster::RemoveLeftoverParts(folder, IsPosterName);
    const poster::Outcome outcome = poster::Render(input);
    if (outcome.status == poster::Outcome::Status::kRefused)
      return shared->Finish("ポスターを作れません: " + outcome.error, "No poster: " + outcome.error);
    {
      const std::lock_guard lock(shared->mutex);
      shared->saving = outcome.status == poster::Outcome::Status::kDone && !shared->cancel;
    }
    if (!shared->saving) return shared->Finish(std::string(kCancelled), "Poster cancelled");
    const std::vector<uint8_t> png =
        poster::EncodePng(outcome.picture, PosterChunks(std::move(chunks), settings, outcome.plan));
    const console::Expected<std::string> path =
        png.empty() ? console::Refusal(console::ReasonCode::kSystem, {"the picture could not be encoded"})
                    : SaveNewPoster(folder, png);
    if (!path) {
      const std::string error = console::English(path.reason());
      return shared->Finish("ポスターを保存できませんでした: " + error, "Poster not saved: " + error);
    }
    const std::string warning = outcome.warning.empty() ? "" : " (" + outcome.warning + ")";
    shared->Finish("ポスターを保存しました: " + *path + warning, "Saved the poster " + *path + warning);
  });
}

std::string PosterJob::Status(console::Language language) {
  const bool english = language == console::Language::kEnglish;
  Shared& shared = *shared_;
  const std::lock_guard lock(shared.mutex);
  if (shared.running) {
    if (shared.saving) return (english ? "Saving the poster… " : "ポスターを保存しています… ") + shared.folder;
    if (shared.cancel) return english ? "Cancelling the poster…" : "ポスターを取り消しています…";
    const double done = shared.done;
    const double elapsed = std::chrono::duration<double>(Clock::now() - started_).count();
    char text[160];
    if (done > 0.02 && done < 1)
      std::snprintf(text, sizeof text,
                    english ? "Drawing the poster %d%%, %.0f s left (Ctrl+P cancels)"
                            : "ポスター作成中 %d%% 残り %.0f 秒 (Ctrl+P で取り消し)",
                    static_cast<int>(done * 100), elapsed * (1 - done) / done);
    else
      std::snprintf(text, sizeof text,
                    english ? "Drawing the poster %d%% (Ctrl+P cancels)" : "ポスター作成中 %d%% (Ctrl+P で取り消し)",
                    static_cast<int>(done * 100));
    return text;
  }
  if (Clock::now() >= shared.messageUntil) shared.message[0].clear(), shared.message[1].clear();
  return shared.message[english ? 1 : 0];
}
