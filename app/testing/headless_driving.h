// What a test driving the headless host types and reads back from the screen.
#pragma once
#include "app/headless.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ludramek::test_support {

// Types `text` into the focused control key by key, as on the screen.
inline void typeKeys(HeadlessHost& host, const std::string& text) {
    for (unsigned char ch : text) host.key(ch);
}

// Types into element `index` of the control array `name`, key by key.
inline void typeInto(HeadlessHost& host, const std::string& name, int index, const std::string& text) {
    host.focus(name, index);
    typeKeys(host, text);
}

// The texts of the boxes shown since the host had shown `from` of them.
inline std::vector<std::string> messagesFrom(const HeadlessHost& host, size_t from) {
    std::vector<std::string> texts;
    for (size_t i = from; i < host.messages.size(); ++i) texts.push_back(host.messages[i].text);
    return texts;
}

} // namespace ludramek::test_support
