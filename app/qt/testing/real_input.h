// A person's hand on the real display: the pointer moved and its button
// pressed and released, keys pressed and text typed, all through the X
// server (xdotool's XTEST requests), so that the application gets them as it
// gets a person's, from the server, wherever its windows are. A mark sent
// after them tells when the application has taken them from its queue.
#pragma once
#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ludramek::qt::real {

class RealDisplay;

class RealInput {
public:
    // Installs the watch for its marks in the application: construct it on
    // the application's thread; it may be used from any one thread after.
    explicit RealInput(const RealDisplay& display);
    ~RealInput();
    RealInput(const RealInput&) = delete;
    RealInput& operator=(const RealInput&) = delete;

    // A tap: the left button pressed and released at `at` (screen pixels).
    void click(QPoint at);
    void doubleClick(QPoint at);
    // The wheel turned at `at`: positive steps scroll down.
    void wheel(QPoint at, int steps);
    // Keys by their X names, several separated by blanks: "Return", "F10",
    // "alt+a", "BackSpace".
    void key(const std::string& keys);
    // Text typed key by key (UTF-8).
    void type(const std::string& text);

    // Sends a mark to the application's window `window` (an X window id)
    // after everything sent so far; true once the application has taken it
    // from its event queue, within `boundMs`.
    bool delivered(unsigned long window, int boundMs);

private:
    void xdotool(const std::vector<std::string>& args);

    struct Watch;
    std::string xdotool_;
    void* connection_ = nullptr;   // Display*, the marks' own connection
    unsigned long atom_ = 0;
    std::unique_ptr<Watch> watch_;
    std::uint32_t sent_ = 0;
};

} // namespace ludramek::qt::real
