// What another program may leave in the place of a file the system writes,
// empties or deletes, tried at the real screens: the `ludramek` program
// itself, headless, on a copy of the demonstration installation. In the
// file's place stands a link to the installation's database, a link to a
// file outside the installation, a folder, a pipe, or a hard link to the
// database or to a document template. Each is told, naming the file, and
// left as it is. The file a link leads to keeps every byte (the database
// every record); and nothing waits on the pipe.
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
#include <unistd.h>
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
    // The road to the file, up to where it is written (or refused).
    std::string road;
    // What the cashier is told after the road when the file is refused;
    // "{cause}" stands for the words of the refusal.
    std::string told;
    // For a file the program cannot start without: all it says on its error
    // output instead, "{install}" the installation ("" it runs the script to
    // its end).
    std::string fails = "";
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
     "ludramek: La carpeta de datos no se puede usar: {install}/DATA/ludramek.locks {cause}\n"},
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

    // The installation of a test of its own: a fresh copy of the
    // demonstration's, made by copyDemo().
    static fs::path install() { return root_ / "install"; }
    static void copyDemo() {
        fs::remove_all(install());
        fs::copy(root_ / "demo", install(), fs::copy_options::recursive);
    }

    // Runs the headless program with `script` on install() at `time` of the
    // day (each run of a test at a time of its own: the log-in journal takes
    // one entry a moment); `options` as runProgram's.
    static Ended run(const std::string& script, const char* time = "120000", const SpawnOptions& options = {}) {
        const fs::path scriptFile = root_ / "script.txt";
        std::ofstream(scriptFile, std::ios::binary) << script;
        return runProgram(fs::path(LUDRAMEK_TEST_BIN) / "ludramek",
                          {"--headless", "--install", install().string(), "--script", scriptFile.string(), "--date",
                           "20240305", "--time", time},
                          options);
    }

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

            const std::string cause = s.standIn == StandIn::LinkToDatabase || s.standIn == StandIn::LinkOutside
                                          ? "es un enlace"
                                      : hardLink(s.standIn) ? "es un enlace duro"
                                                            : "no es un archivo común";
            const fs::path script = root_ / "script.txt";
            std::ofstream(script, std::ios::binary)
                << replaced(row.road + row.told, {{"{cause}", cause}});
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
            EXPECT_EQ(fs::symlink_status(file, ec).type(), placed.type());
            if (fs::is_symlink(placed)) {
                EXPECT_EQ(fs::read_symlink(file, ec), target);
            }
            if (s.standIn == StandIn::Folder) {
                EXPECT_TRUE(fs::is_empty(file, ec));
            }
            // What a hard link led to keeps its bytes, and its other name.
            if (hardLink(s.standIn)) {
                const fs::path linked =
                    s.standIn == StandIn::HardLinkToDatabase ? install / "DATA" / "ludramek.db" : install / kTemplate;
                EXPECT_EQ(fs::hard_link_count(linked, ec), 2u);
            }
            EXPECT_EQ(ludramek::testing::readBytes(install / kTemplate), templateBytes);
            EXPECT_EQ(ludramek::testing::readBytes(secret()), "clave del banco\r\n");
            fs::remove(file, ec);   // the store opens again without what stood in the record locks file's place
            EXPECT_TRUE(products(install) == products_) << "the database lost its records";
        }
    }
}

// The line of product E01 at the pole display.
const std::string kPoleLine = kOrderScreen + R"(expect command MENSAJE.BAT
type txtProducto E01
key Enter
)";

