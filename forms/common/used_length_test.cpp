/*
 * Runs one table of texts through the three fixed widths, 120, 12 and 80, then checks how a print
 * command is put together from padded parts.
 */
#include "forms/common/used_length.h"

#include <gtest/gtest.h>
#include <string>

namespace ludramek {
namespace {

// Also cuts a text longer than `width`, since resize works both ways.
std::string padded(std::string s, size_t width) {
    s.resize(width, ' ');
    return s;
}

struct LengthCase {
    const char* what;
    std::string text;
    int comando, variable, campo;   // tamanoComando / tamanoVariable / tamanoCampo
};

TEST(UsedLength, MeasuresUpToTheLastNonBlankCharacter) {
    const std::string full120(120, 'X');
    std::string last120 = padded("", 120);
    // Index 119 is the last of 120 positions, so only the 120-wide measure sees the 'Z'; the other
    // two find blanks and give 0.
    last120[119] = 'Z';
    // "PRINT /D:LPT1" has 13 characters, so the 12-wide measure stops at 12. The NUL case passes
    // its length of 4, because a plain literal would end at the first NUL.
    const LengthCase cases[] = {
        {"all blank", padded("", 120), 0, 0, 0},
        {"empty text counts as blanks", "", 0, 0, 0},
        {"one blank inside", padded("PRINT /D:LPT1", 120), 13, 12, 13},
        // Two blanks inside are part of the text: joining after it keeps "E".
        {"two blanks inside", padded("ABCD  E", 120), 7, 7, 7},
        {"folder with a blank inside", padded("C:\\MIS FOTOS\\", 120), 13, 12, 13},
        {"fills every position", full120, 120, 12, 80},
        {"only the last position", last120, 120, 0, 0},
        {"customer code J + 9 digits", padded("J123456789", 12), 10, 10, 10},
        {"customer code J + 10 digits", padded("J1234567890", 12), 11, 11, 11},
        {"NUL bytes count as blanks", std::string("AB\0\0", 4), 2, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tamanoComando(c.text), c.comando);
        EXPECT_EQ(tamanoVariable(c.text), c.variable);
        EXPECT_EQ(tamanoCampo(c.text), c.campo);
    }
}

TEST(UsedLength, PrintCommandKeepsTheFileOneArgument) {
    // The file name holds a blank yet must stay one argument, while the quotes in the final part
    // keep "X Y" together.
    const auto cmd = printCommand(padded("COPY  /B", 120), "DOCUMENTOS\\7 -12.PRE", padded("LPT1: \"X Y\"", 120));
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->program, "COPY");
    EXPECT_EQ(cmd->args, (std::vector<std::string>{"/B", "DOCUMENTOS\\7 -12.PRE", "LPT1:", "X Y"}));
    // A blank command gives nothing even when a file and a final part are there.
    EXPECT_EQ(printCommand(padded("", 120), "F01.TXT", padded("/X", 120)), std::nullopt);
}

} // namespace
} // namespace ludramek
