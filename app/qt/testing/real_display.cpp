/*
 * Runs an Xvfb server as a child process, puts a QApplication on it and reads the screen's pixels
 * back. At most one RealDisplay exists, held by current(); open() reuses or replaces it, and a
 * googletest environment closes it after the tests. The constructor checks the programs, forks the
 * server, waits for its display number and only then sets the environment Qt reads. grab() uses a
 * separate X connection, made on its first call and guarded by a mutex, so it does not depend on
 * the application's thread. The destructor takes these down in the opposite direction, the server
 * last.
 */
#include "app/qt/testing/real_display.h"
#include <QApplication>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
// X11 last: its macros (None, Bool ...) clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace ludramek::qt::real {

namespace {

// The display ends with the tests, before the program's statics go.
class CloseAtTheEnd : public ::testing::Environment {
public:
    void TearDown() override { RealDisplay::close(); }
};
// Registered while the program's statics are built, so a test program that links this needs no
// code in its main. googletest owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const closeAtTheEnd = ::testing::AddGlobalTestEnvironment(new CloseAtTheEnd);

std::unique_ptr<RealDisplay>& current() {
    static std::unique_ptr<RealDisplay> display;
    return display;
}

// The display number Xvfb writes to `fd` once it accepts clients; empty
// when it ends or says nothing within the bound.
std::string readDisplayNumber(int fd, int boundMs) {
    std::string digits;
    // Waits in slices of 100 ms, each poll counted as a whole slice: a bound of 15000 allows 150
    // of them. A poll broken off by a signal is not counted.
    for (int waited = 0; waited < boundMs;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno == EINTR) continue;
        waited += 100;
        if (ready <= 0) continue;
        char ch;
        const ssize_t n = ::read(fd, &ch, 1);
        // End of file before the newline means the server has gone; digits read so far are
        // dropped, since the number may be cut short.
        if (n <= 0) return {};
        if (ch == '\n') return digits;
        digits += ch;
    }
    return {};
}

std::string tail(const std::filesystem::path& file) {
    FILE* f = std::fopen(file.c_str(), "r");
    if (!f) return {};
    std::string text;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    // The last 600 bytes at most, where a server that failed has written its reason; empty when
    // the file cannot be opened.
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

} // namespace

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // For "/usr/bin:/bin" the first round takes positions 0 to 8 and the next starts at 9; after
    // the last folder start is past the length and the loop ends. Empty entries are skipped.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

RealDisplay& RealDisplay::open(QSize screen) {
    auto& d = current();
    if (d && d->size_ == screen) return *d;
    // The old application must be gone before the new one is made, since Qt allows one
    // QApplication at a time. References returned by an earlier open() at another size are dead
    // from here on.
    close();
    d.reset(new RealDisplay(screen));
    return *d;
}

void RealDisplay::close() { current().reset(); }

