/*
 * Treats a box's text as a fixed field of 12 characters, padded before a character or correction
 * key changes one position and trimmed again afterwards.
 */
#include "forms/common/box_keypad.h"

#include "app/form_controls.h"

#include <algorithm>

namespace ludramek {

namespace {

constexpr size_t kEdit = 12;

std::string editField(const Control& box) {
    std::string f = box.text.substr(0, kEdit);
    f.resize(kEdit, ' ');
    return f;
}

size_t nonBlank(const std::string& f) { return size_t(std::count_if(f.begin(), f.end(), [](char c) { return c != ' '; })); }

void store(Control& box, std::string f) {
    // In an all-blank field the search gives npos, and npos + 1 wraps to 0, so everything is
    // erased.
    f.erase(f.find_last_not_of(' ') + 1);
    box.text = f;
}

} // namespace

void keypadAppend(Control& box, char key) {
    std::string f = editField(box);
    const size_t n = nonBlank(f);
    // Gaps are not counted: in "1 5" n is 2, so a 7 replaces the 5.
    if (n < kEdit) f[n] = key;
    store(box, f);
}

void keypadCorrect(Control& box) {
    std::string f = editField(box);
    const size_t n = nonBlank(f);
    if (n > 0) f[n - 1] = ' ';
    store(box, f);
}

void keypadClear(Control& box) { box.text.clear(); }

} // namespace ludramek
