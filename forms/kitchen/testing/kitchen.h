// One order for the ticket tests: cash box 02 on 2024-03-05 12:00, table
// "05" (waiter 003 MARIA) with three lines, kitchen printers 007 COCINA and
// 003 BARRA, the counters record (printer 07 at 00000123), and the cash
// box's kitchen templates. The runs go through the kitchen pass with the
// form's message box and command runner replaced by recorders.
#pragma once
#include "app/calls/kitchen.h"
#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/usuarios.h"
#include "data/testing/store.h"
#include "data/text1252.h"
#include "data/testing/golden.h"
#include "forms/common/used_length.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"
#include "printing/kitchen/kitchen_pass.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace ludramek::kitchentest {

namespace C = layout::CAJAS;
namespace PR = layout::PEDIDOS_R;

inline const char* kRecords = R"({
 "CAJAS": [{"ESTATUS": "0", "CAJA": 2, "NOMBRE": "CAJA DOS", "IMPRIME-COMANDAS": 1,
            "LINEAS-ENCABEZADO-COMANDA": 5, "LINEAS-RENGLONES-COMANDA": 2, "LINEAS-PIE-COMANDA": 2,
            "COPIAS-COMANDA": 1, "OPCION-COMANDA-178": 1, "IMPRIME-ANULACIONES": 1, "OPCION-COMANDA-229": 1}],
 "MESAS": [{"ESTADO": 0, "CODIGO": "05", "DESCRIPCION": "TERRAZA 5", "IMPRIME-COMANDA": 1}],
 "MESONEROS": [{"ESTADO": "0", "CODIGO": 3, "NOMBRE": "MARIA", "IMPRIME-COMANDA": 1}],
 "CLIENTES": [{"ESTADO": " ", "RIF": "V12345678", "NOMBRE": "ANA & LUIS <VIP>"}],
 "IMPRESORAS": [
  {"ESTATUS": "0", "IMPRESORA": 7, "NOMBRE": "COCINA", "COMANDO": "IMPRIMIR.BAT COCINA",
   "COMANDO-FINAL": "/COPIA", "SECUENCIAS-1": "027 033 016", "MODELO": "<NINGUNA>"},
  {"ESTATUS": "0", "IMPRESORA": 3, "NOMBRE": "BARRA", "COMANDO": "IMPRIMIR.BAT BARRA",
   "MODELO": "<NINGUNA>"}],
 "PEDIDOS-T": [{"ESTADO": " ", "MESA": "05", "MESONERO": 3, "SUBTOTAL": "1234.50", "MONTO-PORCENTAJE": "123.45",
                "MONTO-IVA": "197.52", "TOTAL": "1555.47", "MONTO-EXENTO": "0", "PORCENTAJE-SERVICIO": 10,
                "RIF-CLIENTE": "V12345678", "NUMERO-PEDIDO": 42, "FACTOR-CAMBIO-1": "36.00"}],
 "PEDIDOS-R": [
  {"MESA": "05", "HORA-RENGLON": 12000000, "MESA-RENGLON": "05", "RENGLON": 1, "PRODUCTO": "P001",
   "DESCRIPCION": "PABELLON CRIOLLO", "CANTIDAD": "2.500", "PRECIO": "400.00", "SUBTOTAL": "1000.00",
   "TASA-IVA": "16.00", "PRECIO-IVA": "464.00", "IMPRIME-COMANDA": 1, "COMANDA-1-IMPRESA": 0, "IMPRESORA-1": 7,
   "COMANDA-2-IMPRESA": 0, "IMPRESORA-2": 0},
  {"MESA": "05", "HORA-RENGLON": 12010000, "MESA-RENGLON": "05", "RENGLON": 2, "PRODUCTO": "B010",
   "DESCRIPCION": "JUGO DE PARCHITA", "CANTIDAD": "1.000", "PRECIO": "100.00", "SUBTOTAL": "100.00",
   "TASA-IVA": "16.00", "PRECIO-IVA": "116.00", "IMPRIME-COMANDA": 1, "COMANDA-1-IMPRESA": 0, "IMPRESORA-1": 3,
   "COMANDA-2-IMPRESA": 0, "IMPRESORA-2": 7},
  {"MESA": "05", "HORA-RENGLON": 12020000, "MESA-RENGLON": "05", "RENGLON": 3, "PRODUCTO": "P002",
   "DESCRIPCION": "ASADO NEGRO", "CANTIDAD": "1.000", "PRECIO": "134.50", "SUBTOTAL": "134.50",
   "TASA-IVA": "16.00", "PRECIO-IVA": "156.02", "IMPRIME-COMANDA": 1, "COMANDA-1-IMPRESA": 0, "IMPRESORA-1": 7,
   "COMANDA-2-IMPRESA": 0, "IMPRESORA-2": 0}],
 "CONSECUTIVOS": [{"CLAVE": "01", "CONTADOR-COMANDAS-3": 5, "CONTADOR-COMANDAS-7": 123}]
})";

