/*
 * Starts and supervises the external processes a window test needs: Xvfb, the test window manager,
 * the program, and one-shot tools such as xdotool, ImageMagick and xprop. Both RunCommand and
 * ChildProcess build argv and envp before fork and go through BecomeChild. RunCommand waits for
 * its command and captures stdout and stderr. ChildProcess keeps a long-running process, logs its
 * output to a file, and ends it when destroyed. XServer and WindowManager learn that their process
 * is ready from a line it writes to file 3 through a pipe. The XServer must exist first, because
 * the others take its display name. WindowUnderTest starts the program and finds and focuses its
 * window, then drives it with xdotool; screenshots come back as PPM and are read by ParsePpm.
 */
#include "window_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/file_helpers.h"

// The test's own environment, read as the base that each Environment edits.
extern char** environ;

namespace window_test {
namespace {

using Clock = std::chrono::steady_clock;

// argv and envp for exec, prepared before fork so that the child only
// calls what is safe between fork and exec.
struct ExecArguments {
  // Owns every string. argv and envp point into it, and those pointers are taken only after all
  // strings are added, since adding could move them.
  std::vector<std::string> strings;
  std::vector<char*> argv;
  std::vector<char*> envp;

  ExecArguments(const std::vector<std::string>& arguments, const Environment& environment) {
    // A map lets a later edit of the same name win, and it passes envp to the child sorted by
    // name.
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const size_t equals = entry.find('=');
      if (equals != std::string::npos) variables[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    // A value sets the variable and nullopt removes it. Edits apply in order, so a later entry for
    // a name overrides an earlier one.
    for (const auto& [name, value] : environment) {
      if (value)
        variables[name] = *value;
      else
        variables.erase(name);
    }
    strings = arguments;
    const size_t argc = strings.size();
    for (const auto& [name, value] : variables) strings.push_back(name + "=" + value);
    // The first argc strings become argv and the rest become envp. Both lists are null-terminated
    // below, as exec requires.
    for (size_t i = 0; i < strings.size(); ++i) (i < argc ? argv : envp).push_back(strings[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
  }
};

// In the child: dies with the test process, then becomes the program.
[[noreturn]] void BecomeChild(ExecArguments& exec, pid_t parent, int out, int err, int inheritFd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before prctl took effect, the child is already orphaned and would never
  // receive the signal, so it exits with 126 instead.
  if (getppid() != parent) _exit(126);
  const int devNull = open("/dev/null", O_RDONLY);
  // The child never reads from the test's stdin.
  if (devNull >= 0) dup2(devNull, 0);
  if (out >= 0) dup2(out, 1);
  if (err >= 0) dup2(err, 2);
  if (inheritFd >= 0) {
    // Every pipe here is opened O_CLOEXEC. dup2 clears that flag on its copy, but when the
    // descriptor is already 3 there is nothing to copy, so the flag is cleared with fcntl.
    if (inheritFd == 3)
      fcntl(3, F_SETFD, 0);
    else
      dup2(inheritFd, 3);
  }
  execvpe(exec.argv[0], exec.argv.data(), exec.envp.data());
  // Reached only when exec failed, for example when the program is not found in PATH.
  _exit(127);
}

// A child ended by a signal gets -1, the same value as a timeout.
int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// A binary PPM (P6, maxval 255) as ImageMagick writes it.
Picture ParsePpm(const std::string& data) {
  Picture picture;
  size_t at = 0;
  // Skips whitespace and '#' comments, then returns the next token and leaves `at` just past it.
  const auto field = [&]() -> std::string {
    while (at < data.size()) {
      if (data[at] == '#') {
        while (at < data.size() && data[at] != '\n') ++at;
      } else if (std::isspace(static_cast<unsigned char>(data[at]))) {
        ++at;
      } else {
        break;
      }
    }
    const size_t start = at;
    while (at < data.size() && !std::isspace(static_cast<unsigned char>(data[at]))) ++at;
    return data.substr(start, at - start);
  };
  if (field() != "P6") return {};
  const int width = std::atoi(field().c_str());
  const int height = std::atoi(field().c_str());
  if (field() != "255" || width <= 0 || height <= 0) return {};
  // The header ends with exactly one whitespace byte. Skipping more could swallow pixel bytes that
  // happen to look like whitespace.
  ++at;  // the single whitespace before the pixels
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
  // Truncated pixel data gives an empty picture.
  if (data.size() < at + bytes) return {};
  picture.width = width;
  picture.height = height;
  picture.rgb.assign(data.begin() + static_cast<std::ptrdiff_t>(at),
                     data.begin() + static_cast<std::ptrdiff_t>(at + bytes));
  return picture;
}

// What a child writes to file 3 up to its first newline, which it sends
// once it is ready; without the newline when the child ended or `timeout`
// passed first.
std::string ReadyLine(int fd, milliseconds timeout) {
  std::string line;
  const Clock::time_point deadline = Clock::now() + timeout;
  // Reads one byte at a time so nothing after the newline is consumed. The poll timeout is
  // recomputed from the deadline on each pass.
  while (line.empty() || line.back() != '\n') {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    pollfd ready{fd, POLLIN, 0};
    if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) break;
    char c;
    // End of file means the child exited or closed file 3 without a newline. The descriptor is
    // closed on every path out of the loop.
    if (read(fd, &c, 1) != 1) break;
    line += c;
  }
  close(fd);
  return line;
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, const Environment& environment, milliseconds timeout) {
  ExecArguments exec(argv, environment);
  int out[2], err[2];
  // O_CLOEXEC keeps the parent's read ends out of the child. The child's dup2 copies on 1 and 2
  // lose the flag and stay open.
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return {};
  }
  // Taken before fork so BecomeChild can tell whether its parent has changed.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) BecomeChild(exec, parent, out[1], err[1], -1);
  // The parent drops the write ends so that reads reach end of file once the child exits.
  close(out[1]);
  close(err[1]);
  CommandResult result;
  if (pid < 0) {
    close(out[0]);
    close(err[0]);
    return result;
  }
  const Clock::time_point deadline = Clock::now() + timeout;
  // Both pipes are drained in one poll loop, so a child blocked on a full stderr pipe cannot stall
  // while stdout is being read.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  bool timedOut = false;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      // A stream that has ended gets fd -1, which poll ignores.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  // On timeout the child is killed and still reaped below, so no zombie remains, and the status is
  // reported as -1.
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = timedOut ? -1 : ExitStatus(status);
  return result;
}

// Both stdout and stderr go to the log, which is truncated on each start. The parent's copy is
// closed once the child has its own.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Environment& environment,
                           const std::string& logFile, int inheritFd) {
  ExecArguments exec(argv, environment);
  const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) throw std::runtime_error("cannot write " + logFile);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) BecomeChild(exec, parent, log, log, inheritFd);
  close(log);
  if (pid_ < 0) throw std::runtime_error("cannot start " + argv[0]);
}

