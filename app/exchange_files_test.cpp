// What another program may leave in the place of a file the system writes,
// empties or deletes, tried at the real screens: the `ludramek` program
// itself, headless, on a copy of the demonstration installation. In the
// file's place stands a link to the installation's database, a link to a
// file outside the installation, a folder, a pipe, or a hard link to the
// database or to a document template. A link, a folder or a pipe is told,
// naming the file, and left as it is; a hard link's file is written anew
// beside it (or loses that name only), and the file kept in place, the
// record locks file, refuses it. The file a link leads to keeps every byte
// (the database every record); and nothing waits on the pipe.
#include "app/testing/demo_install.h"
#include "app/testing/exchange_roads.h"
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

enum class StandIn { LinkToDatabase, LinkOutside, Folder, Pipe, HardLinkToDatabase, HardLinkToTemplate };

bool hardLink(StandIn s) { return s == StandIn::HardLinkToDatabase || s == StandIn::HardLinkToTemplate; }

// The template a hard link may lead to: cash box 03's fiscal header.
constexpr const char* kTemplate = "DATA/ENCABEZAD03.TXT";

struct Row {
    const char* what;
    const char* file;     // as the system names it
    // The road to the file, that reaches its end when the file is written
    // anew beside a hard link.
    std::string road;
    // What the cashier is told after the road when the file is refused;
    // "{cause}" stands for the words of the refusal.
    std::string told;
    // For a file the program cannot start without: all it says on its error
    // output instead, "{install}" the installation ("" it runs the script to
    // its end).
    std::string fails = "";
    // The file is kept in place: a hard link is refused like a link.
    bool keptInPlace = false;
};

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
    {"the scale's weight file", "BALANZA01\\PESO.TXT", kWeighing,
     R"(expect message "No se pudo vaciar BALANZA01\\PESO.TXT: {cause}!"
expect rows ListViewPedido 0
)"},
    {"the pole display's file", "C:\\CONFIGKOVRA\\VISOR.TXT", kOrderScreen + R"(expect command MENSAJE.BAT
type txtProducto E01
key Enter
)",
     R"(expect message "No se pudo escribir C:\\CONFIGKOVRA\\VISOR.TXT: {cause}!"
expect command RVISOR.BAT
expect no command
)"},
    {"the fiscal command file", "DOCUMENTOS\\03-00000001.FAC", kFiscalInvoice, R"(
expect message "No se pudo escribir DOCUMENTOS\\03-00000001.FAC: {cause}! El documento no fue enviado a la impresora fiscal."
expect file SALIDA/FISCAL/03-00000001.FAC missing
)"},
    {"the fiscal payments file", "DOCUMENTOS\\03-00000001.PAG", kFiscalInvoice, R"(
expect message "No se pudo escribir DOCUMENTOS\\03-00000001.PAG: {cause}! El documento no fue enviado a la impresora fiscal."
expect file SALIDA/FISCAL/03-00000001.FAC missing
)"},
    {"the fiscal interface's output", "x.lst", kFiscalInvoice, R"(
expect message "No se pudo abrir x.lst: {cause}!"
answer OK
expect message "Documento no puede ser impreso, impresora fiscal no está lista!"
)"},
    {"a printed document", "DOCUMENTOS\\01-00000001.TXT", kPrintedDocument,
     R"(expect message "No se pudo escribir el documento DOCUMENTOS\\01-00000001.TXT: {cause}!"
expect file SALIDA/CAJA1/01-00000001.TXT missing
)"},
    {"a kitchen ticket", "COMANDAS\\01-02-00000001.TXT", kOrderScreen + R"(type txtProducto E01
key Enter
click BtnMesas
)",
     R"(expect message "No se pudo escribir el archivo COMANDAS\\01-02-00000001.TXT: {cause}!"
expect file SALIDA/COCINA/01-02-00000001.TXT missing
)"},
    {"a report", "REPORTES\\CI-00000001.TXT", kCloseX, R"(
expect message "No se pudo escribir el reporte REPORTES\\CI-00000001.TXT: {cause}!"
expect file SALIDA/CAJA1/CI-00000001.TXT missing
)"},
    {"a report deleted to be written anew", "REPORTES\\AUDITORIAS.TXT", kCloseX + R"(
expect message "Espere Finalizar Reporte y Presione Aceptar para Imprimir Auditorias!"
answer OK
)",
     R"(expect message "No se pudo borrar el reporte REPORTES\\AUDITORIAS.TXT: {cause}!"
expect file SALIDA/CAJA1/AUDITORIAS.TXT missing
)"},
    {"a report of receivables", "REPORTES\\PCOBDEUDA.TXT", R"(type txtClave 1111
key Enter
click btnOpciones
click btnCuentasPorCobrar
expect form FRMCUENTASPORCOBRAR
type txtCodigoCliente V12345678
key Enter
click btnCuentaporCobrar
)",
     R"(expect message "No se pudo escribir el reporte REPORTES\\PCOBDEUDA.TXT: {cause}!"
)"},
    // The annulment of an invoice of the fiscal cash box 03 owes its credit
    // note first.
    {"an owed credit note", "DOCUMENTOS\\PENDIENTES\\0399999901.NCR", R"(type txtClave 7777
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
)",
     R"(expect message "No se puede anotar la nota de crédito del documento: 0399999901.NCR {cause}! No se cambió nada."