RealDisplay::RealDisplay(QSize screen) : size_(screen) {
    const std::string xvfb = findProgram("Xvfb");
    if (xvfb.empty())
        throw std::runtime_error("Xvfb is not installed: the Qt host's tests run on a real X server "
                                 "(Debian package xvfb; setup.sh installs it)");
    if (findProgram("xdotool").empty())
        throw std::runtime_error("xdotool is not installed: the Qt host's tests press keys and buttons "
                                 "through the X server with it (Debian package xdotool; setup.sh installs it)");
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("ludramek-xvfb-" + std::to_string(::getpid()) + ".log");
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    // Only the reading end is closed on exec; the writing end must stay open in Xvfb, which is
    // told its descriptor number by -displayfd.
    const std::string fd = std::to_string(fds[1]);
    const std::string geometry = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", geometry, "-dpi", "96",
                                     "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Taken before the fork, for the child to compare with.
    const pid_t parent = ::getpid();
    server_ = ::fork();
    if (server_ < 0) throw std::runtime_error("cannot start Xvfb: fork failed");
    if (server_ == 0) {
        // The server ends with the test program, however that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Had the parent ended before prctl took effect, its death signal would never come, so the
        // child checks that it still has the same parent.
        if (::getppid() != parent) ::_exit(1);
        const int null = ::open("/dev/null", O_RDONLY);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (null >= 0) ::dup2(null, 0);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        ::setpgid(0, 0);   // a terminal's Ctrl+C reaches the test program, which ends it
        ::execv(xvfb.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent has closed its own writing end by now; otherwise a server that dies at once would
    // not show as end of file, and the whole bound would be waited out.
    const std::string number = readDisplayNumber(fds[0], 15000);
    ::close(fds[0]);
    // The log is read before it matters no more, for the error text. The destructor does not run
    // when a constructor throws, so the server is killed and reaped here.
    if (number.empty()) {
        const std::string said = tail(log);
        ::kill(server_, SIGKILL);
        ::waitpid(server_, nullptr, 0);
        server_ = -1;
        throw std::runtime_error("Xvfb did not start (" + xvfb + " " + geometry + "): " + said);
    }
    std::filesystem::remove(log);
    name_ = ":" + number;
    ::setenv("DISPLAY", name_.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // A desktop's own scaling, font resolution or theme would change sizes and looks on the test
    // display, so these are cleared before the application starts.
    for (const char* v : {"WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                          "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_QPA_PLATFORMTHEME"})
        ::unsetenv(v);
    // QApplication keeps referring to argc and argv for as long as it lives, so they are static
    // and not locals of the constructor.
    static int argc = 1;
    static char program[] = "ludramek-test";
    static char* argv0[] = {program, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv0);
}

// Both X clients of this process let go before the server ends: Xlib's default reaction to a lost
// connection is to exit the program. waitpid then keeps the ended server from staying behind as a
// zombie.
RealDisplay::~RealDisplay() {
    reader_.reset();
    app_.reset();
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
    }
}

// A connection of its own and a shared-memory picture of the whole screen,
// which the server fills in one request.
struct RealDisplay::Reader {
    Display* dpy = nullptr;
    XShmSegmentInfo shm{};
    XImage* image = nullptr;

    explicit Reader(const std::string& name, QSize size) {
        dpy = XOpenDisplay(name.c_str());
        // Leaves dpy open and image null when there is no shared memory; grab() then falls back to
        // XGetImage. A null dpy means no picture at all.
        if (!dpy || !XShmQueryExtension(dpy)) return;
        const int screen = DefaultScreen(dpy);
        image = XShmCreateImage(dpy, DefaultVisual(dpy, screen), unsigned(DefaultDepth(dpy, screen)), ZPixmap, nullptr,
                                &shm, unsigned(size.width()), unsigned(size.height()));
        if (!image) return;
        shm.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(image->height), IPC_CREAT | 0600);
        shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        shmctl(shm.shmid, IPC_RMID, nullptr);   // gone once both sides let go
        if (shm.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(dpy, &shm)) {
            XDestroyImage(image);
            image = nullptr;
        }
        XSync(dpy, False);
    }
    ~Reader() {
        if (image) {
            // The server lets go of the segment first, and this process unmaps it last, once the
            // image pointing into it is gone.
            XShmDetach(dpy, &shm);
            XDestroyImage(image);
            shmdt(shm.shmaddr);
        }
        if (dpy) XCloseDisplay(dpy);
    }
};

QImage RealDisplay::grab(QRect area) const {
    const QRect screen(QPoint(0, 0), size_);
    // An empty area means the whole screen; one that lies wholly outside it gives a null image.
    area = area.isEmpty() ? screen : area.intersected(screen);
    if (area.isEmpty()) return {};
    // Covers the making of the reader, the request and the copying, because callers on different
    // threads share one connection and one picture buffer.
    std::lock_guard<std::mutex> lock(readerLock_);
    if (!reader_) reader_ = std::make_unique<Reader>(name_, size_);
    Display* dpy = reader_->dpy;
    if (!dpy) return {};
    XImage* img = nullptr;
    bool own = false;
    // The whole screen is fetched whatever the area, as the shared picture has the screen's size;
    // the area is cut out below.
    if (reader_->image && XShmGetImage(dpy, DefaultRootWindow(dpy), reader_->image, 0, 0, AllPlanes)) {
        img = reader_->image;
    } else {
        img = XGetImage(dpy, DefaultRootWindow(dpy), 0, 0, unsigned(size_.width()), unsigned(size_.height()),
                        AllPlanes, ZPixmap);
        // This picture was made for this call and is freed at the end, while the reader's is kept
        // for the next one.
        own = true;
    }
    if (!img) return {};
    QImage out(area.size(), QImage::Format_RGB32);
    // True when the server's pixels already have the layout of QRgb on a little-endian machine, so
    // rows can be copied as 32-bit words instead of pixel by pixel.
    const bool direct = img->bits_per_pixel == 32 && img->byte_order == LSBFirst && img->red_mask == 0xff0000 &&
                        img->green_mask == 0xff00 && img->blue_mask == 0xff;
    for (int y = 0; y < area.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (direct) {
            // For an area at (10, 20) on a screen 1024 wide, with 4096 bytes a line, row 0 starts
            // at byte 20 * 4096 and then 10 pixels to the right.
            const auto* from =
                reinterpret_cast<const std::uint32_t*>(img->data + (area.y() + y) * img->bytes_per_line) + area.x();
            // The top byte is unused by the X server's picture, while Format_RGB32 expects it to
            // be 0xff.
            for (int x = 0; x < area.width(); ++x) line[x] = from[x] | 0xff000000u;
            continue;
        }
        for (int x = 0; x < area.width(); ++x) {
            const unsigned long p = XGetPixel(img, area.x() + x, area.y() + y);
            line[x] = qRgb(int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff));
        }
    }
    if (own) XDestroyImage(img);
    return out;
}

} // namespace ludramek::qt::real
