/*
 * Drives the start form from typed key to outcome and checks what the user and the data files see:
 * screens opened, messages, session records and journal lines. A test first installs its record
 * files, then starts the program, then logs in; files and settings must be in place before the
 * step that reads them. Answers to message boxes are mostly queued before the call that shows the
 * box. Three parameterized suites cover the successful roads, the refusals that come before a
 * session exists and the refusal for want of a cash box; single tests cover rights profiles,
 * journal failures and missing or damaged files.
 */
#include "data/layouts/cajas.h"
#include "data/layouts/usuarios.h"
#include "data/testing/damaged_file.h"
#include "data/testing/disk_switch.h"
#include "app/calls/orders.h"
#include "forms/testing/access.h"

namespace ludramek::accesstest {
namespace {

namespace U = layout::USUARIOS;

// One line per journal record, kind and then user name, in the order expected after a log-in that
// also closes the start form.
const std::vector<std::string> kAnaInAndOut{"ENTRADA ANA", "SALIDA ANA"};

// One successful log-in: the record files it needs and the screens that logIn() must open for
// them.
struct Road {
    const char* name;
    const char* records;                 // files replaced in the installation
    std::vector<std::string> screens;    // opened, in order
    std::string table;                   // the table the order screen is called with
};

// Every road on both stores.
class LoginRoad : public AccessTest,
                  public ::testing::WithParamInterface<std::tuple<Road, store_testing::Backend>> {
protected:
    // The second half of the parameter picks the store, so the same road runs against both.
    LoginRoad() : AccessTest(std::get<1>(GetParam())) {}
    void SetUp() override { skipWithoutServer(); }
};

// logIn() closes the start form after opening the working screen, so one successful log-in also
// ends the run and leaves both journal records.
TEST_P(LoginRoad, OpensTheWorkingScreenThenEndsTheRun) {
    const Road& road = std::get<0>(GetParam());
    install(road.records);
    start();
    logIn("1234");

    EXPECT_EQ(screens.names(), road.screens);
    // An empty table means that the road does not end at the order screen, and there is no order
    // request to look at.
    if (!road.table.empty()) {
        ASSERT_FALSE(screens.opened.empty());
        EXPECT_EQ(screens.opened.back().request<OrderCall>().table.code.str(), road.table);
    }
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_FALSE(fx.host.running());
    EXPECT_EQ(journal(), kAnaInAndOut);
    EXPECT_EQ(fx.session.usuarioQueAutoriza.trimmed(), "ANA");
    EXPECT_EQ(fx.session.reg07Par.trimmed(layout::CAJAS::NOMBRE), "CAJA PRINCIPAL");
}

// The roads follow the order of the choices in logIn(): the reference value screen comes first and
// does not replace the working screen, then price check wins over quick sale. The third road sets
// all three switches to prove that order. Four roads on two stores give eight tests.
INSTANTIATE_TEST_SUITE_P(
    Roads, LoginRoad,
    ::testing::Combine(::testing::Values(
        Road{"TableScreen", "{}", {"FRMESCOGERMESA"}, ""},
        Road{"ReferenceValueFirst",
             R"({"USUARIOS": [{"CLAVE": "1234", "NOMBRE": "ANA", "CAJA": 1, "CLAVE-PERMISOS": "000000000000",
                               "VALOR-REFERENCIAL": 1}]})",
             {"FRMVR", "FRMESCOGERMESA"}, ""},
        Road{"PriceCheckUserEvenAtAQuickSaleCashBox",
             R"({"USUARIOS": [{"CLAVE": "1234", "NOMBRE": "ANA", "CAJA": 1, "CLAVE-PERMISOS": "000000000000",
                               "VALOR-REFERENCIAL": 1, "SOLO-CONSULTA-PRECIOS": 1}],
                 "CAJAS": [{"CAJA": 1, "NOMBRE": "CAJA PRINCIPAL", "CAJA-RAPIDA": 1, "MESA-RAPIDA": "BARRA"}]})",
             {"FRMVR", "FRMCONSULTAPRECIOS"}, ""},
        Road{"QuickSaleCashBoxOpensItsTable",
             R"({"CAJAS": [{"CAJA": 1, "NOMBRE": "CAJA PRINCIPAL", "CAJA-RAPIDA": 1, "MESA-RAPIDA": "BARRA"}],
                 "MESAS": [{"CODIGO": "BARRA", "DESCRIPCION": "BARRA"}], "FACTURAS-T": []})",
             {"FRMPEDIDOS"}, "BARRA" + std::string(15, ' ')}),
                       ::testing::Values(store_testing::Backend::Embedded, store_testing::Backend::Server)),
    [](const auto& info) {
        // The store is part of the name because test names must be unique and each road occurs
        // twice, as in "TableScreen_Embedded" and "TableScreen_Server".
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == store_testing::Backend::Server ? "_Server" : "_Embedded");
    });