ChildProcess::~ChildProcess() { Kill(); }

// Polls every 20 ms with WNOHANG, so a zero timeout checks just once. A status is cached in
// status_, and later calls return it at once.
std::optional<int> ChildProcess::WaitForExit(milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!status_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = ExitStatus(status);
      break;
    }
    // A waitpid failure other than EINTR is taken as an ended child, with status -1.
    if (done < 0 && errno != EINTR) {
      status_ = -1;
      break;
    }
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return status_;
}

void ChildProcess::Kill() {
  // Does nothing for a process that never started or has already been reaped.
  if (pid_ <= 0 || status_) return;
  // Asked first, so that an X server removes its socket; forced after a while.
  kill(pid_, SIGTERM);
  // Reaps the child if it exits within three seconds of SIGTERM; otherwise SIGKILL follows and the
  // child is reaped without waiting further.
  if (WaitForExit(milliseconds(3000))) return;
  kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  status_ = -1;
}

XServer::XServer(const std::string& size) {
  // Xvfb picks a free display number itself and writes it to file 3 once
  // it accepts clients.
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Naming the log after the test's pid keeps parallel test processes apart.
  const std::string log = "/tmp/ifsdraw-xvfb-" + std::to_string(getpid()) + ".log";
  process_.emplace(
      std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", size + "x24", "-nolisten", "tcp"},
      Environment{}, log, ready[1]);
  // With the parent's write end closed, ReadyLine sees end of file if Xvfb exits instead of
  // writing its display number.
  close(ready[1]);
  std::string number = ReadyLine(ready[0], milliseconds(30000));
  if (number.empty() || number.back() != '\n') {
    // Kills Xvfb before its log is read for the error message.
    process_.reset();
    const std::string output = ReadFile(log);
    std::remove(log.c_str());
    throw std::runtime_error("Xvfb did not start: " + output);
  }
  std::remove(log.c_str());
  // For a ready line of "5\n", the display becomes ":5".
  number.pop_back();
  display_ = ":" + number;
}