// The drives folder swapped for a link leading out of the installation:
// the pole display's file on drive C is refused, told, and nothing the link
// leads to changes.
TEST_F(ExchangeFiles, ADriveFolderThatLeadsOutIsRefused) {
    const fs::path away = root_ / "lejos";
    copyDemo();
    fs::remove_all(away);
    fs::rename(install() / "drives", away);
    fs::create_directory_symlink(away, install() / "drives");
    const fs::path visor = away / "C" / "CONFIGKOVRA" / "VISOR.TXT";
    std::ofstream(visor, std::ios::binary) << "clave del banco\r\n";

    const Ended ended = run(kPoleLine + R"(expect message "No se pudo escribir C:\\CONFIGKOVRA\\VISOR.TXT: una carpeta de su camino es un enlace!"
expect command RVISOR.BAT
expect no command
)");
    EXPECT_EQ(ended.exitCode, 0) << ended.err << ended.out;
    EXPECT_EQ(ludramek::testing::readBytes(visor), "clave del banco\r\n");
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(visor.parent_path())) beside.push_back(e.path().filename());
    EXPECT_EQ(beside, std::vector<std::string>{"VISOR.TXT"});
}

// Drive C's folder a link the installer made, to a folder standing in for a
// mounted share: the pole display's file is written there, the fiscal
// interface's answers are read from there, and the installation's drive
// folder stays the link. A link placed afterwards in an exchange folder, on
// the share or in DOCUMENTOS, is refused as ever.
TEST_F(ExchangeFiles, ADriveFolderTheInstallerLinkedTakesTheDrivesFiles) {
    const fs::path share = root_ / "montaje";
    copyDemo();
    fs::remove_all(share);
    fs::rename(install() / "drives" / "C", share);
    fs::create_directory_symlink(share, install() / "drives" / "C");
    std::ofstream(secret(), std::ios::binary) << "clave del banco\r\n";

    // A line of E01 at cash box 01's table `table`, a B02 invoiced at cash
    // box 03's (both boxes with a pole display): each run on a table of its
    // own.
    const auto poleLine = [](int table) {
        return "type txtClave 1111\nkey Enter\nclick mesa(" + std::to_string(table) +
               ")\nclick mesonero(2)\nexpect form FRMPEDIDOS\nexpect command MENSAJE.BAT\ntype txtProducto E01\nkey "
               "Enter\n";
    };
    const auto fiscalInvoice = [](int table) {
        return "type txtClave 7777\nkey Enter\nclick mesa(" + std::to_string(table) +
               ")\nclick mesonero(2)\nexpect form FRMPEDIDOS\ntype txtProducto B02\nkey Enter\nclick btnFacturar\n";
    };

    Ended ended = run(poleLine(1) + R"(expect no message
expect command RVISOR.BAT
expect command VISOR.BAT
)");
    EXPECT_EQ(ended.exitCode, 0) << ended.err << ended.out;
    EXPECT_TRUE(ludramek::testing::matchesGolden(LUDRAMEK_SOURCE "/app/golden/visor-e01.txt",
                                                 ludramek::testing::readBytes(share / "CONFIGKOVRA" / "VISOR.TXT")));

    // The printer's state and its last document are read from the share.
    ended = run(fiscalInvoice(2) + R"(expect form FRMCANCELACION
expect file SALIDA/FISCAL/03-00000001.FAC exists
expect record FACTURAS-T 0300000001 NUMERO-FISCAL "00000001"
expect record FACTURAS-T 0300000001 SERIAL-FISCAL "Z1B0000001"
)",
                "120100");
    EXPECT_EQ(ended.exitCode, 0) << ended.err << ended.out;
    EXPECT_TRUE(fs::exists(share / "IntTFHKA" / "Status.txt"));
    EXPECT_TRUE(fs::is_symlink(install() / "drives" / "C"));
    EXPECT_EQ(fs::read_symlink(install() / "drives" / "C"), share);

    fs::remove(share / "CONFIGKOVRA" / "VISOR.TXT");
    fs::create_symlink(secret(), share / "CONFIGKOVRA" / "VISOR.TXT");
    ended = run(poleLine(3) + R"(expect message "No se pudo escribir C:\\CONFIGKOVRA\\VISOR.TXT: es un enlace!"
expect command RVISOR.BAT
expect no command
)",
                "120200");
    EXPECT_EQ(ended.exitCode, 0) << ended.err << ended.out;

    fs::remove(share / "CONFIGKOVRA" / "VISOR.TXT");
    fs::create_symlink(secret(), install() / "DOCUMENTOS" / "03-00000002.FAC");
    ended = run(fiscalInvoice(4) + R"(
expect message "No se pudo escribir DOCUMENTOS\\03-00000002.FAC: es un enlace! El documento no fue enviado a la impresora fiscal."
expect file SALIDA/FISCAL/03-00000002.FAC missing
)",
                "120300");
    EXPECT_EQ(ended.exitCode, 0) << ended.err << ended.out;
    EXPECT_EQ(ludramek::testing::readBytes(secret()), "clave del banco\r\n");
    EXPECT_TRUE(fs::is_symlink(install() / "DOCUMENTOS" / "03-00000002.FAC"));
}

