// What the fiscal interface program leaves in its answer files, good or bad:
// what the invoice keeps, what the cashier is told, and how much of the file
// the workstation read for it.
#include "forms/fiscal/testing/fiscal.h"
#include "forms/testing/calls.h"

#include "data/answer_file.h"
#include "data/layouts/cajas.h"
#include "data/layouts/facturas_t.h"
#include "printing/fiscal/fiscal_status.h"

namespace ludramek::fiscaltest {
namespace {

namespace C = layout::CAJAS;
namespace T = layout::FACTURAS_T;

using namespace std::string_literals;

// The bytes of a whole file of `lines` empty lines.
std::string emptyLines(size_t lines) {
    std::string out;
    for (size_t i = 0; i < lines; ++i) out += "\r\n";
    return out;
}

const std::string kHuge = emptyLines(2 << 20);   // 4 MB
const std::string kGoodLine = statusLine("00000123", "0042", "Z1B1234567");

class InterfaceAnswers : public FiscalForms {
protected:
    InterfaceAnswers() {
        Record box = *fx.read(C::def, "01");
        box.setNum(C::LEE_ESTADO_FISCAL, 1);
        fx.write(box);
        fx.session.reg07Par = box;
    }
};

struct StatusCase {
    const char* what;
    Answer answer;
    std::string given;
    std::vector<std::string> stored;   // NUMERO-FISCAL, CONTADOR-FISCAL, SERIAL-FISCAL; empty: blanks kept
};

// Only a first line that holds eight digits, four digits and a printable
// serial gives the invoice its numbers; anything else is told as the answer
// the printer did not return, and the invoice keeps its blanks.
TEST_F(InterfaceAnswers, TheStatusGivesNumbersOnlyWhenItHoldsThem) {
    const std::string errorText = "ERROR: la impresora fiscal no responde (puerto COM1 ocupado) - reintente";
    const std::vector<std::string> good = {"00000123", "0042 ", "Z1B1234567"};
    const StatusCase cases[] = {
        {"good", Answer::Given, kGoodLine + "\r\nS2\r\n", good},
        {"good, then a huge rest", Answer::Given, kGoodLine + kHuge, good},
        {"accented serial", Answer::Given, statusLine("00000123", "0042", "Z\xD1" "B123456\xC9") + "\r\n",
         {"00000123", "0042 ", "Z\xD1" "B123456\xC9"}},
        {"letters", Answer::Given, errorText + "\r\n", {}},
        {"letters in the counter", Answer::Given, statusLine("00000123", "C0M1", "Z1B1234567"), {}},
        {"a sign", Answer::Given, statusLine("-0000001", "0042", "Z1B1234567"), {}},
        {"accented letters", Answer::Given, statusLine("000001\xC9\xD1", "0042", "Z1B1234567"), {}},
        {"undefined byte", Answer::Given, statusLine("0000012\x81", "0042", "Z1B1234567"), {}},
        {"undefined byte in the serial", Answer::Given, statusLine("00000123", "0042", "Z1B123456\x8D"), {}},
        {"carriage return", Answer::Given, statusLine("0000\r123", "0042", "Z1B1234567"), {}},
        {"escape", Answer::Given, statusLine("00000123", "00\x1b" "2", "Z1B1234567"), {}},
        {"SOH", Answer::Given, statusLine("00000123", "0042", "Z1B\x01" "234567"), {}},
        {"NUL", Answer::Given, statusLine("0000012\0"s, "0042", "Z1B1234567"), {}},
        {"end-of-file mark", Answer::Given, statusLine("0000\x1A" "123", "0042", "Z1B1234567"), {}},
        {"blank serial", Answer::Given, statusLine("00000123", "0042", "          "), {}},
        {"serial of no-break spaces", Answer::Given, statusLine("00000123", "0042", std::string(10, '\xA0')), {}},
        {"short line", Answer::Given, kGoodLine.substr(0, 50) + "\r\n", {}},
        {"line ending inside the serial", Answer::Given, kGoodLine.substr(0, 75) + "\r\n", {}},
        {"empty first line", Answer::Given, "\r\n" + kGoodLine + "\r\n", {}},
        {"huge file", Answer::Given, kHuge, {}},
        {"pipe", Answer::Pipe, "", {}},
        {"missing", Answer::Nothing, "", {}},
    };
    const std::vector<std::string> blanks = {"        ", "     ", "          "};
    const std::string notReturned = "La impresora fiscal no devolvió su estado (C:\\IntTFHKA\\Status.txt): el número "
                                    "fiscal del documento 0100000042 no fue actualizado!";
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.what);
        Record blank = invoice();
        for (const Field* f : {&T::NUMERO_FISCAL, &T::CONTADOR_FISCAL, &T::SERIAL_FISCAL}) blank.setText(*f, "");
        fx.write(blank);
        fx.host.messages.clear();
        answer = c.answer;
        given = c.given;
        print("frmImprimirBixolon");
        while (fx.host.pendingMessage()) fx.host.answer(MsgAnswer::Ok);

        const Record inv = invoice();
        const std::vector<std::string> stored = {std::string(inv.text(T::NUMERO_FISCAL)),
                                                 std::string(inv.text(T::CONTADOR_FISCAL)),
                                                 std::string(inv.text(T::SERIAL_FISCAL))};
        EXPECT_EQ(stored, c.stored.empty() ? blanks : c.stored);
        EXPECT_EQ(messages(), c.stored.empty() ? std::vector<std::string>{notReturned} : std::vector<std::string>{});
        const auto file = fx.paths.resolve(PF::kStatusFile);
        EXPECT_LE(PF::readStatusAnswer(*file).bytesRead, AnswerFile::kChunk);   // whatever the file's size
    }
}

// The check's answer says ready only when every line says so; the check
// itself tells nothing (its callers say the printer is not ready).
TEST_F(InterfaceAnswers, TheReadyAnswerIsReadyOnlyWhenEveryLineSaysSo) {
    const struct {
        const char* what;
        Answer answer;
        std::string given;
        bool ready;
    } cases[] = {
        {"good", Answer::Given, "TRUE   4   0\r\nTRUE   1   1\r\n", true},
        {"control bytes where nothing is read", Answer::Given, "TRUE\x1b\x01\r4\t\0\x7f"s "0\r\n", true},
        {"letters", Answer::Given, "ERROR: la impresora fiscal no responde (puerto COM1 ocupado)\r\n", false},
        {"a sign", Answer::Given, "TRUE   4   -0\r\n", false},
        {"control bytes", Answer::Given, "TRUE   \x01   \0\r\n"s, false},
        {"short line", Answer::Given, "TRUE   4\r\n", false},
        {"empty first line", Answer::Given, "\r\nTRUE   4   0\r\n", false},
        {"huge file", Answer::Given, kHuge, false},
        {"pipe", Answer::Pipe, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer = c.answer;
        given = c.given;
        testing::CallUnderTest<StatusCheckCall> call(fx, {});
        ASSERT_TRUE(call.done());
        EXPECT_EQ(call.answer().ready, c.ready);
        EXPECT_TRUE(fx.host.messages.empty());
        EXPECT_LE(PF::readReadyAnswer(*fx.paths.resolve(PF::kStatusErrorFile)).bytesRead, AnswerFile::kChunk);
    }
}

} // namespace
} // namespace ludramek::fiscaltest
