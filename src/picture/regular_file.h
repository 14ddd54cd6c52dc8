// Reading a whole file that the user or a drop named: only a regular file
// is read. A FIFO would block until a writer came, a device might never
// end, a folder is no file: each is refused at once.
#pragma once

#include <cstddef>
#include <string>

namespace picture {

enum class FileFault {
  kNone,
  kFolder,      // a folder
  kNotRegular,  // a FIFO, a device or a socket
  kCannotOpen,  // missing, or not ours to read
  kTooLarge,    // over the limit given
  kCannotRead,  // it failed while being read
};

struct FileBytes {
  FileFault fault = FileFault::kNone;
  std::string bytes;  // the whole file when there is no fault
};

// The bytes of the regular file at `path`, at most `limit` of them. It is
// opened without blocking and checked to be a regular file before a byte
// is read.
FileBytes ReadRegularFile(const std::string& path, size_t limit);

}  // namespace picture
