/*
 * Prints sample documents through the fiscal forms and compares the outcome with fixed
 * expectations: the files with stored samples, the command lines as text, the message boxes, and
 * the numbers kept in the invoice record. A test first changes the stored cash box, printer or
 * table, or picks the answer the status commands will give. It then prints, closes the message
 * boxes with OK and looks at the results. Commands are recorded instead of run, except in the test
 * that starts a shell script through the real runner.
 */
#include "forms/fiscal/fiscal_interface.h"
#include "forms/fiscal/testing/fiscal.h"
#include "forms/fiscal/status_check.h"
#include "forms/testing/calls.h"

#include "app/command.h"
#include "data/layouts/cajas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "printing/fiscal/fiscal_status.h"

namespace ludramek::fiscaltest {
namespace {

namespace C = layout::CAJAS;
namespace I = layout::IMPRESORAS;
namespace T = layout::FACTURAS_T;

// Adds to the shared fixture what these tests repeat: a print that gets past its message boxes,
// and a change to one field of cash box 01.
class FiscalPrinting : public FiscalForms {
protected:
    // Answers every message box with OK, as a person would.
    void okAll() {
        while (fx.host.pendingMessage()) fx.host.answer(MsgAnswer::Ok);
    }
    // The defaults print document 42 of cash box 01 as an invoice; type "2" prints a credit note.
    // The boxes are closed before returning, so a form that waits on one can go on and its results
    // can be checked at once.
    void printAndOk(const std::string& form, const std::string& documento = "0100000042",
                    const std::string& tipo = "1") {
        print(form, documento, tipo);
        okAll();
    }
    // Reads the stored record again on each call, so changes made one after another add up. Cash
    // box 01 must exist. The session's own copy of the record is not touched: a test of a switch
    // read from there must copy the record over afterwards.
    void cashBox(const Field& field, long long value) {
        Record box = *fx.read(C::def, "01");
        box.setNum(field, value);
        fx.write(box);
    }
};

// Only a proper ready answer counts as ready; a missing, empty or unreadable one is treated like a
// printer that says no.
TEST_F(FiscalPrinting, StatusCheckAnswersForEveryScenario) {
    const struct { Answer answer; bool ready; } cases[] = {
        {Answer::Ready, true}, {Answer::NotReady, false}, {Answer::Nothing, false}, {Answer::Empty, false},
        {Answer::Garbage, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        answer = Answer::Ready;
        // A ready check runs first, so a false result below cannot come from a fresh start and
        // must come from the second check.
        testing::CallUnderTest<StatusCheckCall>(fx, {});   // an earlier answer never stays
        answer = c.answer;
        // Drops the first check's commands, leaving just the second check's three to compare.
        fx.commands.lines.clear();
        testing::CallUnderTest<StatusCheckCall> call(fx, {});
        ASSERT_TRUE(call.done());
        EXPECT_EQ(call.answer().ready, c.ready);
        // The same three lines in the same order are expected for all the answers, and the check
        // may leave neither an open form nor a message behind.
        EXPECT_EQ(fx.commands.lines, (std::vector<std::string>{"DELSE.BAT", "BIXOLON.EXE ReadFpStatus() > x.lst",
                                                               "BUSCARSE.BAT"}));
        EXPECT_TRUE(fx.host.openForms().empty());
        EXPECT_TRUE(fx.host.messages.empty());
    }
}

// The other tests compare recorded text; this one shows that the command also works when the
// operating system starts it.
TEST_F(FiscalPrinting, TheStatusCommandsReachARealProgramWithTheirRedirection) {
    // A stand-in program of the installation, run by the real runner.
    fx.writeFile("BIXOLON.EXE", "#!/bin/sh\necho \"args:$#:$1\"\nmkdir -p drives/C/IntTFHKA\n"
                                "printf 'TRUE   4   0\\r\\n' > drives/C/IntTFHKA/Status_Error.txt\n");
    // A file just written is not executable, and the runner could not start the script without
    // this permission.
    std::filesystem::permissions(*fx.paths.resolve("BIXOLON.EXE"), std::filesystem::perms::owner_all);
    ProcessRunner runner(fx.paths);
    // Index 1 is the second of the three status calls, the one that runs BIXOLON.EXE.
    const CommandResult r = runner.run(statusCheckCalls()[1].command, true, std::chrono::seconds(10));
    ASSERT_TRUE(r.started) << r.error;
    // The script echoes its argument count and first argument. A count of 1 shows that "> x.lst"
    // was taken as a redirection; passed on as plain words it would have made the count 3.
    EXPECT_EQ(file("x.lst"), "args:1:ReadFpStatus()\n");
    // The script writes to drives/C relative to its working folder, while the path here is
    // resolved from C:\. Both meet in one file only if the runner starts the program in the
    // installation's folder.
    EXPECT_TRUE(printing::fiscal::readReadyAnswer(*fx.paths.resolve("C:\\IntTFHKA\\Status_Error.txt")).ready);
}

TEST_F(FiscalPrinting, ABixolonInvoiceIsWrittenSentAndItsNumbersReadBack) {
    cashBox(C::LEE_ESTADO_FISCAL, 1);
    // The read-back looks at the session's copy of the cash box, which the write to the store did
    // not change.
    fx.session.reg07Par = *fx.read(C::def, "01");
    printAndOk("frmImprimirBixolon");
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(printed("DOCUMENTOS\\01-00000042.FAC", "bixolon.cmd"));
    EXPECT_TRUE(printed("DOCUMENTOS\\01-00000042.PAG", "bixolon.pag"));
    // The order matters: both files are sent before the status is asked for, so the numbers read
    // back are those of this document.
    EXPECT_EQ(fx.commands.lines,
              (std::vector<std::string>{"BIXOLON.EXE SendFileCmd(DOCUMENTOS\\01-00000042.FAC) > x.lst",
                                        "BIXOLON.EXE SendFileCmd(DOCUMENTOS\\01-00000042.PAG) > x.lst", "DELS1.BAT",
                                        "BIXOLON.EXE UploadStatusCmd(S1) > x.lst", "BUSCARS1.BAT"}));
    const Record inv = invoice();
    EXPECT_EQ(inv.text(T::NUMERO_FISCAL), "00000123");
    // The counter has four digits in a field of five characters, and text() keeps the trailing
    // blank.
    EXPECT_EQ(inv.text(T::CONTADOR_FISCAL), "0042 ");
    EXPECT_EQ(inv.text(T::SERIAL_FISCAL), "Z1B1234567");
    EXPECT_TRUE(fx.host.openForms().empty());
}

// The steps build on each other: the first print stores the numbers, and the later ones, whose
// answers are unusable or belong to a credit note, must leave them in place.
TEST_F(FiscalPrinting, ReadBackOutcomesLoseNothing) {
    cashBox(C::LEE_ESTADO_FISCAL, 1);
    fx.session.reg07Par = *fx.read(C::def, "01");
    printAndOk("frmImprimirBixolon");                  // 00000123 stored
    ASSERT_EQ(invoice().text(T::NUMERO_FISCAL), "00000123");

    answer = Answer::Nothing;                           // no status file
    printAndOk("frmImprimirBixolon");
    EXPECT_EQ(invoice().text(T::NUMERO_FISCAL), "00000123");
    // A missing status file does not pass silently: exactly one message tells that the record was
    // not updated.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("no fue actualizado"), std::string::npos);

    answer = Answer::Empty;                             // an empty answer
    printAndOk("frmImprimirBixolon");
    EXPECT_EQ(invoice().text(T::SERIAL_FISCAL), "Z1B1234567");

    answer = Answer::Garbage;                           // a short line holds no numbers
    printAndOk("frmImprimirBixolon");
    EXPECT_EQ(invoice().text(T::NUMERO_FISCAL), "00000123");
    EXPECT_EQ(invoice().text(T::SERIAL_FISCAL), "Z1B1234567");

    answer = Answer::Given;                             // a credit note keeps the invoice's numbers
    // The line is well formed and carries a new number, 00000124. The invoice still showing
    // 00000123 is therefore due to the document's type, not to a bad answer.
    given = statusLine("00000124", "0043", "Z1B1234567") + "\r\n";
    printAndOk("frmImprimirBixolon", "0100000042", "2");
    EXPECT_EQ(invoice().text(T::NUMERO_FISCAL), "00000123");
    EXPECT_TRUE(printed("DOCUMENTOS\\01-00000042.NCR", "bixolon-credit.cmd"));
}

// Runs each family's form from print to command. The recorded lines have one blank between words;
// the padding inside the real lines is checked in the next test. Bematech expects its file but no
// command.
TEST_F(FiscalPrinting, EachFamilyNamesItsFilesAndRunsItsCommands) {
    const struct {
        const char* form;
        PF::Family family;
        const char* file;
        std::vector<std::string> commands;
    } cases[] = {
        {"frmImprimirBixolon", PF::Family::Bixolon, "DOCUMENTOS\\01-00000042.FAC",
         {"BIXOLON.EXE SendFileCmd(DOCUMENTOS\\01-00000042.FAC) > x.lst",
          "BIXOLON.EXE SendFileCmd(DOCUMENTOS\\01-00000042.PAG) > x.lst"}},
        {"frmImprimirPP9", PF::Family::PP9, "DOCUMENTOS\\01-00000042.FAC",
         {"BIXOLON.EXE SendFileCmd(DOCUMENTOS\\01-00000042.FAC) > x.lst",
          "BIXOLON.EXE SendFileCmd(DOCUMENTOS\\01-00000042.PAG) > x.lst"}},
        {"frmImprimirDT230", PF::Family::DT230, "DOCUMENTOS\\01-00000042.FAC",
         {"BIXOLON.EXE SendFileCmd(DOCUMENTOS\\01-00000042.FAC) > x.lst",
          "BIXOLON.EXE SendFileCmd(DOCUMENTOS\\01-00000042.PAG) > x.lst"}},
        {"frmImprimirEpson", PF::Family::Epson, "DOCUMENTOS\\01-00000042.FAC",
         {"FISCAL.EXE QOVTEN DOCUMENTOS\\01-00000042.FAC"}},
        {"frmImprimirBmc", PF::Family::Bmc, "DOCUMENTOS\\01-00000042.FAC",
         {"BMC.EXE QOVTEN DOCUMENTOS\\01-00000042.FAC COM1"}},
        {"frmImprimirBematech", PF::Family::Bematech, "BM01\\BEMAFI32.CMD", {}},
    };
    // Of the commands expected here, only the Bmc one carries the destination.
    printer.setText(I::DESTINO, "COM1");
    fx.write(printer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // Cash box 01 serves all the cases, so its templates are replaced by the family's own
        // before each print.
        templates("01", c.family);
        fx.commands.lines.clear();
        printAndOk(c.form);
        EXPECT_TRUE(messages().empty());
        // The expected sample is named after the form without its first 11 characters,
        // "frmImprimir", in lower case: frmImprimirEpson gives epson.cmd.
        const std::string name = PF::family(c.family).form == "frmImprimirDT230" ? "dt230"
                               : std::string(c.form).substr(11);
        std::string stem;
        // std::tolower is undefined for negative values, which a plain char may hold, hence the
        // cast.
        for (char ch : name) stem += char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(printed(c.file, stem + ".cmd"));
        EXPECT_EQ(fx.commands.lines, c.commands);
    }
}

// Checks the lines character by character, runs of blanks included, because a padded column that
// shifts would go unnoticed in the recorded commands. No document is printed: sendCalls builds the
// lines from the row, the file name, the shared switch and the destination.
TEST_F(FiscalPrinting, SendLinesOfEveryFamilyExactly) {
    const struct { PF::Family family; bool shared; std::vector<std::string> lines; bool wait; } cases[] = {
        {PF::Family::Bixolon, false,
         {"BIXOLON.EXE    SendFileCmd(DOCUMENTOS\\01-00000001.FAC) > x.lst",
          "BIXOLON.EXE    SendFileCmd(DOCUMENTOS\\01-00000001.PAG) > x.lst"}, true},
        {PF::Family::Bixolon, true,
         {"CLIENT QOVTEN #SendFileCmd(DOCUMENTOS\\01-00000001.FAC) > x.lst",
          "CLIENT QOVTEN #SendFileCmd(DOCUMENTOS\\01-00000001.PAG) > x.lst"}, true},
        {PF::Family::PP9, false,
         {"BIXOLON.EXE     SendFileCmd(DOCUMENTOS\\01-00000001.FAC) > x.lst",
          "BIXOLON.EXE     SendFileCmd(DOCUMENTOS\\01-00000001.PAG) > x.lst"}, true},
        {PF::Family::PP9, true,
         {"CLIENT QOVTEN # SendFileCmd(DOCUMENTOS\\01-00000001.FAC) > x.lst",
          "CLIENT QOVTEN # SendFileCmd(DOCUMENTOS\\01-00000001.PAG) > x.lst"}, true},
        {PF::Family::DT230, false,
         {"BIXOLON.EXE    SendFileCmd(DOCUMENTOS\\01-00000001.FAC) > x.lst",
          "BIXOLON.EXE    SendFileCmd(DOCUMENTOS\\01-00000001.PAG) > x.lst"}, true},
        {PF::Family::Epson, false, {"FISCAL.EXE QOVTEN DOCUMENTOS\\01-00000001.FAC"}, false},
        {PF::Family::Bmc, false, {"BMC.EXE QOVTEN       DOCUMENTOS\\01-00000001.FAC LPT1      "}, false},
        {PF::Family::Bmc, true, {"CLIENT QOVTEN QOVTEN#DOCUMENTOS\\01-00000001.FAC LPT1      "}, false},
        {PF::Family::Bematech, false, {}, false},
    };
    for (const auto& c : cases) {
        const auto calls = sendCalls(PF::family(c.family), "DOCUMENTOS\\01-00000001.FAC", c.shared, "LPT1");
        std::vector<std::string> lines;
        for (const auto& call : calls) {
            lines.push_back(call.line);
            // The calls that redirect to x.lst are waited for; those of Epson and Bmc are not.
            EXPECT_EQ(call.wait, c.wait);
        }
        EXPECT_EQ(lines, c.lines) << PF::family(c.family).form << (c.shared ? " shared" : "");
    }
    // 11 characters of program name, 5 blanks, 12 of "SendFileCmd(", 26 of file name, the closing
    // parenthesis and 8 of " > x.lst" make 63.
    EXPECT_EQ(sendCalls(PF::family(PF::Family::PP9), "DOCUMENTOS\\01-00000001.FAC", false, "")[0].line.size(), 63u);
    // An empty destination still fills its ten characters: 21 up to the "#", 26 of file name, one
    // blank and ten more make 58, as long as the line with LPT1.
    EXPECT_EQ(sendCalls(PF::family(PF::Family::Bmc), "DOCUMENTOS\\01-00000001.FAC", true, "")[0].line.size(), 58u);
    // The redirection is held apart from the arguments, so the runner can open the file itself and
    // the program never sees "> x.lst".
    const CommandSpec shared =
        sendCalls(PF::family(PF::Family::Bixolon), "DOCUMENTOS\\01-00000001.FAC", true, "")[0].command;
    EXPECT_EQ(shared.program, "CLIENT");
    EXPECT_EQ(shared.args, (std::vector<std::string>{"QOVTEN", "#SendFileCmd(DOCUMENTOS\\01-00000001.FAC)"}));
    EXPECT_EQ(shared.redirectTo, "x.lst");
}

TEST_F(FiscalPrinting, ASharedPrinterPausesBetweenTheTwoFiles) {
    std::vector<std::chrono::milliseconds> pauses;
    // Records the pauses instead of waiting them out, which keeps the test fast and lets it
    // compare their lengths.
    setFiscalPause([&](std::chrono::milliseconds p) { pauses.push_back(p); });
    cashBox(C::FISCAL_COMPARTIDA, 1);
    // A setting above zero waits one second more than it says, up to 59: "05" gives 6, "58" gives
    // 59, and "99" stays at 59. Zero and blank mean no pause.
    const struct { const char* setting; long long seconds; } cases[] = {
        {"05", 6}, {"00", 0}, {"  ", 0}, {"58", 59}, {"99", 59},
    };
    for (const auto& c : cases) {
        printer.setText(I::SEGUNDOS_ESPERA, c.setting);
        fx.write(printer);
        pauses.clear();
        fx.commands.lines.clear();
        printAndOk("frmImprimirBixolon");
        ASSERT_EQ(fx.commands.lines.size(), 2u);
        EXPECT_EQ(fx.commands.lines[0].substr(0, 14), "CLIENT QOVTEN ");
        // Two files need one pause between them; with zero seconds the pause function is not
        // called at all, rather than called with 0.
        EXPECT_EQ(pauses.size(), c.seconds ? 1u : 0u) << c.setting;
        if (!pauses.empty()) {
            EXPECT_EQ(pauses[0], std::chrono::seconds(c.seconds)) << c.setting;
        }
    }
    // The local configuration decides when the company uses it.
    fx.session.regEmpPar.setNum(layout::EMPRESAS::USA_CONFIGURACION_LOCAL, 1);
    // The 34 blanks put the "N" in the 35th character. It overrides the cash box, still marked as
    // shared, so the line goes back to BIXOLON.EXE.
    fx.session.configuracionLocal = std::string(34, ' ') + "N";
    fx.commands.lines.clear();
    printAndOk("frmImprimirBixolon");
    EXPECT_EQ(fx.commands.lines[0].substr(0, 12), "BIXOLON.EXE ");
    // The recorder refers to this test's own vector, so it must not outlive the test.
    setFiscalPause({});
}

TEST_F(FiscalPrinting, RefusedDocumentsWriteNothingAndRunNothing) {
    struct Case { const char* why; std::function<void()> setUp; std::string documento; const char* message; };
    // Each case breaks one condition and leaves the others good, so its message names the check
    // that refused. 0200000042 fails on its first two digits, as there is no cash box 02;
    // 01-0000042 passes that check, has ten characters too, and fails only as a document number.
    const Case cases[] = {
        {"missing cash box", [] {}, "0200000042", "Caja no existe!"},
        {"no printing", [&] { cashBox(C::IMPRIME_DOCUMENTOS, 0); }, "0100000042",
         "Caja tiene en configuración no imprime documento!"},
        {"table", [&] { table.setNum(layout::MESAS::NO_IMPRIME_DOCUMENTO, 1); }, "0100000042",
         "Mesa tiene en configuración no imprime documento!"},
        {"document", [] {}, "0100000099", "Documento no existe!"},
        {"not a number", [] {}, "01-0000042", "Documento no existe!"},
        {"copies", [&] { cashBox(C::COPIAS, 0); }, "0100000042", "Nro. de copias es Cero (0)!"},
        {"footer", [&] { cashBox(C::LINEAS_PIE, 0); }, "0100000042", "Tamaños del documento inválidos!"},
        {"template", [&] { remove("DATA\\PIEPAGINA01.TXT"); }, "0100000042",
         "No se encuentra el formato DATA\\PIEPAGINA01.TXT: el documento no fue impreso!"},
        {"template a folder",
         [&] {
             // The file has to go first, as a folder cannot be created under a name that a file
             // holds.
             remove("DATA\\PIEPAGINA01.TXT");
             std::filesystem::create_directory(*fx.paths.resolve("DATA\\PIEPAGINA01.TXT"));
         },
         "0100000042", "No se puede usar el formato DATA\\PIEPAGINA01.TXT: el documento no fue impreso!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Undoes the previous case's change; otherwise an earlier check would refuse and hide the
        // one under test.
        restore();
        c.setUp();
        printAndOk("frmImprimirBixolon", c.documento);
        // Compares the whole list, so a second message after the refusal would fail the case too.
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(file("DOCUMENTOS\\01-00000042.FAC"), "<missing>");
        EXPECT_TRUE(fx.commands.lines.empty());
    }
}

TEST_F(FiscalPrinting, AMissingPrinterIsReportedAndTheDocumentStillPrinted) {
    Record box = *fx.read(C::def, "01");
    // No printer 9 is stored, while the cash box itself stays valid: the message is a notice here,
    // not a refusal.
    box.setNum(C::IMPRESORA, 9);
    fx.write(box);
    printAndOk("frmImprimirBixolon");
    EXPECT_EQ(messages(), std::vector<std::string>{"Impresora asignada a caja no existe!"});
    EXPECT_EQ(fx.host.messages[0].title, "Ludramek - frmImprimirBixolon");
    EXPECT_TRUE(printed("DOCUMENTOS\\01-00000042.FAC", "bixolon.cmd"));
}

// Uses Bmc because its command line carries the destination. The quote and the ampersand have a
// meaning to a command interpreter, so the document is refused instead of the text being passed
// on.
TEST_F(FiscalPrinting, AnUnsafeDestinationNeverReachesTheCommand) {
    templates("01", PF::Family::Bmc);
    printer.setText(I::DESTINO, "LPT1\" & x");
    fx.write(printer);
    printAndOk("frmImprimirBmc");
    EXPECT_EQ(messages(), std::vector<std::string>{"Destino de la impresora fiscal inválido: el documento no fue impreso!"});
    EXPECT_TRUE(fx.commands.lines.empty());
    // The destination is checked before the files are written, not just before the command is run.
    EXPECT_EQ(file("DOCUMENTOS\\01-00000042.FAC"), "<missing>");
}

} // namespace
} // namespace ludramek::fiscaltest