// logIn() closes the start form whatever openTableDirectly did, so a missing table still ends the
// run with an entry and an exit on file.
TEST_F(AccessTest, QuickSaleTableMissingEndsTheRunAfterItsMessage) {
    install(R"({"CAJAS": [{"CAJA": 1, "NOMBRE": "RAPIDA", "CAJA-RAPIDA": 1, "MESA-RAPIDA": "BARRA"}],
                "MESAS": []})");
    // Queued beforehand because the message appears inside logIn(), before the test gets control
    // back.
    fx.host.answerNext(MsgAnswer::Ok);
    start();
    logIn("1234");
    EXPECT_EQ(messages(), std::vector<std::string>{"Mesa no existe o está desactivada!"});
    EXPECT_FALSE(fx.host.running());
    EXPECT_EQ(journal(), kAnaInAndOut);
}

// ANA is deactivated on purpose: if the profile's own CLAVE-PERMISOS were followed to her record,
// the status check would refuse PEDRO.
TEST_F(AccessTest, RightsComeFromTheRecordTheUserNames) {
    // PEDRO works with the profile's rights, cash box and assigned table under
    // his own name and key; the profile's own CLAVE-PERMISOS is not followed.
    install(R"({"CAJAS": [{"CAJA": 3, "NOMBRE": "TERRAZA"}],
                "USUARIOS": [
                  {"CLAVE": "1234", "NOMBRE": "ANA", "ESTATUS": "1", "CAJA": 1, "CLAVE-PERMISOS": "000000000000"},
                  {"CLAVE": "5555", "NOMBRE": "PEDRO", "CAJA": 1, "CLAVE-PERMISOS": "9999", "OPCIONES": 0},
                  {"CLAVE": "9999", "NOMBRE": "PERFIL MESONERO", "CAJA": 3, "MESA-ASIGNADA": "M1",
                   "CLAVE-PERMISOS": "1234", "OPCIONES": 1}]})");
    start();
    logIn("5555");
    const Record& usr = fx.session.regUsrPar;
    EXPECT_EQ(usr.trimmed(U::NOMBRE), "PEDRO");
    EXPECT_EQ(usr.trimmed(U::CLAVE), "5555");
    EXPECT_EQ(usr.text(U::CAJA), "03");
    EXPECT_EQ(usr.trimmed(U::MESA_ASIGNADA), "M1");
    // PEDRO's own record has 0 here, so the 1 can only come from the profile.
    EXPECT_EQ(usr.sw(U::OPCIONES), 1);
    EXPECT_EQ(fx.session.usuarioQueAutoriza.trimmed(), "PEDRO");
    EXPECT_EQ(fx.session.reg07Par.trimmed(layout::CAJAS::NOMBRE), "TERRAZA");
    EXPECT_EQ(screens.names(), std::vector<std::string>{"FRMESCOGERMESA"});
    EXPECT_EQ(journal(), (std::vector<std::string>{"ENTRADA PEDRO", "SALIDA PEDRO"}));
}

