/*
 * Sends mouse and keyboard input through the X server by running xdotool, and tells when the
 * application has received it. Each input call returns after its xdotool process has ended.
 * delivered() then sends a numbered client message to a window of the application, and Watch, a
 * native event filter, records the number when Qt takes it from the queue. Because the mark is
 * queued after the input, its arrival means the input sent before has arrived too.
 */
#include "app/qt/testing/real_input.h"
#include "app/qt/testing/real_display.h"
#include <QCoreApplication>
#include <chrono>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <xcb/xcb.h>
#include <X11/Xlib.h>   // last: its macros clash with other headers

extern char** environ;

namespace ludramek::qt::real {

// Notes the last mark the application took from its X event queue.
struct RealInput::Watch : QAbstractNativeEventFilter {
    // Set before the filter is installed and only read afterwards. seen is atomic because the
    // application's thread writes it while delivered() polls it from another.
    std::uint32_t atom = 0;
    std::atomic<std::uint32_t> seen{0};
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        // The high bit marks events that came through XSendEvent, as these do: 161 & 0x7f = 33,
        // the code of a client message.
        if ((ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        auto* cm = static_cast<xcb_client_message_event_t*>(message);
        if (cm->type != atom) return false;
        seen = cm->data.data32[0];
        // Stops Qt from handling the mark any further.
        return true;
    }
};

// Needs the QApplication to exist already, for the filter to be installed on it.
RealInput::RealInput(const RealDisplay& display) : xdotool_(findProgram("xdotool")), watch_(std::make_unique<Watch>()) {
    if (xdotool_.empty()) throw std::runtime_error("xdotool is not installed (Debian package xdotool)");
    Display* dpy = XOpenDisplay(display.name().c_str());
    if (!dpy) throw std::runtime_error("cannot open the display " + display.name());
    connection_ = dpy;
    atom_ = XInternAtom(dpy, "_LUDRAMEK_INPUT_MARK", False);
    watch_->atom = std::uint32_t(atom_);
    QCoreApplication::instance()->installNativeEventFilter(watch_.get());
}

RealInput::~RealInput() {
    // The application may have ended first; then there is nothing left to remove the filter from.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(watch_.get());
    if (connection_) XCloseDisplay(static_cast<Display*>(connection_));
}

void RealInput::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> all = {xdotool_};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers lead into the strings of all, which therefore stays unchanged until the spawn.
    // No shell is involved, so blanks and quotes in an argument arrive as they are.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, xdotool_.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot run xdotool");
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const auto& a : args) line += " " + a;
        throw std::runtime_error("xdotool" + line + " failed");
    }
}

void RealInput::click(QPoint at) {
    xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
}

void RealInput::doubleClick(QPoint at) {
    xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "--repeat", "2",
             "--delay", "60", "1"});
}

void RealInput::wheel(QPoint at, int steps) {
    if (steps == 0) return;
    // X reports the wheel as buttons, 4 for up and 5 for down: steps of -3 gives three clicks of
    // button 4.
    xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "--repeat",
             std::to_string(steps < 0 ? -steps : steps), "--delay", "20", steps < 0 ? "4" : "5"});
}

void RealInput::key(const std::string& keys) {
    std::vector<std::string> args = {"key", "--delay", "20"};
    size_t start = 0;
    while (start < keys.size()) {
        // "Tab Tab Return" becomes three arguments pressed in turn; repeated blanks add no empty
        // ones.
        size_t end = keys.find(' ', start);
        if (end == std::string::npos) end = keys.size();
        if (end > start) args.push_back(keys.substr(start, end - start));
        start = end + 1;
    }
    xdotool(args);
}

void RealInput::type(const std::string& text) {
    // The "--" ends the options, so a text such as "-5" is typed and not read as one.
    xdotool({"type", "--delay", "15", "--", text});
}

// Must not be called on the application's thread: the sleep would hold up the event loop that has
// to take the mark, and the wait would end in false.
bool RealInput::delivered(unsigned long window, int boundMs) {
    auto* dpy = static_cast<Display*>(connection_);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = atom_;
    ev.xclient.format = 32;
    // Each mark has a new number, so one from an earlier call that arrives late is not mistaken
    // for this one.
    ev.xclient.data.l[0] = long(++sent_);
    // With NoEventMask the event goes to the client that created the window, so window must be one
    // of the application's own.
    XSendEvent(dpy, window, False, NoEventMask, &ev);
    XSync(dpy, False);
    for (int waited = 0; waited <= boundMs; waited += 2) {
        if (watch_->seen.load() == sent_) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return watch_->seen.load() == sent_;
}

} // namespace ludramek::qt::real
