// The seat-count dialog FRMSILLAS: into how many seats (1 to 4) a table's
// order is split. It hands the number to the split screen and closes when
// that screen returns.
#pragma once
#include "app/form.h"
#include <memory>

namespace ludramek {
std::unique_ptr<Form> makeSeatCountForm();
}