// A workstation that does not run as root, and the pole display's file as
// its installer left it: root's and read-only, the line is not shown, the
// cashier is told the file is refused, and it keeps its bytes, owner and mode
// (the folder would take a new name); the workstation's own in a folder only
// root may write in, the line is written over the file in place.
TEST_F(ExchangeFiles, APoleDisplayFileIsWrittenAsItsInstallerLeftIt) {
    const struct {
        const char* what;
        bool rootsReadOnlyFile;   // else the workstation's file in root's read-only folder
        std::string told;         // after the line
        const char* after;        // the golden file of the file after; nullptr: as before
    } cases[] = {
        {"root's read-only file", true, R"(expect message "No se pudo escribir C:\\CONFIGKOVRA\\VISOR.TXT: es de solo lectura!"
expect command RVISOR.BAT
expect no command
)",
         nullptr},
        {"a folder that takes no new name", false, R"(expect no message
expect command RVISOR.BAT
expect command VISOR.BAT
)",
         LUDRAMEK_SOURCE "/app/golden/visor-e01.txt"},
    };
    const User user = anotherUser();
    fs::permissions(root_, fs::perms(0755));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        copyDemo();
        if (::geteuid() == 0) {
            for (const auto& e : fs::recursive_directory_iterator(install()))
                ASSERT_EQ(::lchown(e.path().c_str(), user.uid, user.gid), 0) << e.path();
            ASSERT_EQ(::lchown(install().c_str(), user.uid, user.gid), 0);
        }
        const fs::path visor = install() / "drives" / "C" / "CONFIGKOVRA" / "VISOR.TXT";
        std::ofstream(visor, std::ios::binary) << "BIENVENIDOS\r\n";
        if (c.rootsReadOnlyFile) {
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(visor.c_str(), 0, 0), 0);
            }
            ASSERT_EQ(::chmod(visor.c_str(), 0444), 0);
        } else {
            ASSERT_EQ(::chown(visor.c_str(), user.uid, user.gid), 0);
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(visor.parent_path().c_str(), 0, 0), 0);
            }
            ASSERT_EQ(::chmod(visor.parent_path().c_str(), 0555), 0);
        }
        struct stat before {};
        ASSERT_EQ(::stat(visor.c_str(), &before), 0);

        const Ended ended = run(kPoleLine + c.told, "120000", {.asAnotherUser = true});
        ::chmod(visor.parent_path().c_str(), 0755);
        if (ended.exitCode == kNoOtherUser) GTEST_SKIP() << "no other user to run as";
        EXPECT_EQ(ended.exitCode, 0) << ended.err << ended.out;
        if (c.after) {
            EXPECT_TRUE(ludramek::testing::matchesGolden(c.after, ludramek::testing::readBytes(visor)));
        } else {
            EXPECT_EQ(ludramek::testing::readBytes(visor), "BIENVENIDOS\r\n");
        }
        struct stat after {};
        ASSERT_EQ(::stat(visor.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        std::vector<std::string> beside;
        for (const auto& e : fs::directory_iterator(visor.parent_path())) beside.push_back(e.path().filename());
        EXPECT_EQ(beside, std::vector<std::string>{"VISOR.TXT"});
    }
}

} // namespace
