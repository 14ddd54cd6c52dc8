#include "picture/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace picture {
namespace {

FileFault FaultOfKind(mode_t mode) {
  if (S_ISDIR(mode)) return FileFault::kFolder;
  return S_ISREG(mode) ? FileFault::kNone : FileFault::kNotRegular;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

FileBytes ReadRegularFile(const std::string& path, size_t limit) {
  // Looked at first, so that a device is not even opened.
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return {FileFault::kCannotOpen, {}};
  if (const FileFault fault = FaultOfKind(info.st_mode); fault != FileFault::kNone) return {fault, {}};
  // Non-blocking, and looked at again once open: it may have been swapped
  // for a FIFO meanwhile.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.fd() < 0) return {FileFault::kCannotOpen, {}};
  if (::fstat(file.fd(), &info) != 0) return {FileFault::kCannotRead, {}};
  if (const FileFault fault = FaultOfKind(info.st_mode); fault != FileFault::kNone) return {fault, {}};
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > limit) return {FileFault::kTooLarge, {}};
  FileBytes read;
  read.bytes.reserve(static_cast<size_t>(info.st_size));
  char block[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.fd(), block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {FileFault::kCannotRead, {}};
    if (got == 0) return read;
    // The file may grow while it is read.
    if (read.bytes.size() + static_cast<size_t>(got) > limit) return {FileFault::kTooLarge, {}};
    read.bytes.append(block, static_cast<size_t>(got));
  }
}

}  // namespace picture
