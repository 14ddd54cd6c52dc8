// Drops a file, or a text, on a window as a file manager or a browser
// would, for the window tests: the source side of the XDND protocol, with
// nothing around it. It offers one type (text/uri-list for a file,
// text/plain for a text), sends Enter, Position and, once the window has
// answered, Drop; it hands the data over when the window asks for the
// selection, and ends when the window says it has finished.
//
//   ifsdraw_test_drop WINDOW_ID --file PATH | --text TEXT
//
// Exit status: 0 when the window took the drop, 1 when it did not answer
// in time or refused it, 2 for bad arguments, 3 without a display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

Display* display = nullptr;

// A file's name as a URI of text/uri-list: every byte but the unreserved
// ones percent-encoded.
std::string FileUri(const std::string& path) {
  std::string uri = "file://";
  for (const unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr("/._-~", c)) {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "\r\n";
}

Atom Intern(const char* name) { return XInternAtom(display, name, False); }

void Send(Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[2], "--file") != 0 && std::strcmp(argv[2], "--text") != 0)) {
    std::fprintf(stderr, "usage: ifsdraw_test_drop WINDOW_ID --file PATH | --text TEXT\n");
    return 2;
  }
  const bool file = std::strcmp(argv[2], "--file") == 0;
  const Window target = std::strtoul(argv[1], nullptr, 0);
  display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "ifsdraw_test_drop: cannot open the display\n");
    return 3;
  }
  const Atom selection = Intern("XdndSelection");
  const Atom enter = Intern("XdndEnter");
  const Atom position = Intern("XdndPosition");
  const Atom status = Intern("XdndStatus");
  const Atom drop = Intern("XdndDrop");
  const Atom finished = Intern("XdndFinished");
  const Atom copy = Intern("XdndActionCopy");
  const Atom offered = Intern(file ? "text/uri-list" : "text/plain");
  const std::string data = file ? FileUri(argv[3]) : std::string(argv[3]);

  const Window source =
      XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
  XSetSelectionOwner(display, selection, source, CurrentTime);

  // The pointer over the window's top left corner, in the root's terms.
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, target, DefaultRootWindow(display), 10, 10, &x, &y, &child);

  constexpr long kVersion = 5;
  Send(target, enter, static_cast<long>(source), kVersion << 24, static_cast<long>(offered), None, None);
  Send(target, position, static_cast<long>(source), 0, (static_cast<long>(x) << 16) | y, CurrentTime,
       static_cast<long>(copy));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (XPending(display) == 0) {
      usleep(5000);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ClientMessage && event.xclient.message_type == status) {
      if ((event.xclient.data.l[1] & 1) == 0) {
        std::fprintf(stderr, "ifsdraw_test_drop: the window does not take %s\n", file ? "files" : "text");
        return 1;
      }
      Send(target, drop, static_cast<long>(source), 0, CurrentTime, 0, 0);
    } else if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XEvent reply{};
      reply.xselection.type = SelectionNotify;
      reply.xselection.display = display;
      reply.xselection.requestor = request.requestor;
      reply.xselection.selection = request.selection;
      reply.xselection.target = request.target;
      reply.xselection.time = request.time;
      reply.xselection.property = None;
      if (request.target == offered) {
        XChangeProperty(display, request.requestor, request.property, offered, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
        reply.xselection.property = request.property;
      }
      XSendEvent(display, request.requestor, False, NoEventMask, &reply);
      XFlush(display);
    } else if (event.type == ClientMessage && event.xclient.message_type == finished) {
      XCloseDisplay(display);
      return 0;
    }
  }
  std::fprintf(stderr, "ifsdraw_test_drop: the window did not take the drop in time\n");
  return 1;
}
