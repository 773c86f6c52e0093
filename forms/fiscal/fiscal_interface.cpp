/*
 * Turns a fiscal family's row and a file name into the command lines of its interface program, and
 * runs them one at a time. Each line is kept as text and also split into a program, its arguments
 * and an output file, which is what the runner gets. The caller runs the calls in the order
 * returned and makes the pause between them itself.
 */
#include "forms/fiscal/fiscal_interface.h"

#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/text1252.h"
#include "forms/common/local_config.h"

#include <thread>

namespace ludramek {

namespace {

namespace F = printing::fiscal;

constexpr std::string_view kSharedClient = "CLIENT QOVTEN #";
constexpr std::string_view kOutput = ") > x.lst";

InterfaceCall call(std::string line, bool wait = true) {
    InterfaceCall c;
    // Split before the move below, which takes the text out of line.
    c.command = commandOfLine(line);
    c.line = std::move(line);
    c.wait = wait;
    return c;
}

FiscalPause& pauseHook() {
    static FiscalPause hook;
    return hook;
}

} // namespace

CommandSpec commandOfLine(std::string_view line) {
    std::vector<std::string> words = splitCommandLine(std::string(line));
    CommandSpec cmd;
    // The ">" must be a word of its own just before the last one: "BIXOLON.EXE ReadFpStatus() >
    // x.lst" leaves one argument, ReadFpStatus(), and x.lst as the output file.
    if (words.size() >= 2 && words[words.size() - 2] == ">") {
        cmd.redirectTo = words.back();
        words.resize(words.size() - 2);
    }
    if (words.empty()) return cmd;
    cmd.program = words.front();
    cmd.args.assign(words.begin() + 1, words.end());
    return cmd;
}

std::vector<InterfaceCall> sendCalls(const F::FamilyRow& row, const std::string& file, bool shared,
                                     std::string_view destination10) {
    switch (row.interface) {
    case F::Interface::SendFiles: {
        const std::string program = padRight(shared ? kSharedClient : row.program, size_t(row.programField));
        // Swaps a four-character ending, so DOCUMENTOS\01-00000042.NCR gives
        // DOCUMENTOS\01-00000042.PAG; the name must end in a dot and three letters.
        const std::string payments = file.substr(0, file.size() - 4) + ".PAG";
        return {call(program + "SendFileCmd(" + file + std::string(kOutput)),
                call(program + "SendFileCmd(" + payments + std::string(kOutput))};
    }
    case F::Interface::StartOnce:
        // Only this family's line uses the shared flag and the destination; the other start-once
        // line ignores both.
        if (row.family == F::Family::Bmc)
            return {call(std::string(shared ? "CLIENT QOVTEN QOVTEN#" : "BMC.EXE QOVTEN       ") + file + " " +
                             padRight(destination10, 10),
                         false)};
        return {call(std::string(row.program) + " QOVTEN " + file, false)};
    case F::Interface::FileOnly:
        break;
    }
    return {};
}

std::vector<InterfaceCall> statusCheckCalls() {
    return {call("DELSE.BAT"), call("BIXOLON.EXE ReadFpStatus() > x.lst"), call("BUSCARSE.BAT")};
}

std::vector<InterfaceCall> readBackCalls() {
    return {call("DELS1.BAT"), call("BIXOLON.EXE UploadStatusCmd(S1) > x.lst"), call("BUSCARS1.BAT")};
}

bool fiscalPrinterShared(const Session& s, const Record& documentCashBox) {
    // Once the company uses local configuration, the cash box's switch is not consulted, even when
    // the slot holds something other than "S".
    if (s.regEmpPar.sw(layout::EMPRESAS::USA_CONFIGURACION_LOCAL) == 1) {
        const auto slot = localconfig::COMPARTIR_FISCAL;
        return s.configuracionLocal.view().substr(size_t(slot.offset), size_t(slot.width)) == "S";
    }
    return documentCashBox.sw(layout::CAJAS::FISCAL_COMPARTIDA) == 1;
}

CommandResult runCall(Runtime& rt, const InterfaceCall& c) { return rt.commands().run(c.command, c.wait); }

void setFiscalPause(FiscalPause pause) { pauseHook() = std::move(pause); }

void fiscalPause(std::chrono::milliseconds length) {
    if (pauseHook())
        pauseHook()(length);
    else
        std::this_thread::sleep_for(length);
}

} // namespace ludramek