WindowManager::WindowManager(const XServer& server) {
  const std::string log = "/tmp/ifsdraw-wm-" + std::to_string(getpid()) + ".log";
  std::string earlier;
  // Like any client, it may find its connection dropped (see
  // WindowUnderTest) and is then started again.
  for (int attempt = 1; attempt <= 3; ++attempt) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // Each attempt gets a fresh pipe, and emplace ends any earlier process. A ready line counts
    // only when it is a bare newline. The logs of all attempts are collected for the error
    // message.
    process_.emplace(std::vector<std::string>{IFSDRAW_TEST_WINDOW_MANAGER},
                     Environment{{"DISPLAY", server.display()}, {"ASAN_OPTIONS", "detect_leaks=0"}}, log, ready[1]);
    close(ready[1]);
    const bool started = ReadyLine(ready[0], milliseconds(30000)) == "\n";
    if (!started) process_.reset();
    earlier += ReadFile(log);
    std::remove(log.c_str());
    if (started) return;
  }
  throw std::runtime_error("the window manager did not start: " + earlier);
}

void WritePpm(const Picture& picture, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  // Writes the same P6 header, with maxval 255 and a single newline before the pixels, that
  // ParsePpm accepts.
  out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
}

Picture ReadPicture(const std::string& path) {
  // ImageMagick converts to an 8-bit PPM on stdout; any failure gives an empty picture.
  const CommandResult converted = RunCommand({"convert", path, "-depth", "8", "ppm:-"}, {});
  if (converted.status != 0) return {};
  return ParsePpm(converted.out);
}

WindowUnderTest::WindowUnderTest(const XServer& server, const std::string& program,
                                 const std::vector<std::string>& arguments, const std::string& logFile,
                                 const Environment& locale)
    : environment_{{"DISPLAY", server.display()},
                   {"WAYLAND_DISPLAY", std::nullopt},
                   {"SDL_VIDEODRIVER", "x11"},
                   // SDL and Xlib keep some allocations until exit on purpose.
                   {"ASAN_OPTIONS", "detect_leaks=0"}},
      logFile_(logFile) {
  // The program alone runs in a Japanese locale, where the window speaks
  // Japanese unless --lang says otherwise (the tools keep the test's).
  Environment programs = environment_;
  // LC_ALL and LC_MESSAGES are removed because they would override LANG. The caller's locale
  // entries are appended after them, so in ExecArguments' map they win.
  programs.insert(programs.end(), {{"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", "ja_JP.UTF-8"}});
  programs.insert(programs.end(), locale.begin(), locale.end());
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // Xvfb now and then drops a connection the moment it accepts it while
  // other clients come and go; a program that could not connect is
  // started again.
  std::string earlier;
  // At most three starts. Each emplace destroys the previous ChildProcess, which ends that program
  // first.
  for (int attempt = 1; window_.empty(); ++attempt) {
    process_.emplace(argv, programs, logFile);
    window_ = FindWindow();
    if (!window_.empty()) break;
    earlier += Log();
    if (attempt == 3) throw std::runtime_error("no ifsdraw window appeared: " + earlier);
  }
  // Keys typed through XTEST go to the window that has the focus.
  const Clock::time_point deadline = Clock::now() + milliseconds(60000);
  for (;;) {
    RunCommand({"xdotool", "windowfocus", window_}, environment_);
    const CommandResult focus = RunCommand({"xdotool", "getwindowfocus"}, environment_);
    if (focus.out.substr(0, focus.out.find('\n')) == window_) break;
    if (Clock::now() >= deadline) throw std::runtime_error("the ifsdraw window did not take the focus");
    std::this_thread::sleep_for(milliseconds(100));
  }
}

std::string WindowUnderTest::FindWindow() {
  const Clock::time_point deadline = Clock::now() + milliseconds(60000);
  // Gives up early if the program has exited. The pattern matches a title that is exactly
  // "ifsdraw" or starts with "ifsdraw ".
  while (!process_->WaitForExit(milliseconds(0)) && Clock::now() < deadline) {
    // The title may already tell of an opening given on the command line.
    const CommandResult found =
        RunCommand({"xdotool", "search", "--onlyvisible", "--name", "^ifsdraw($| )"}, environment_);
    const std::string window = found.out.substr(0, found.out.find('\n'));
    if (!window.empty()) return window;
    std::this_thread::sleep_for(milliseconds(100));
  }
  return "";
}