answer OK
expect record FACTURAS-T 0399999901 ESTADO C
)"},
    {"the record locks file", "DATA\\ludramek.locks", "type txtClave 1111\n", "",
     "ludramek: La carpeta de datos no se puede usar: {install}/DATA/ludramek.locks {cause}\n", true},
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
        case StandIn::HardLinkToDatabase: fs::create_hard_link(install / "DATA" / "ludramek.db", file); break;
        case StandIn::HardLinkToTemplate: fs::create_hard_link(install / kTemplate, file); break;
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
                    {StandIn::Pipe, "a pipe"},
                    {StandIn::HardLinkToDatabase, "a hard link to the database"},
                    {StandIn::HardLinkToTemplate, "a hard link to a template"}};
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
            const std::string templateBytes = ludramek::testing::readBytes(install / kTemplate);

            // A hard link is refused only by the file kept in place; any
            // other file is written anew beside it, and the road goes on.
            const bool refused = !hardLink(s.standIn) || row.keptInPlace;
            const std::string cause = s.standIn == StandIn::LinkToDatabase || s.standIn == StandIn::LinkOutside
                                          ? "es un enlace"
                                      : hardLink(s.standIn) ? "es un enlace duro"
                                                            : "no es un archivo común";
            const fs::path script = root_ / "script.txt";
            std::ofstream(script, std::ios::binary)
                << replaced(row.road + (refused ? row.told : ""), {{"{cause}", cause}});
            const Ended ended = runProgram("/usr/bin/timeout",
                                           {kBound, (fs::path(LUDRAMEK_TEST_BIN) / "ludramek").string(), "--headless",
                                            "--install", install.string(), "--script", script.string(), "--date",
                                            "20240305", "--time", "120000"});
            EXPECT_NE(ended.exitCode, 124) << "it waited on the " << s.what;
            if (row.fails.empty()) {
                EXPECT_EQ(ended.exitCode, 0) << ended.err << ended.out;
            } else {
                EXPECT_NE(ended.exitCode, 0);
                EXPECT_EQ(ended.err, replaced(row.fails, {{"{cause}", cause}, {"{install}", install.string()}}));
            }

            std::error_code ec;
            if (refused) {
                EXPECT_EQ(fs::symlink_status(file, ec).type(), placed.type());
            }
            if (fs::is_symlink(placed)) {
                EXPECT_EQ(fs::read_symlink(file, ec), target);
            }
            if (s.standIn == StandIn::Folder) {
                EXPECT_TRUE(fs::is_empty(file, ec));
            }
            // What a hard link led to keeps its bytes and, but for the file
            // kept in place, no longer shares them with the file's name.
            if (hardLink(s.standIn)) {
                const fs::path linked =
                    s.standIn == StandIn::HardLinkToDatabase ? install / "DATA" / "ludramek.db" : install / kTemplate;
                EXPECT_EQ(fs::hard_link_count(linked, ec), refused ? 2u : 1u);
            }
            EXPECT_EQ(ludramek::testing::readBytes(install / kTemplate), templateBytes);
            EXPECT_EQ(ludramek::testing::readBytes(secret()), "clave del banco\r\n");
            fs::remove(file, ec);   // the store opens again without what stood in the record locks file's place
            EXPECT_TRUE(products(install) == products_) << "the database lost its records";
        }
    }
}

// The drives folder, or a drive's letter in it, swapped for a link leading
// out of the installation: the pole display's file on drive C is refused,
// told, and nothing the link leads to changes.
TEST_F(ExchangeFiles, ADriveFolderThatLeadsOutIsRefused) {
    const std::string script = kOrderScreen + R"(expect command MENSAJE.BAT
type txtProducto E01
key Enter
expect message "No se pudo escribir C:\\CONFIGKOVRA\\VISOR.TXT: una carpeta de su camino es un enlace!"
expect command RVISOR.BAT
expect no command
)";
    for (const char* linked : {"drives", "drives/C"}) {
        SCOPED_TRACE(linked);
        const fs::path install = root_ / "install", away = root_ / "lejos";
        fs::remove_all(install);
        fs::remove_all(away);
        fs::copy(root_ / "demo", install, fs::copy_options::recursive);
        fs::rename(install / linked, away);
        fs::create_directory_symlink(away, install / linked);
        const fs::path visor = away / (linked == std::string("drives") ? "C/CONFIGKOVRA" : "CONFIGKOVRA") / "VISOR.TXT";
        std::ofstream(visor, std::ios::binary) << "clave del banco\r\n";
        const fs::path scriptFile = root_ / "script.txt";
        std::ofstream(scriptFile, std::ios::binary) << script;

        const Ended ended = runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek",
                                       {"--headless", "--install", install.string(), "--script", scriptFile.string(),
                                        "--date", "20240305", "--time", "120000"});
        EXPECT_EQ(ended.exitCode, 0) << ended.err << ended.out;
        EXPECT_EQ(ludramek::testing::readBytes(visor), "clave del banco\r\n");
        std::vector<std::string> beside;
        for (const auto& e : fs::directory_iterator(visor.parent_path())) beside.push_back(e.path().filename());
        EXPECT_EQ(beside, std::vector<std::string>{"VISOR.TXT"});
    }
}

} // namespace