inline const char* kHeader =
    "|001@004A30\r\n"
    "COMANDA @048A02 MESA: @005A04 @006A20\r\n"
    "MESONERO: @007A03 @008A20\r\n"
    "FECHA: @002A10 HORA: @035A08\r\n"
    "DOC: @011A11 IMP: @080A10 REF: @023N10\r\n";
inline const char* kItems =
    "@101A03 @104N06 @103A30\r\n"
    "    @102A06 @105N10 @108N10\r\n";
inline const char* kFooter =
    "TOTAL: @033N12 NRO: @095A04\r\n"
    "CLIENTE: @051 @021A30\r\n";

struct KitchenFixture : testing::Fixture {
    // `server`: the records on that PostgreSQL server ("" embedded).
    explicit KitchenFixture(const std::string& server = "") : testing::Fixture(server) {
        load(kRecords);
        writeFile("DATA\\ENCABEZADCOM02.TXT", kHeader);
        writeFile("DATA\\RENGLONESCOM02.TXT", kItems);
        writeFile("DATA\\PIEPAGINACOM02.TXT", kFooter);
        session.reg07Par.assign(read(C::def, "02")->bytes());
        session.regEmpPar.setText(layout::EMPRESAS::CODIGO, "1");
        session.regEmpPar.setText(layout::EMPRESAS::NOMBRE, "RESTAURANT EL FOGON, C.A.");
        session.regEmpPar.setText(layout::EMPRESAS::RIF, "J-12345678-9");
        session.regEmpPar.setNum(layout::EMPRESAS::COMANDAS_ACTIVAS, 1);
        session.regUsrPar.setText(layout::USUARIOS::NOMBRE, "PEDRO PEREZ");
        session.fechaSistema = "20240305";
        request.table = {.code = "05", .table = *read(layout::MESAS::def, "05")};
    }

    // The tickets of table 05's order for cash box 02 (invoice 0200000045's
    // digits on them); a test changes what it needs.
    KitchenTicketsCall::Request request{.source = KitchenTicketsCall::Source::Order,
                                        .reference = "0200000045",
                                        .cashBox = "02"};
    // The source as the kitchen pass names it: "3" an invoice, else the order.
    void source(const std::string& tipoFactura) {
        request.source = tipoFactura == "3" ? KitchenTicketsCall::Source::Invoice : KitchenTicketsCall::Source::Order;
    }
    // Calls the ticket form `program` with the request.
    void call(const std::string& program) { testing::CallUnderTest<KitchenTicketsCall>(*this, request, program); }

    kitchen::KitchenEnv env() { return env(*store); }
    kitchen::KitchenEnv env(Store& through) {
        return kitchen::KitchenEnv{
            through, paths, clock, session.regEmpPar, session.regUsrPar, session.reg07Par, request.table.table,
            request.removedLine, request.reference.str(), std::string(KitchenTicketsCall::sourceCode(request.source)),
            request.table.code.str(), request.cashBox.str(), session.fechaSistema.str(), request.authorizer.str(),
            [this](std::string_view command, std::string_view file, std::string_view final,
                   bool wait) -> std::optional<kitchen::CommandOutcome> {
                const std::optional<CommandSpec> cmd = printCommand(command, file, final);
                if (!cmd) return std::nullopt;
                commandsRun.push_back({describeCommand(*cmd), wait});
                return commandResult;
            },
            [this](const kitchen::Notice& n) { notices.push_back(n.text); }};
    }

