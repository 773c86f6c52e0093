// What another program may leave in the place of a file the system writes,
// empties or deletes, tried at the real screens: the `ludramek` program
// itself, headless, on a copy of the demonstration installation. In the
// file's place stands a link to the installation's database, a link to a
// file outside the installation, a folder or a pipe. Each time the cashier
// is told, naming the file; the link, the folder or the pipe is left as it
// is; the file a link leads to keeps every byte (the database every record);
// and nothing waits on the pipe.
#include "app/testing/demo_install.h"
#include "app/testing/opened_by_name.h"
#include "data/paths.h"
#include "data/testing/child_process.h"
#include "data/testing/golden.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using namespace ludramek;
using namespace ludramek::test_support;

namespace {

// How long a run may take before it counts as waiting on the pipe: far
// beyond what any of them needs.
constexpr const char* kBound = "60";

enum class StandIn { LinkToDatabase, LinkOutside, Folder, Pipe };

// How a link leading out of the installation is refused: by the path
// resolver, when the file's name goes through it (data/paths.h), or by the
// file itself, when the name is made inside a folder the resolver gave.
enum class OutsideLink { LeadsOut, IsALink };

struct Row {
    const char* what;
    const char* file;     // as the system names it
    OutsideLink outside;
    // The road to the file, ending with what the cashier is told; "{cause}"
    // stands for the words of the refusal.
    std::string script;
    // For a file the program cannot start without: what it fails with
    // instead ("" it runs the script to its end).
    std::string fails = "";
};

const std::string kOrderScreen = R"(type txtClave 1111
key Enter
expect form FRMESCOGERMESA
click mesa(1)
click mesonero(2)
expect form FRMPEDIDOS
)";

// Cash box 03, whose Bixolon printer is asked whether it is ready, then
// sent the invoice's command and payments files.
const std::string kFiscalInvoice = R"(type txtClave 7777
key Enter
click mesa(1)
click mesonero(2)
expect form FRMPEDIDOS
type txtProducto B02
key Enter
click btnFacturar
)";

// A CORTE X of cash box 01 that also prints its audits report.
const std::string kCloseX = R"(set item FECHA-SISTEMA 20240305
set item TIPO-CIERRE "CORTE X"
set item REG-07-PAR.CAJA 01
set item REG-07-PAR.OPCION-208 1
set item REG-USR-PAR.NOMBRE "CARMEN PÉREZ"
set item REG-USR-PAR.TODAS-LAS-CAJAS 1
set item REG-EMP-PAR.CODIGO 1
start FRMCIERRECAJA
select cmbCaja 2
click btnAceptar
expect message "Está Seguro de Imprimir el CORTE X del Sistema?"
answer YES
)";

