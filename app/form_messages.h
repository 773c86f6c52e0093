// Message boxes: what a form asks the host to show and the answers.
#pragma once
#include <string>

namespace ludramek {

enum class MsgIcon { None, Stop, Exclamation, Question, Information };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

struct Message {
    std::string text;
    std::string title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;  // Yes/No boxes: the default button
    // The message as its step gave it when the box shows only part of it: a
    // store fault's message whose cause the press told before shows only
    // what it alone has to say (app/kept_work.h). "" when shown as given.
    std::string given;
};

} // namespace ludramek
