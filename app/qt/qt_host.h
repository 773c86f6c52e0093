// The workstation host: draws the forms of the system with Qt Widgets and
// turns touches, clicks and keys into the forms' events. Form code never sees
// Qt; this header does not include it either.
#pragma once
#include <string>

namespace ludramek {

struct Installation;

// Runs the point of sale on the screen: opens `startForm` on the installation
// and returns when that form has closed. The return value is the program's
// exit code (0 normal end, non-zero when the screen could not be started).
int runQtHost(Installation& inst, const std::string& startForm);

// Tells on the screen, in the host's message box, why the point of sale
// could not start (`why`: its data folder missing, its data server out of
// reach), and returns once the person there has answered it: a workstation
// started without a terminal shows why it ends.
void tellUnstarted(const std::string& why);

} // namespace ludramek
