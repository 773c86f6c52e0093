// The events a form and its controls raise, their arguments and the
// procedures bound to them.
#pragma once
#include <functional>

namespace ludramek {

enum class Event {
    Opened, CloseRequest, Closed,
    Click, KeyPress, Change, GotFocus, LostFocus, Timer,
    RowClick, DoubleClick, Selection, HeaderClick,
};

// Arguments of an event. keyCode is by reference: a procedure may change it
// (0 swallows the key). cancel: set by a close-request procedure to keep the
// form open.
struct EventArgs {
    int index = 0;             // element of a control array (1..), else 0
    int keyCode = 0;
    bool cancel = false;
    int row = 0, column = 0;   // list views
};

using Procedure = std::function<void(EventArgs&)>;

} // namespace ludramek
