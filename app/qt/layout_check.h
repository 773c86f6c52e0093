// What a cashier would find wrong on a form as the Qt host draws it: two
// visible controls lying over one another (a frame over what it holds is
// fine), a caption or label cut by its control in the type the host gives
// it, a value box that cannot show its whole text, a list column narrower
// than its header, the widest value its mask can show or a value it shows,
// and what a finger must hit (a target, a list's rows, its scroll bar)
// smaller than a finger. Each problem names the control and the size it
// needs, in screen pixels.
#pragma once
#include <string>
#include <vector>

namespace ludramek::qt {

class FormView;

std::vector<std::string> layoutProblems(const FormView& view);

} // namespace ludramek::qt
