#include "forms/common/button_caption.h"
#include "forms/tables/waiter_picker.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

TEST(ButtonCaption, OneWordPerLine) {
    struct Case { const char* text; int pieces; const char* first; const char* caption; } cases[] = {
        {"JUAN PEREZ", 5, "", "JUAN\nPEREZ"},
        {"JUAN PEREZ", 4, "007", "007\nJUAN\nPEREZ"},
        {"JUAN  PEREZ", 5, "", "JUANPEREZ"},                        // two blanks join the words
        {"UNO DOS TRES CUATRO CINCO SEIS", 5, "", "UNO\nDOS\nTRES\nCUATRO\nCINCO"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ FIN", 5, "", "ABCDEFGHIJKLMNOPQRST\nFIN"},
        {"ABCDEFGHIJKLMNOPQRS FIN", 5, "", "ABCDEFGHIJKLMNOPQRS\nFIN"},
        {"   ", 5, "", ""},
        {"PE\xD1" "A", 5, "", "PE\xC3\x91" "A"},                    // shown as UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(wordCaption(c.text, c.pieces, c.first), c.caption) << c.text;
    EXPECT_EQ(waiterCaption("012", "ANA MARIA DEL CARMEN RUIZ", true), "012\nANA\nMARIA\nDEL\nCARMEN");
    EXPECT_EQ(waiterCaption("012", "ANA MARIA DEL CARMEN RUIZ", false), "ANA\nMARIA\nDEL\nCARMEN\nRUIZ");
}

} // namespace
} // namespace ludramek

namespace ludramek {
namespace {

// The panel's rule: no break after a word of 20 characters, 50 characters
// with each break counted as two.
TEST(ButtonCaption, PanelButtons) {
    struct Case { const char* text; const char* caption; } cases[] = {
        {"BEBIDAS", "BEBIDAS"},
        {"POSTRES Y DULCES", "POSTRES\nY\nDULCES"},
        {"COMIDA CRIOLLA TIPICA REGIONAL", "COMIDA\nCRIOLLA\nTIPICA\nREGIONAL"},
        {"A B C D E F G", "A\nB\nC\nD\nE"},
        {"PLATOS  FUERTES", "PLATOSFUERTES"},
        {"A  B  C  D", "ABC"},
        {" A B C D E", "A\nB\nC\nD"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ ABC", "ABCDEFGHIJKLMNOPQRSTABC"},
        {"ABCDEFGHIJKLMNOPQRST UV", "ABCDEFGHIJKLMNOPQRSTUV"},
        {"ABCDEFGHIJKLMNOPQRS TU", "ABCDEFGHIJKLMNOPQRS\nTU"},
        {"                              ", ""},
        {"AAAAAAAAA BBBBBBBBB CCCCCCCCC DDDDDDDDD EEEEEEEEE", "AAAAAAAAA\nBBBBBBBBB\nCCCCCCCCC\nDDDDDDDDD\nEEEEEE"},
        {"HAMBURGUESA DOBLE CON QUESO Y TOCINETA", "HAMBURGUESA\nDOBLE\nCON\nQUESO\nY"},
    };
    for (const Case& c : cases) EXPECT_EQ(wordCaption(c.text, kPanelCaption), c.caption) << c.text;
}

} // namespace
} // namespace ludramek
