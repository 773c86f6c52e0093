// What a test driving the headless host reads back from the screen.
#pragma once
#include "app/headless.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ludramek::test_support {

// The texts of the boxes shown since the host had shown `from` of them.
inline std::vector<std::string> messagesFrom(const HeadlessHost& host, size_t from) {
    std::vector<std::string> texts;
    for (size_t i = from; i < host.messages.size(); ++i) texts.push_back(host.messages[i].text);
    return texts;
}

} // namespace ludramek::test_support
