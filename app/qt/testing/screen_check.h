// The real screen against the application's windows: what the X server
// shows where each window lies must be what the application last drew into
// it (a window drawn before the work behind it starts; no trace of a closed
// window over the ones below), and every window lies wholly on the screen. Run on the
// application's thread; the server's picture comes from a connection of its
// own, so the check also sees what a busy application has left on it.
#pragma once
#include <QImage>
#include <QSize>
#include <string>
#include <vector>

class QWidget;

namespace ludramek::qt::real {

class RealDisplay;

// The application's windows now shown, the bottom one first (the forms'
// windows in the order given, then any other window: message boxes, lists
// that drop down).
std::vector<QWidget*> shownWindows(const std::vector<QWidget*>& formsBottomFirst);

// Windows not wholly on a screen of `screen` size: "TITLE: WxH at X,Y".
std::vector<std::string> offScreen(const std::vector<QWidget*>& windows, QSize screen);

// Windows of which the screen shows something else than what the
// application drew into them (their backing store) in more than a sliver of
// their visible part: "TITLE (WxH at X,Y): N % of it differs ...".
// `seen`, when given, gets the server's picture.
std::vector<std::string> screenDiffers(const RealDisplay& display, const std::vector<QWidget*>& windows,
                                       QImage* seen = nullptr);

} // namespace ludramek::qt::real