// One refused log-in, described by what is added to a working installation and by the single
// message it must give.
struct Refusal {
    const char* name;
    const char* users;         // the USUARIOS rows besides ANA's (JSON list items)
    const char* localConfig;   // file content; nullptr: the company does not use one
    std::string key;
    const char* message;
};

class LoginRefusal : public AccessTest, public ::testing::WithParamInterface<Refusal> {};

// Both refusals tested here return before logIn() touches the session or the journal and ask for
// the box to be emptied. That is why the name in the session, the journal and the list of screens
// must all be empty.
TEST_P(LoginRefusal, ShowsItsMessageAndWaitsForAnotherKey) {
    const Refusal& c = GetParam();
    std::string users = R"({"CLAVE": "1234", "NOMBRE": "ANA", "CAJA": 1, "CLAVE-PERMISOS": "000000000000"})";
    // The comma is added only when there are further rows, which keeps the list valid JSON; one
    // case passes two rows with their own comma between them.
    if (*c.users) users += std::string(",") + c.users;
    std::string files = R"({"USUARIOS": [)" + users + "]";
    // The local file counts only when the company record switches it on, so both are set together.
    if (c.localConfig) {
        files += R"(, "EMPRESAS": [{"CODIGO": "1", "USA-CONFIGURACION-LOCAL": 1}])";
        fx.writeFile("C:\\CONFIGKOVRA\\LUDRAMEK.CFG", c.localConfig);
    }
    // The closing brace comes last because the EMPRESAS list may have been added after the users.
    install(files + "}");
    start();
    fx.host.answerNext(MsgAnswer::Ok);
    logIn(c.key);

    EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    ASSERT_TRUE(startFormOpen());
    EXPECT_EQ(fx.host.top()->c("txtClave").text, "");
    EXPECT_TRUE(fx.session.regUsrPar.trimmed(U::NOMBRE).empty());
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(screens.opened.empty());
}

const char* kNotFound = "Usuario no existe o está desactivado!";
const char* kNotHere = "Usuario no puede entrar en esta caja!";
// A workstation reserved for ANA: a USUARIO field that is not blank shuts out users of another
// name, unless their rights cover every cash box.
const char* kOnlyAna = "USUARIO: ANA\r\nCAJA POR DEFECTO: 01\r\n";

// The status of both the user's own record and the rights record must be exactly 0, hence the case
// with 2. Names are compared letter for letter, so "Ana" is not "ANA". An inactive user at
// another's workstation gets the workstation message, because that check runs first; a key not on
// file skips it and gets the not-found message even there.
INSTANTIATE_TEST_SUITE_P(
    Refusals, LoginRefusal,
    ::testing::Values(
        Refusal{"UnknownKey", "", nullptr, "4321", kNotFound},
        Refusal{"KeyWithLeadingZero", "", nullptr, "01234", kNotFound},
        Refusal{"EmptyKeyEvenWhenABlankKeyIsOnFile",
                R"({"CLAVE": "", "NOMBRE": "NADIE", "CAJA": 1, "CLAVE-PERMISOS": "000000000000"})", nullptr,
                "", kNotFound},
        Refusal{"Deactivated",
                R"({"CLAVE": "22", "NOMBRE": "EX", "ESTATUS": "1", "CAJA": 1, "CLAVE-PERMISOS": "000000000000"})",
                nullptr, "22", kNotFound},
        Refusal{"StatusOtherThanZero",
                R"({"CLAVE": "22", "NOMBRE": "EX", "ESTATUS": "2", "CAJA": 1, "CLAVE-PERMISOS": "000000000000"})",
                nullptr, "22", kNotFound},
        Refusal{"DeactivatedUserNamingAnActiveProfile",
                R"({"CLAVE": "22", "NOMBRE": "EX", "ESTATUS": "1", "CAJA": 1, "CLAVE-PERMISOS": "1234"})",
                nullptr, "22", kNotFound},
        Refusal{"ProfileMissing", R"({"CLAVE": "22", "NOMBRE": "EVA", "CAJA": 1, "CLAVE-PERMISOS": "8888"})",
                nullptr, "22", kNotFound},
        Refusal{"ProfileDeactivated",
                R"({"CLAVE": "22", "NOMBRE": "EVA", "CAJA": 1, "CLAVE-PERMISOS": "33"},
                   {"CLAVE": "33", "NOMBRE": "PERFIL", "ESTATUS": "1", "CAJA": 1, "CLAVE-PERMISOS": "000000000000"})",
                nullptr, "22", kNotFound},
        Refusal{"AnotherUserAtAWorkstationOfAna",
                R"({"CLAVE": "22", "NOMBRE": "BETO", "CAJA": 1, "CLAVE-PERMISOS": "000000000000"})", kOnlyAna,
                "22", kNotHere},
        Refusal{"NameInOtherLetterCase",
                R"({"CLAVE": "22", "NOMBRE": "Ana", "CAJA": 1, "CLAVE-PERMISOS": "000000000000"})", kOnlyAna,
                "22", kNotHere},
        Refusal{"ProfileOfAnaDoesNotMakeBetoAna",
                R"({"CLAVE": "22", "NOMBRE": "BETO", "CAJA": 1, "CLAVE-PERMISOS": "1234"})", kOnlyAna, "22",
                kNotHere},
        Refusal{"WorkstationCheckComesBeforeTheStatus",
                R"({"CLAVE": "22", "NOMBRE": "BETO", "ESTATUS": "1", "CAJA": 1, "CLAVE-PERMISOS": "000000000000"})",
                kOnlyAna, "22", kNotHere},
        Refusal{"MistypedKeyAtAWorkstationOfAna", "", kOnlyAna, "999", kNotFound}),
    [](const auto& info) { return std::string(info.param.name); });

