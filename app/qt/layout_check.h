// What a cashier would find wrong on a form as the Qt host draws it: two
// visible controls lying over one another (a frame over what it holds is
// fine), a caption or label cut by its control in the type the host gives
// it, a value box that cannot show its whole text, a list column narrower
// than its header, the widest value its mask can show or a value it shows
// (a name may wrap between words onto the lines a row holds),
// what a finger must hit (a target, a list's rows, its scroll bar) smaller
// than a finger; and a message box that does not show its whole text on the
// screen. Each problem names the control and the size it
// needs, in screen pixels.
#pragma once
#include <string>
#include <vector>

class QWidget;

namespace ludramek::qt {

class FormView;

std::vector<std::string> layoutProblems(const FormView& view);

// A message box as it is shown: its text whole (each line of it within the
// label that holds it, wrapped between words), its buttons' captions whole,
// and the box wholly on its screen.
std::vector<std::string> messageProblems(const QWidget& box);

} // namespace ludramek::qt