void WindowUnderTest::Xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // A refused connection (see above) sent nothing, so trying again is safe.
  CommandResult result;
  // Up to five tries, 100 ms apart. The error reports the last attempt's stderr.
  for (int attempt = 1; attempt <= 5; ++attempt) {
    result = RunCommand(argv, environment_);
    if (result.status == 0) return;
    std::this_thread::sleep_for(milliseconds(100));
  }
  throw std::runtime_error("xdotool failed: " + result.err);
}

// A 30 ms delay between keys, where KeysAtOnce uses none.
void WindowUnderTest::Key(const std::string& keys) { SendKeys(keys, "30"); }

void WindowUnderTest::Signal(int number) { kill(process_->pid(), number); }

void WindowUnderTest::KeysAtOnce(const std::string& keys) { SendKeys(keys, "0"); }

void WindowUnderTest::SendKeys(const std::string& keys, const std::string& delayMs) {
  std::vector<std::string> arguments{"key", "--delay", delayMs};
  std::istringstream words(keys);
  // Each whitespace-separated word becomes one xdotool key argument.
  for (std::string key; words >> key;) arguments.push_back(key);
  Xdotool(arguments);
}

void WindowUnderTest::Type(const std::string& text) { Xdotool({"type", "--delay", "30", text}); }

void WindowUnderTest::PointerTo(int x, int y) {
  Xdotool({"mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
}

void WindowUnderTest::DragThrough(const std::vector<std::pair<int, int>>& points) {
  std::vector<std::string> arguments;
  // Builds a single chained xdotool command. For (10, 10) then (20, 20) it moves to the first
  // point, presses button 1, sleeps 0.05 s, moves to (20, 20), sleeps again, and finally releases
  // the button.
  for (size_t n = 0; n < points.size(); ++n) {
    for (const char* word : {"mousemove", "--window"}) arguments.push_back(word);
    arguments.push_back(window_);
    arguments.push_back(std::to_string(points[n].first));
    arguments.push_back(std::to_string(points[n].second));
    if (n == 0) arguments.insert(arguments.end(), {"mousedown", "1"});
    arguments.insert(arguments.end(), {"sleep", "0.05"});
  }
  arguments.insert(arguments.end(), {"mouseup", "1"});
  Xdotool(arguments);
}

void WindowUnderTest::WheelAt(int x, int y, bool up) {
  PointerTo(x, y);
  // In X, button 4 is a wheel notch up and button 5 a notch down.
  Xdotool({"click", up ? "4" : "5"});
}

void WindowUnderTest::ClickAt(int x, int y) {
  PointerTo(x, y);
  Xdotool({"click", "1"});
}

void WindowUnderTest::Drop(const std::string& kind, const std::string& what) {
  // Only a connection refused before anything was sent (status 3) is tried again.
  CommandResult result;
  for (int attempt = 1; attempt <= 5; ++attempt) {
    // Each drop attempt may take up to 30 seconds. Any final status other than 0 throws.
    result = RunCommand({IFSDRAW_TEST_DROP, window_, kind, what}, environment_, milliseconds(30000));
    if (result.status != 3) break;
    std::this_thread::sleep_for(milliseconds(100));
  }
  if (result.status != 0) throw std::runtime_error("the drop failed: " + result.err);
}

void WindowUnderTest::Resize(int width, int height) {
  // Moving to the origin first keeps the resized window wholly on the Xvfb screen.
  Xdotool({"windowmove", window_, "0", "0"});
  Xdotool({"windowsize", window_, std::to_string(width), std::to_string(height)});
}

Picture WindowUnderTest::Screenshot() {
  // Captures only this window's pixels, as an 8-bit PPM on stdout.
  const CommandResult shot = RunCommand({"import", "-window", window_, "-depth", "8", "ppm:-"}, environment_);
  if (shot.status != 0) return {};
  return ParsePpm(shot.out);
}

std::string WindowUnderTest::Property(const std::string& name) {
  // Returns xprop's output whatever its exit status.
  return RunCommand({"xprop", "-id", window_, name}, environment_).out;
}

std::string WindowUnderTest::Log() const { return ReadFile(logFile_); }

}  // namespace window_test
