// The dialogs of this folder are laid out in pixels of a 96-dpi screen; form
// definitions hold twips (15 to the pixel), which the hosts scale.
#pragma once
#include "app/form.h"

namespace ludramek {
constexpr int px(int pixels) { return pixels * kTwipsPerPixel; }
}