    void run(std::string_view program) {
        kitchen::KitchenEnv e = env();
        kitchen::runKitchenRow(*kitchen::findKitchenRow(program), e);
    }

    std::string file(const std::string& windowsPath) const {
        const auto path = paths.resolve(windowsPath);
        return path ? testing::readBytes(*path) : std::string();
    }
    bool exists(const std::string& windowsPath) const {
        const auto path = paths.resolve(windowsPath);
        return path && std::filesystem::exists(*path);
    }

    Record line(long long hora) {
        Record key(PR::def);
        key.setText(PR::MESA, "05");
        key.setNum(PR::HORA_RENGLON, hora);
        return *read(PR::def, key.key());
    }
    int sent(long long hora, int slot) {
        const Field* flags[] = {&PR::COMANDA_1_IMPRESA, &PR::COMANDA_2_IMPRESA};
        return line(hora).sw(*flags[slot - 1]);
    }
    long long counter(const Field& f) { return read(layout::CONSECUTIVOS::def, "01")->num(f).toInt(); }
    long long counter(int printer) { return counter(layout::CONSECUTIVOS::CONTADOR_COMANDAS[size_t(printer - 1)]); }
    // Changes one record of the fixture's store.
    void change(const FileDef& def, const std::string& key, const std::function<void(Record&)>& edit) {
        Record r = *read(def, key);
        edit(r);
        write(r);
    }

    struct Run {
        std::string line;
        bool wait;
    };
    std::vector<Run> commandsRun;
    kitchen::CommandOutcome commandResult{true, {}};
    std::vector<std::string> notices;
};

// Two workstations over one installation's records: the embedded store's
// folder twice, or on a server two data folders naming one database (two
// machines). `print` stands in for the printer: it takes a while and keeps
// every ticket printed.
struct TwoWorkstations {
    // The server of a Server parameter; nullopt, `why` said, when none runs.
    static std::optional<std::string> server(store_testing::Backend backend, std::string& why) {
        if (backend != store_testing::Backend::Server) return std::string();
        return test_support::freshServerStore(why);
    }
    TwoWorkstations(KitchenFixture& f, const std::string& server) : f(f), folders{f.store->folder(), f.store->folder()} {
        if (server.empty()) return;
        EXPECT_TRUE(writeStoreSetting(otherMachine.path, {StoreSetting::Backend::Server, server}));
        folders[1] = otherMachine.path;
    }
    // Runs `workstation` on both folders at once.
    void together(const std::function<void(const std::filesystem::path&)>& workstation) {
        std::thread a(workstation, folders[0]), b(workstation, folders[1]);
        a.join();
        b.join();
    }
    std::optional<kitchen::CommandOutcome> print(std::string_view file) {
        std::this_thread::sleep_for(printing);
        std::lock_guard<std::mutex> hold(m);
        printed.push_back(f.file(std::string(file)));
        return kitchen::CommandOutcome{true, {}};
    }
    // Both workstations run the ticket form `program` at once, printing
    // through print(); what they are told goes to `told`.
    void sendTogether(std::string_view program) {
        together([&](const std::filesystem::path& folder) {
            auto store = Store::openFolder(folder);
            kitchen::KitchenEnv env = f.env(*store);
            env.print = [&](std::string_view, std::string_view file, std::string_view, bool) { return print(file); };
            env.tell = [&](const kitchen::Notice& n) {
                std::lock_guard<std::mutex> hold(m);
                told.push_back(n.text);
            };
            kitchen::runKitchenRow(*kitchen::findKitchenRow(program), env);
        });
    }
    // How many printed tickets name `text`.
    int ticketsWith(std::string_view text) {
        int n = 0;
        for (const std::string& ticket : printed) n += ticket.find(text) != std::string::npos;
        return n;
    }

    KitchenFixture& f;
    store_testing::TempFolder otherMachine;
    std::filesystem::path folders[2];
    std::chrono::milliseconds printing{100};   // how long a print takes
    std::mutex m;
    std::vector<std::string> printed;
    std::vector<std::string> told;
};

} // namespace ludramek::kitchentest
