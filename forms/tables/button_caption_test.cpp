#include "forms/common/button_caption.h"
#include "forms/tables/waiter_picker.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

// A word a line, every word kept whole: the button fits them to its face
// (a waiter's name, a table's description, a group or product on the panel).
TEST(ButtonCaption, EveryWordOnALineOfItsOwn) {
    struct Case { const char* text; const char* first; const char* caption; } cases[] = {
        {"JUAN PEREZ", "", "JUAN\nPEREZ"},
        {"JUAN PEREZ", "007", "007\nJUAN\nPEREZ"},
        {"JUAN  PEREZ", "", "JUANPEREZ"},                           // two blanks join the words
        {"A  B  C  D", "", "ABCD"},
        {" A B C D E", "", "A\nB\nC\nD\nE"},
        {"BEBIDAS                       ", "", "BEBIDAS"},          // a record's padding
        {"   ", "", ""},
        {"PE\xD1" "A", "", "PE\xC3\x91" "A"},                       // shown as UTF-8
        // Once cut to five words, 20 characters a word and 50 in all: kept.
        {"UNO DOS TRES CUATRO CINCO SEIS", "", "UNO\nDOS\nTRES\nCUATRO\nCINCO\nSEIS"},
        {"COMBO PARRILLA PARA 2 + BEBIDAS", "", "COMBO\nPARRILLA\nPARA\n2\n+\nBEBIDAS"},
        {"HAMBURGUESA DOBLE CON QUESO Y TOCINETA", "", "HAMBURGUESA\nDOBLE\nCON\nQUESO\nY\nTOCINETA"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ FIN", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ\nFIN"},
        {"ABCDEFGHIJKLMNOPQRST UV", "", "ABCDEFGHIJKLMNOPQRST\nUV"},
        {"AAAAAAAAA BBBBBBBBB CCCCCCCCC DDDDDDDDD EEEEEEEEE", "",
         "AAAAAAAAA\nBBBBBBBBB\nCCCCCCCCC\nDDDDDDDDD\nEEEEEEEEE"},
    };
    for (const Case& c : cases) EXPECT_EQ(wordCaption(c.text, c.first), c.caption) << c.text;
    EXPECT_EQ(waiterCaption("012", "ANA MARIA DEL CARMEN RUIZ", true), "012\nANA\nMARIA\nDEL\nCARMEN\nRUIZ");
    EXPECT_EQ(waiterCaption("012", "ANA MARIA DEL CARMEN RUIZ", false), "ANA\nMARIA\nDEL\nCARMEN\nRUIZ");
}

} // namespace
} // namespace ludramek