// The name check is passed over thanks to TODAS-LAS-CAJAS. The cash box then comes from the local
// file: 02 replaces the 1 in the user's record, and the session loads BARRA.
TEST_F(AccessTest, EveryCashBoxUserPassesTheWorkstationCheckOnTheWorkstationsCashBox) {
    install(R"({"EMPRESAS": [{"CODIGO": "1", "USA-CONFIGURACION-LOCAL": 1}],
                "CAJAS": [{"CAJA": 1, "NOMBRE": "CAJA PRINCIPAL"}, {"CAJA": 2, "NOMBRE": "BARRA"}],
                "USUARIOS": [{"CLAVE": "22", "NOMBRE": "BETO", "CAJA": 1, "TODAS-LAS-CAJAS": 1,
                              "CLAVE-PERMISOS": "000000000000"}]})");
    fx.writeFile("C:\\CONFIGKOVRA\\LUDRAMEK.CFG", "USUARIO: ANA\r\nCAJA POR DEFECTO: 02\r\n");
    start();
    logIn("22");
    EXPECT_EQ(fx.session.regUsrPar.text(U::CAJA), "02");
    EXPECT_EQ(fx.session.reg07Par.trimmed(layout::CAJAS::NOMBRE), "BARRA");
    EXPECT_EQ(screens.names(), std::vector<std::string>{"FRMESCOGERMESA"});
}

struct NoCashBox {
    const char* name;
    const char* records;
    const char* localConfig = nullptr;
};

class LoginWithoutCashBox : public AccessTest, public ::testing::WithParamInterface<NoCashBox> {};

// This refusal comes late in logIn(): the session is filled and the entry is written before the
// missing cash box is acted on. The session's cash box is then set to "00", and the key stays in
// the box because refuse() is told not to clear it.
TEST_P(LoginWithoutCashBox, WritesTheEntryThenRefusesKeepingTheKey) {
    install(GetParam().records);
    if (GetParam().localConfig) fx.writeFile("C:\\CONFIGKOVRA\\LUDRAMEK.CFG", GetParam().localConfig);
    start();
    fx.host.answerNext(MsgAnswer::Ok);
    logIn("1234");
    EXPECT_EQ(messages(), std::vector<std::string>{"Usuario no tiene caja por defecto!"});
    ASSERT_TRUE(startFormOpen());
    EXPECT_EQ(fx.host.top()->c("txtClave").text, "1234");
    EXPECT_EQ(fx.session.regUsrPar.text(U::CAJA), "00");
    EXPECT_TRUE(screens.opened.empty());

    // The exit record carries ANA's name although she was refused, since logIn() sets user_ before
    // it reads the cash box.
    fx.host.click("btnSalir");
    EXPECT_FALSE(fx.host.running());
    EXPECT_EQ(journal(), kAnaInAndOut);
}

