// A real X display for the Qt host's tests: Debian's Xvfb, started by the
// test program on a display number of its own (Xvfb picks a free one, so
// test programs run side by side), with the test program's QApplication on
// it (platform xcb). No window manager runs: a workstation's kiosk runs the
// point of sale alone on X. A missing Xvfb or xdotool fails with a message
// that names the package (setup.sh installs them).
#pragma once
#include <QImage>
#include <QRect>
#include <QSize>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>

class QApplication;

namespace ludramek::qt::real {

class RealDisplay {
public:
    // The display of this test program at `screen` (24-bit colour, 96 dpi),
    // started on first use; asked for at another size, the display and the
    // application are started again at that size. Throws std::runtime_error
    // when Xvfb or xdotool is missing or the server does not start.
    static RealDisplay& open(QSize screen);
    // Ends the application and the server (the test program's main does
    // it at the end; the server also ends with the test program).
    static void close();

    QSize size() const { return size_; }
    // The display's name for X clients (":12").
    const std::string& name() const { return name_; }

    // The picture the X server shows now in `area` (the whole screen when
    // empty), read from the server on a connection of its own: callable
    // from any thread, also while the application's thread is busy.
    QImage grab(QRect area = {}) const;

    ~RealDisplay();
    RealDisplay(const RealDisplay&) = delete;
    RealDisplay& operator=(const RealDisplay&) = delete;

private:
    explicit RealDisplay(QSize screen);

    struct Reader;   // the connection grab() reads the screen on

    QSize size_;
    std::string name_;
    pid_t server_ = -1;
    std::unique_ptr<QApplication> app_;
    mutable std::mutex readerLock_;
    mutable std::unique_ptr<Reader> reader_;
};

// A program on the PATH ("/usr/bin/xdotool"); empty when there is none.
std::string findProgram(const std::string& name);

} // namespace ludramek::qt::real