const std::vector<Row> kRows = {
    {"the scale's weight file", "BALANZA01\\PESO.TXT", OutsideLink::LeadsOut,
     kOrderScreen + R"(set item REG-07-PAR.BALANZA 1
type txtProducto Q01
key Enter
expect message "No se pudo vaciar BALANZA01\\PESO.TXT: {cause}!"
expect rows ListViewPedido 0
)"},
    {"the pole display's file", "C:\\CONFIGKOVRA\\VISOR.TXT", OutsideLink::LeadsOut,
     kOrderScreen + R"(expect command MENSAJE.BAT
type txtProducto E01
key Enter
expect message "No se pudo escribir C:\\CONFIGKOVRA\\VISOR.TXT: {cause}!"
expect command RVISOR.BAT
expect no command
)"},
    {"the fiscal command file", "DOCUMENTOS\\03-00000001.FAC", OutsideLink::LeadsOut, kFiscalInvoice + R"(
expect message "No se pudo escribir DOCUMENTOS\\03-00000001.FAC: {cause}! El documento no fue enviado a la impresora fiscal."
expect file SALIDA/FISCAL/03-00000001.FAC missing
)"},
    {"the fiscal payments file", "DOCUMENTOS\\03-00000001.PAG", OutsideLink::LeadsOut, kFiscalInvoice + R"(
expect message "No se pudo escribir DOCUMENTOS\\03-00000001.PAG: {cause}! El documento no fue enviado a la impresora fiscal."
)"},
    {"the fiscal interface's output", "x.lst", OutsideLink::LeadsOut, kFiscalInvoice + R"(
expect message "No se pudo abrir x.lst: {cause}!"
answer OK
expect message "Documento no puede ser impreso, impresora fiscal no está lista!"
)"},
    {"a printed document", "DOCUMENTOS\\01-00000001.TXT", OutsideLink::LeadsOut, kOrderScreen + R"(type txtProducto E01
key Enter
key F10
expect form FRMDATOSCLIENTE
type txtDatosCliente(1) J298765432
key Enter
click btnAceptar
expect message "No se pudo escribir el documento DOCUMENTOS\\01-00000001.TXT: {cause}!"
expect file SALIDA/CAJA1/01-00000001.TXT missing
)"},
    {"a kitchen ticket", "COMANDAS\\01-02-00000001.TXT", OutsideLink::LeadsOut, kOrderScreen + R"(type txtProducto E01
key Enter
click BtnMesas
expect message "No se pudo escribir el archivo COMANDAS\\01-02-00000001.TXT: {cause}!"
expect file SALIDA/COCINA/01-02-00000001.TXT missing
)"},
    {"a report", "REPORTES\\CI-00000001.TXT", OutsideLink::LeadsOut, kCloseX + R"(
expect message "No se pudo escribir el reporte REPORTES\\CI-00000001.TXT: {cause}!"
expect file SALIDA/CAJA1/CI-00000001.TXT missing
)"},
    {"a report deleted to be written anew", "REPORTES\\AUDITORIAS.TXT", OutsideLink::LeadsOut, kCloseX + R"(
expect message "Espere Finalizar Reporte y Presione Aceptar para Imprimir Auditorias!"
answer OK
expect message "No se pudo borrar el reporte REPORTES\\AUDITORIAS.TXT: {cause}!"
expect file SALIDA/CAJA1/AUDITORIAS.TXT missing
)"},
    {"a report of receivables", "REPORTES\\PCOBDEUDA.TXT", OutsideLink::LeadsOut, R"(type txtClave 1111
key Enter
click btnOpciones
click btnCuentasPorCobrar
expect form FRMCUENTASPORCOBRAR
type txtCodigoCliente V12345678
key Enter
click btnCuentaporCobrar
expect message "No se pudo escribir el reporte REPORTES\\PCOBDEUDA.TXT: {cause}!"
)"},
    // The annulment of an invoice of the fiscal cash box 03 owes its credit
    // note first.
    {"an owed credit note", "DOCUMENTOS\\PENDIENTES\\0300000901.NCR", OutsideLink::IsALink, R"(type txtClave 7777
key Enter
click btnOpciones
click btnAnularDocumento
type txtClave 3333
key Enter
expect form FRMCONSULTADOCUMENTOS
row ListViewDocumentos 1
click btnAnular
type txtClave 3333
key Enter
expect message "Desea anular documento?" icon question
answer YES
expect message "No se puede anotar la nota de crédito del documento: 0300000901.NCR {cause}! No se cambió nada."
answer OK
expect record FACTURAS-T 0300000901 ESTADO C
)"},
    {"the record locks file", "DATA\\ludramek.locks", OutsideLink::IsALink, "type txtClave 1111\n",
     "ludramek.locks: {cause}"},
};

class ExchangeFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "ludramek-exchange-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ASSERT_TRUE(makeDemoInstallation(root_ / "demo"));
        products_ = products(root_ / "demo");
        ASSERT_FALSE(products_.empty());
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Every product record of an installation, as the data tool dumps them.
    static std::string products(const fs::path& install) {
        const Ended dumped = runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek-data",
                                        {"dump", "--folder", (install / "DATA").string(), "PRODUCTOS"});
        return dumped.exitCode == 0 ? dumped.out : "";
    }

    // Puts `standIn` in the place of `file` of `install`.
    static void place(StandIn standIn, const fs::path& file, const fs::path& install) {
        fs::create_directories(file.parent_path());
        fs::remove(file);
        switch (standIn) {
        case StandIn::LinkToDatabase:
            fs::create_symlink(fs::relative(install / "DATA" / "ludramek.db", file.parent_path()), file);
            break;
        case StandIn::LinkOutside: fs::create_symlink(secret(), file); break;
        case StandIn::Folder: fs::create_directory(file); break;
        case StandIn::Pipe: ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); break;
        }
    }

    static fs::path secret() { return root_ / "secreto.txt"; }

    inline static fs::path root_;
    inline static std::string products_;   // of the demonstration
};

TEST_F(ExchangeFiles, NothingInAFilesPlaceIsWrittenEmptiedOrDeleted) {
    const struct {
        StandIn standIn;
        const char* what;
    } standIns[] = {{StandIn::LinkToDatabase, "a link to the database"},
                    {StandIn::LinkOutside, "a link to a file outside"},
                    {StandIn::Folder, "a folder"},
                    {StandIn::Pipe, "a pipe"}};
    for (const Row& row : kRows) {
        for (const auto& s : standIns) {
            SCOPED_TRACE(std::string(row.what) + " (" + row.file + ") as " + s.what);
            const fs::path install = root_ / "install";
            fs::remove_all(install);
            fs::copy(root_ / "demo", install, fs::copy_options::recursive);
            std::ofstream(secret(), std::ios::binary) << "clave del banco\r\n";
            const fs::path file = *PathResolver(install).resolve(row.file);
            place(s.standIn, file, install);
            const fs::file_status placed = fs::symlink_status(file);
            const fs::path target = fs::is_symlink(file) ? fs::read_symlink(file) : fs::path();

            const std::string cause = s.standIn == StandIn::LinkToDatabase ? "es un enlace"
                                      : s.standIn != StandIn::LinkOutside  ? "no es un archivo común"
                                      : row.outside == OutsideLink::LeadsOut ? "lleva fuera de la instalación"
                                                                             : "es un enlace";
            const fs::path script = root_ / "script.txt";
            std::ofstream(script, std::ios::binary) << replaced(row.script, {{"{cause}", cause}});
            const Ended ended = runProgram("/usr/bin/timeout",
                                           {kBound, (fs::path(LUDRAMEK_TEST_BIN) / "ludramek").string(), "--headless",
                                            "--install", install.string(), "--script", script.string(), "--date",
                                            "20240305", "--time", "120000"});
            EXPECT_NE(ended.exitCode, 124) << "it waited on the " << s.what;
            if (row.fails.empty()) {
                EXPECT_EQ(ended.exitCode, 0) << ended.err << ended.out;
            } else {
                EXPECT_NE(ended.exitCode, 0);
                EXPECT_NE(ended.err.find(replaced(row.fails, {{"{cause}", cause}})), std::string::npos) << ended.err;
            }

            std::error_code ec;
            EXPECT_EQ(fs::symlink_status(file, ec).type(), placed.type());
            if (fs::is_symlink(placed)) {
                EXPECT_EQ(fs::read_symlink(file, ec), target);
            }
            if (s.standIn == StandIn::Folder) {
                EXPECT_TRUE(fs::is_empty(file, ec));
            }
            EXPECT_EQ(ludramek::testing::readBytes(secret()), "clave del banco\r\n");
            fs::remove(file, ec);   // the store opens again without what stood in the record locks file's place
            EXPECT_TRUE(products(install) == products_) << "the database lost its records";
        }
    }
}

} // namespace