// The cases are a cash box number without a record, a record with status 1, and a local file that
// names no cash box. In the last, the local value replaces the user's own cash box 1, which does
// not serve as a fallback. That file has no USUARIO line either, so ANA passes the workstation
// check.
INSTANTIATE_TEST_SUITE_P(
    CashBoxes, LoginWithoutCashBox,
    ::testing::Values(
        NoCashBox{"Missing", R"({"USUARIOS": [{"CLAVE": "1234", "NOMBRE": "ANA", "CAJA": 7,
                                                "CLAVE-PERMISOS": "000000000000"}]})"},
        NoCashBox{"Deactivated", R"({"CAJAS": [{"CAJA": 1, "ESTATUS": "1"}]})"},
        NoCashBox{"LocalConfigurationWithoutCashBoxLine",
                  R"({"EMPRESAS": [{"CODIGO": "1", "USA-CONFIGURACION-LOCAL": 1}]})",
                  "COMPARTIR FISCAL: N\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The record on file has the date, time and kind that the test clock gives the new entry, so the
// write fails on its key. The exit has the same time but another kind and is accepted.
TEST_F(AccessTest, EntryRecordRefusedOnItsKeyStillReachesTheWorkingScreen) {
    install(R"({"LOGIN": [{"FECHA": 20240305, "HORA": 12000000, "TIPO": "ENTRADA", "USUARIO": "OTRA CAJA"}]})");
    start();
    fx.host.answerNext(MsgAnswer::Ok);
    logIn("1234");
    ASSERT_EQ(fx.host.messages.size(), 1u);
    EXPECT_EQ(fx.host.messages[0].text, "Problemas al actualizar Login!");
    EXPECT_EQ(fx.host.messages[0].title, "Ludramek - frmacceso");
    EXPECT_EQ(screens.names(), std::vector<std::string>{"FRMESCOGERMESA"});
    EXPECT_EQ(journal(), (std::vector<std::string>{"ENTRADA OTRA CAJA", "SALIDA ANA"}));
}

// The disk switch comes before the installation's store opens.
struct DiskFirst {
    test_support::DiskSwitch disk;
};
// Base classes are built in the order listed and destroyed in reverse, so the switch exists before
// the installation and outlives it.
class ReadOnlyDatabase : public DiskFirst, public AccessTest {};

TEST_F(ReadOnlyDatabase, TheEntryRecordNamesTheReadOnlyFolderAndTheWorkingScreenStillOpens) {
    install();
    start();
    // Switched after start(), so that only the log-in and what follows it meet the read-only disk.
    disk.set(test_support::Disk::ReadOnly);
    fx.host.answerNext(MsgAnswer::Ok);
    logIn("1234");
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages()[0], "Problemas con LOGIN: la carpeta de datos es de solo lectura! No se cambió nada.");
    EXPECT_EQ(screens.names(), std::vector<std::string>{"FRMESCOGERMESA"});
    // Normal again before the journal is read, so the empty result shows that nothing was written
    // and does not depend on the switch.
    disk.set(test_support::Disk::Normal);
    EXPECT_TRUE(journal().empty());
}

// The record-locks file beside the database made a folder: the entry record
// cannot be written, the cashier hears why, and the working screen opens.
TEST_F(AccessTest, AnUnusableRecordLocksFileIsNamed) {
    install();
    start();
    const std::filesystem::path locks = fx.dir / "DATA" / "ludramek.locks";
    // The file has to go first, because a directory cannot be created under a name that a file
    // already has.
    std::filesystem::remove(locks);
    std::filesystem::create_directory(locks);
    fx.host.answerNext(MsgAnswer::Ok);
    logIn("1234");
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages()[0], "Problemas con LOGIN: no se puede abrir el archivo de bloqueos de registros "
                             "(ludramek.locks)! No se cambió nada.");
    EXPECT_EQ(screens.names(), std::vector<std::string>{"FRMESCOGERMESA"});
}

