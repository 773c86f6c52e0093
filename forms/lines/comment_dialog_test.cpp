/*
 * Drives the comment dialog through a test host, by clicks, typing and keys, and checks the answer
 * its call leaves behind. The caption lookup turns a key's text into the index the host clicks.
 * The last test calls the keyboard's text helpers directly, with no form.
 */
#include "app/calls/lines.h"
#include "data/text1252.h"
#include "forms/lines/onscreen_keyboard.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>
#include <optional>

namespace ludramek {
namespace {

using testing::CallUnderTest;
using testing::Fixture;

// The keyboard's key index for a caption.
int keyFor(Form& f, const std::string& caption) {
    // Key indexes run from 1 to kKeyboardKeys. A caption not found throws, so the test stops here
    // rather than clicking a wrong key.
    for (int i = 1; i <= kKeyboardKeys; ++i)
        if (f.c("BtnComentario", i).caption == caption) return i;
    throw std::runtime_error("no key " + caption);
}

TEST(CommentDialog, KeyboardSpacesBecomeBlanksAndTypedTextIsKept) {
    Fixture f;
    CallUnderTest<CommentCall> call(f, {});
    for (const char* k : {"S", "I", "ESPACIO", "N", "O"}) f.host.click("BtnComentario", keyFor(*f.host.top(), k));
    EXPECT_EQ(f.host.top()->c("txtComentario").text, "SI_NO");
    f.host.type("txtComentario", "X");
    f.host.click("BtnComentario", keyFor(*f.host.top(), "Ñ"));   // after what was typed
    f.host.click("BtnComentario", keyFor(*f.host.top(), "C"));
    EXPECT_EQ(f.host.top()->c("txtComentario").text, "SI_NOXÑC");
    f.host.click("btnCorregir");
    f.host.click("btnAceptar");
    EXPECT_TRUE(f.host.openForms().empty());
    // btnCorregir took the C off, then accept() made the "_" a blank. Ñ is two bytes in UTF-8 but
    // one in code page 1252, so the answer is 7 bytes and 43 blanks.
    EXPECT_EQ(call.answer().comment.str(), padRight(utf8ToCp1252("SI NOXÑ"), 50));
}

TEST(CommentDialog, BlankTextIsRefusedAndLeavingAnswersBlanks) {
    Fixture f;
    std::optional<CallUnderTest<CommentCall>> call(std::in_place, f, CommentCall::Request{});
    f.host.type("txtComentario", "   ");
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    ASSERT_EQ(f.host.openForms(), std::vector<std::string>{"FRMCOMENTARIO"});
    EXPECT_EQ(f.host.messages.at(0).text, "Comentario no puede ser vacio!");
    f.host.click("btnBorrarTodo");
    f.host.click("BtnComentario", keyFor(*f.host.top(), "ESPACIO"));
    f.host.click("btnAceptar");                       // "_" is not blank: accepted as blanks
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_TRUE(call->answer().comment.blank());

    // emplace() destroys the first call before it starts the second on the same fixture.
    call.emplace(f, CommentCall::Request{});
    f.host.type("txtComentario", "SIN HIELO");
    f.host.key(keys::Escape);
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_TRUE(call->answer().comment.blank());
}

TEST(OnScreenKeyboard, NothingWrittenBeyondTheWidth) {
    const std::string full(20, 'A');
    EXPECT_EQ(withKeyboardKey(full, "B", 20), full);
    EXPECT_EQ(withKeyboardKey("AB", "ESPACIO", 20), padRight("AB_", 20));
    EXPECT_EQ(withKeyboardBackspace("", 20), std::string(20, ' '));
    // A text already too long is cut to the width: 25 X become 20.
    EXPECT_EQ(withKeyboardKey(std::string(25, 'X'), "B", 20), std::string(20, 'X'));
}

} // namespace
} // namespace ludramek
