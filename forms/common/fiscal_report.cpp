#include "forms/common/fiscal_report.h"
#include "app/command.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/impresoras.h"
#include "data/text1252.h"
#include "forms/common/local_config.h"

#include <array>
#include <optional>

namespace ludramek {

namespace {

// What each fiscal model is sent: the interface program's command, or a
// batch file of the installation (empty: nothing).
struct ModelCommands {
    const char* model;
    bool interfaceProgram;     // BIXOLON.EXE SendCmd(...), or the shared printer's client
    const char* batchX;
    const char* batchZ;
};
constexpr std::array<ModelCommands, 7> kModels{{
    {"BIXOLON 270", true, "", ""},
    {"BIXOLON 350", true, "", ""},
    {"DT 230", true, "", ""},
    {"PP9", true, "", ""},
    {"BMC", false, "", "ZBMC.BAT"},
    {"EPSON", false, "XEPSON.BAT", "ZEPSON.BAT"},
    {"BEMATECH", false, "XBEMATECH.BAT", "ZBEMATECH.BAT"},
}};

// The fiscal printer is attached to another workstation: the local
// configuration says so when the company uses it, else the cash box.
bool sharedPrinter(const Session& s, const Record& cajas) {
    if (s.regEmpPar.sw(layout::EMPRESAS::USA_CONFIGURACION_LOCAL) == 1)
        return s.configuracionLocal.view()[size_t(localconfig::COMPARTIR_FISCAL.offset)] == 'S';
    return cajas.sw(layout::CAJAS::FISCAL_COMPARTIDA) == 1;
}

} // namespace

std::optional<CommandSpec> fiscalReportCommand(const Record& printer, FiscalReport report, const Record& cajas,
                                               const Session& s) {
    const std::string_view modelo = printer.text(layout::IMPRESORAS::MODELO);
    for (const ModelCommands& m : kModels) {
        if (modelo != padRight(m.model, 20)) continue;
        if (m.interfaceProgram) {
            const std::string command = report == FiscalReport::X ? "SendCmd(I0X)" : "SendCmd(I0Z)";
            // The prefix is decided anew for every send.
            if (sharedPrinter(s, cajas)) return CommandSpec{"CLIENT", {"QOVTEN", "#" + command}};
            return CommandSpec{"BIXOLON.EXE", {command}};
        }
        const std::string batch = report == FiscalReport::X ? m.batchX : m.batchZ;
        if (batch.empty()) return std::nullopt;
        return CommandSpec{batch, {}};
    }
    return std::nullopt;
}

bool sendFiscalReport(Runtime& rt, FiscalReport report, const Record& printer, const Record& cajas) {
    const std::optional<CommandSpec> command = fiscalReportCommand(printer, report, cajas, rt.session());
    if (!command) return false;
    // Started without waiting; the printer answers nothing back.
    return rt.commands().run(*command, false).started;
}

} // namespace ludramek