// No session was ever set up, so the exit record has 30 blanks for the user, unlike the exit after
// a refusal for want of a cash box.
TEST_F(AccessTest, SalirAfterARefusedAttemptWritesAnExitWithoutName) {
    install();
    start();
    logIn("4321");
    // Here the message is left open by logIn() and answered afterwards, instead of being queued.
    fx.host.answer(MsgAnswer::Ok);
    fx.host.click("btnSalir");
    EXPECT_FALSE(fx.host.running());
    const auto records = fx.all(layout::LOGIN::def);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text(layout::LOGIN::FECHA), "20240305");
    EXPECT_EQ(records[0].text(layout::LOGIN::HORA), "12000000");
    EXPECT_EQ(records[0].trimmed(layout::LOGIN::TIPO), "SALIDA");
    EXPECT_EQ(records[0].text(layout::LOGIN::USUARIO), std::string(30, ' '));
    // The first byte is one that writeLoginRecord leaves unset, so it keeps the zero the record
    // was filled with.
    EXPECT_EQ(records[0].at(0, 1), std::string(1, '\0'));
}

// A null in the installation leaves that file out. The exit record is the first write, and
// creating the journal for it must not show a message. The name is empty, so the journal line ends
// after the blank.
TEST_F(AccessTest, MissingJournalFileIsCreated) {
    install(R"({"LOGIN": null})");
    start();
    fx.host.click("btnSalir");
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_EQ(journal(), std::vector<std::string>{"SALIDA "});
}

// Two answers are queued at two points: the company file is read while the form opens, the user
// file only at the log-in. A failed read returns before the user check, so there is no third
// message about an unknown user.
TEST_F(AccessTest, MissingRecordFilesAreReportedAndTheStartFormWaits) {
    install(R"({"EMPRESAS": null, "USUARIOS": null})");
    fx.host.answerNext(MsgAnswer::Ok);
    start();
    fx.host.answerNext(MsgAnswer::Ok);
    logIn("1234");
    EXPECT_EQ(messages(), (std::vector<std::string>{"Problemas al abrir EMPRESAS!", "Problemas al abrir USUARIOS!"}));
    EXPECT_TRUE(startFormOpen());
    EXPECT_TRUE(journal().empty());
}

// A damaged file is never taken for a missing user: the log-in says which
// file it could not read, writes nothing and waits.
TEST_F(AccessTest, DamagedUserFileIsReportedNotTakenForAMissingUser) {
    install();
    // The damage is done before the start, yet the only message comes at the log-in, when the user
    // file is read.
    testing::damageRecordFile(fx.dir / "DATA", "USUARIOS");
    start();
    fx.host.answerNext(MsgAnswer::Ok);
    logIn("1234");
    EXPECT_EQ(messages(), std::vector<std::string>{"Problemas al leer USUARIOS: archivo dañado"});
    EXPECT_TRUE(startFormOpen());
    EXPECT_TRUE(screens.names().empty());
    EXPECT_TRUE(journal().empty());
}

// No log-in is needed here: the company record is read at the start, and after the failure the
// session must not claim to have it.
TEST_F(AccessTest, DamagedCompanyFileIsReportedWhenTheStartFormOpens) {
    install();
    testing::damageRecordFile(fx.dir / "DATA", "EMPRESAS");
    fx.host.answerNext(MsgAnswer::Ok);
    start();
    EXPECT_EQ(messages(), std::vector<std::string>{"Problemas al leer EMPRESAS: archivo dañado"});
    EXPECT_FALSE(fx.session.empresaLoaded);
}

} // namespace
} // namespace ludramek::accesstest
