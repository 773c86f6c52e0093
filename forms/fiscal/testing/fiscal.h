// An installation for the fiscal forms' tests: the sample invoice of the
// driver's tests (printing/fiscal/testing/sample_document.h) with its cash
// box, printer, table, waiter and customer, the template set of each family
// under DATA\, and a stand-in for the fiscal interface program driven by a
// scenario: what it leaves in C:\IntTFHKA\ when it is asked for its state.
#pragma once
#include "app/session.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/mesas.h"
#include "data/layouts/mesoneros.h"
#include "data/lineseq.h"
#include "data/testing/golden.h"
#include "app/calls/fiscal.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"
#include "printing/fiscal/testing/sample_document.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace ludramek::fiscaltest {

namespace PF = printing::fiscal;

// What the interface program answers; Given: the bytes of `given`, Pipe: a
// named pipe in place of the answer file.
enum class Answer { Ready, NotReady, Nothing, Empty, Garbage, Given, Pipe };

inline std::string statusLine(const std::string& numero, const std::string& contador, const std::string& serial) {
    std::string line(100, ' ');
    line.replace(0, 2, "S1");
    line.replace(21, 8, numero);
    line.replace(47, 4, contador);
    line.replace(66, 10, serial);
    return line;
}

// The installation, on the data server of `server` ("" the embedded store).
struct FiscalBox {
    explicit FiscalBox(const std::string& server = "") : fx(server) {
        const PF::FiscalDocument d = PF::testing::sampleDocument();
        fx.write(d.header);
        for (const Record& line : d.lines) fx.write(line);
        fx.write(d.cashBox);
        printer = d.printer;
        printer.setNum(layout::IMPRESORAS::IMPRESORA, 1);
        printer.setText(layout::IMPRESORAS::MODELO, "BIXOLON 350");
        fx.write(printer);
        Record table(layout::MESAS::def);
        table.setText(layout::MESAS::CODIGO, "S01");
        table.setText(layout::MESAS::DESCRIPCION, "SALON 1");
        fx.write(table);
        Record waiter(layout::MESONEROS::def);
        waiter.setNum(layout::MESONEROS::CODIGO, 2);
        waiter.setText(layout::MESONEROS::NOMBRE, "JOSE");
        fx.write(waiter);
        fx.write(*d.customer);
        Record counters(layout::CONSECUTIVOS::def);
        counters.setText(layout::CONSECUTIVOS::CLAVE, "01");
        counters.setNum(layout::CONSECUTIVOS::CONTADOR_DOCUMENTOS[1], 7);
        fx.write(counters);
        fx.session.reg07Par = d.station;
        fx.session.regEmpPar = d.company;
        fx.session.regUsrPar = d.user;
        fx.session.regIvaPar = d.rates;
        templates("01", PF::Family::Bixolon);
        fx.commands.onRun = [this](const CommandSpec& c) { program(c); };
    }

    // The sample cash box, current table and templates again; nothing seen yet.
    void restore() {
        fx.write(PF::testing::sampleDocument().cashBox);
        table = Record(layout::MESAS::def);
        templates("01", PF::Family::Bixolon);
        fx.host.messages.clear();
        fx.commands.lines.clear();
    }

    // The sample template set of a family under code `code`.
    void templates(const std::string& code, PF::Family family) {
        for (const auto& [name, text] : PF::testing::sampleTemplateFiles(family, code)) fx.writeFile(name, text);
    }

    // The stand-in interface program and batch files.
    void program(const CommandSpec& c) {
        const std::string first = c.args.empty() ? "" : c.args.front();
        if (c.program == "DELSE.BAT") remove("C:\\IntTFHKA\\Status_Error.txt");
        if (c.program == "DELS1.BAT") remove("C:\\IntTFHKA\\Status.txt");
        if (c.program != "BIXOLON.EXE") return;
        const char* asked = first == "ReadFpStatus()"        ? "C:\\IntTFHKA\\Status_Error.txt"
                          : first == "UploadStatusCmd(S1)" ? "C:\\IntTFHKA\\Status.txt"
                                                           : nullptr;
        if (asked && answer == Answer::Given) fx.writeFile(asked, given);
        if (asked && answer == Answer::Pipe) {
            const std::filesystem::path pipe = *fx.paths.resolve(asked);
            std::filesystem::create_directories(pipe.parent_path());
            ::mkfifo(pipe.c_str(), 0600);
        }
        if (first == "ReadFpStatus()") {
            switch (answer) {
            case Answer::Ready: fx.writeFile("C:\\IntTFHKA\\Status_Error.txt", "TRUE   4   0\r\nTRUE   1   1\r\n"); break;
            case Answer::NotReady: fx.writeFile("C:\\IntTFHKA\\Status_Error.txt", "TRUE   4   0\r\nTRUE   2   0\r\n"); break;
            case Answer::Empty: fx.writeFile("C:\\IntTFHKA\\Status_Error.txt", ""); break;
            case Answer::Garbage: fx.writeFile("C:\\IntTFHKA\\Status_Error.txt", "true   4   0\r\n"); break;
            default: break;
            }
        }
        if (first == "UploadStatusCmd(S1)") {
            switch (answer) {
            case Answer::Ready: fx.writeFile("C:\\IntTFHKA\\Status.txt", statusLine("00000123", "0042", "Z1B1234567") + "\r\nS2\r\n"); break;
            case Answer::Garbage: fx.writeFile("C:\\IntTFHKA\\Status.txt", statusLine("00000124", "", "").substr(0, 30) + "\r\n"); break;
            case Answer::Empty: fx.writeFile("C:\\IntTFHKA\\Status.txt", ""); break;
            default: break;
            }
        }
    }

    void remove(const std::string& windowsPath) {
        if (auto p = fx.paths.resolve(windowsPath)) std::filesystem::remove(*p);
    }

    std::string file(const std::string& windowsPath) {
        const auto p = fx.paths.resolve(windowsPath);
        if (!p || !std::filesystem::exists(*p)) return "<missing>";
        std::ifstream in(*p, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Whether the file `windowsPath` holds the driver's golden file `name`
    // (printing/fiscal/golden), byte for byte.
    ::testing::AssertionResult printed(const std::string& windowsPath, const std::string& name) {
        return ludramek::testing::matchesGolden(std::string(LUDRAMEK_SOURCE) + "/printing/fiscal/golden/" + name,
                                                file(windowsPath));
    }

    // Calls the printing form `form` for `documento`: "1" an invoice, "2" a
    // credit note, at `table`.
    void print(const std::string& form, const std::string& documento = "0100000042", const std::string& tipo = "1") {
        using K = FiscalPrintCall::FiscalKind;
        testing::CallUnderTest<FiscalPrintCall>(
            fx, {.document = documento, .kind = tipo == "2" ? K::CreditNote : K::Invoice, .table = table}, form);
    }

    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (const Message& m : fx.host.messages) out.push_back(m.text);
        return out;
    }

    Record invoice() { return *fx.read(layout::FACTURAS_T::def, "0100000042"); }

    testing::Fixture fx;
    Record table{layout::MESAS::def};   // the table the prints are for
    Record printer;
    Answer answer = Answer::Ready;
    std::string given;   // the answer of Answer::Given
};

class FiscalForms : public ::testing::Test, public FiscalBox {};

} // namespace ludramek::fiscaltest
