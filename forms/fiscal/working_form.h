// The look of the fiscal forms that work alone and close themselves (the
// status check, the printing forms, invoice generation): a title, a static
// text saying what is being done and the label lbldocumento beside it.
#pragma once
#include "app/form.h"
#include <string>

namespace ludramek {

inline FormDef workingFormDef(std::string name, std::string title, std::string doing, int width = 4800) {
    FormDef d;
    d.name = std::move(name);
    d.title = std::move(title);
    d.width = width;
    d.height = 1200;
    // One line across the middle: what is being done, then the document.
    ControlDef label;
    label.kind = ControlKind::Label;
    label.name = "lbldocumento";
    label.width = 1740;
    label.left = width - 180 - label.width;
    label.top = 360;
    label.height = 420;
    ControlDef text;
    text.kind = ControlKind::Static;
    text.name = "CmStatic1";
    text.caption = std::move(doing);
    text.left = 180;
    text.top = 360;
    text.width = label.left - 60 - text.left;
    text.height = 420;
    d.controls = {text, label};
    return d;
}

} // namespace ludramek
