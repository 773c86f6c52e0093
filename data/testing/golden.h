// Comparing a file the system wrote with its golden file, byte for byte.
//
//     EXPECT_TRUE(matchesGolden(LUDRAMEK_SOURCE "/forms/reports/golden/X.TXT", written));
//
// A difference names the first line that differs, both ways. With
// LUDRAMEK_UPDATE_GOLDEN=1 in the environment the golden file is written
// instead (then read the new file before committing it).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ludramek::testing {

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "line N: expected "...", got "..."" for the first line where two texts part.
inline std::string firstDifference(const std::string& expected, const std::string& actual) {
    size_t line = 1, start = 0;
    for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        if (expected[i] != actual[i]) break;
        if (expected[i] == '\n') ++line, start = i + 1;
    }
    auto lineAt = [&](const std::string& s) {
        return start >= s.size() ? std::string("(end)") : s.substr(start, s.find('\n', start) - start);
    };
    return "line " + std::to_string(line) + ": expected \"" + lineAt(expected) + "\", got \"" + lineAt(actual) + "\"";
}

inline ::testing::AssertionResult matchesGolden(const std::filesystem::path& golden, const std::string& actual) {
    if (const char* update = std::getenv("LUDRAMEK_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << actual;
        return ::testing::AssertionSuccess();
    }
    if (!std::filesystem::exists(golden)) return ::testing::AssertionFailure() << golden << " does not exist";
    const std::string expected = readBytes(golden);
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << golden.filename() << " differs at " << firstDifference(expected, actual);
}

} // namespace ludramek::testing
