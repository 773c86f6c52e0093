/*
 * Checks the authorization handshake from the screen's call to the answer, and the operation table
 * underneath it. The dialog tests install the same set of users, start the call on the test host,
 * drive the open form by key or click, and then compare the answer, the session's last authorizer
 * and the messages shown. A second group writes one flag into the session's user record and looks
 * at whether the dialog opens at all. The last test needs no dialog: it calls grants on records
 * built flag by flag.
 */
#include "data/layouts/usuarios.h"
#include "forms/testing/access.h"
#include "data/text1252.h"
#include "forms/common/authorization.h"
#include <algorithm>

namespace ludramek::accesstest {
namespace {

namespace U = layout::USUARIOS;

// Supervisors, users and shared profiles of rights ("2x" keys).
const char* kUsers = R"({"USUARIOS": [
  {"CLAVE": "10", "NOMBRE": "SUPER", "CLAVE-PERMISOS": "000000000000",
   "ANULAR-MESA": 1, "ELIMINAR-RENGLON": 1, "INICIALIZAR-ARCHIVOS": 1, "MODIFICAR-PRECIOS": 0},
  {"CLAVE": "11", "NOMBRE": "MESONERA", "CLAVE-PERMISOS": "000000000000", "MODIFICAR-PRECIOS": 1},
  {"CLAVE": "12", "NOMBRE": "CON PERFIL", "CLAVE-PERMISOS": "20"},
  {"CLAVE": "13", "NOMBRE": "PERFIL SIN DERECHO", "CLAVE-PERMISOS": "21", "ANULAR-MESA": 1},
  {"CLAVE": "14", "NOMBRE": "PERFIL DE PERFIL", "CLAVE-PERMISOS": "22"},
  {"CLAVE": "15", "NOMBRE": "INACTIVO", "ESTATUS": "1", "CLAVE-PERMISOS": "20"},
  {"CLAVE": "16", "NOMBRE": "PERFIL ESTATUS 2", "CLAVE-PERMISOS": "23"},
  {"CLAVE": "17", "NOMBRE": "PERFIL INACTIVO", "CLAVE-PERMISOS": "24"},
  {"CLAVE": "", "NOMBRE": "CLAVE VACIA", "CLAVE-PERMISOS": "000000000000", "ANULAR-MESA": 1},
  {"CLAVE": "20", "NOMBRE": "PERFIL JEFE", "CLAVE-PERMISOS": "000000000000", "ANULAR-MESA": 1},
  {"CLAVE": "21", "NOMBRE": "PERFIL CAJERO", "CLAVE-PERMISOS": "000000000000"},
  {"CLAVE": "22", "NOMBRE": "PERFIL X", "CLAVE-PERMISOS": "10"},
  {"CLAVE": "23", "NOMBRE": "PERFIL E2", "ESTATUS": "2", "CLAVE-PERMISOS": "000000000000", "ANULAR-MESA": 1},
  {"CLAVE": "24", "NOMBRE": "PERFIL OFF", "ESTATUS": "1", "CLAVE-PERMISOS": "000000000000", "ANULAR-MESA": 1}
]})";

// Shown when the key's user was found but the rights withhold the operation, or when the
// operation's name is not in the table.
const char* kNotAuthorized = "Usuario no autorizado!";
// Shown for an unknown or empty key, and also when the user's own record or the profile it names
// has status 1.
const char* kNoUser = "Usuario no existe!";

// `who` also picks the branch of the test: with a name the case expects a grant and no message,
// with nullptr a refusal and exactly one message.
struct AuthCase {
    const char* name;
    const char* operation;
    std::string key;
    const char* who;       // the authorizer after a grant; nullptr: refused
    const char* message;   // after a refusal
};

// Serves the parameterized cases and the plain TEST_F tests below; the latter have no parameter,
// so they must not call GetParam.
class Authorization : public AccessTest, public ::testing::WithParamInterface<AuthCase> {
protected:
    // Runs the handshake on the screen and types `key` into the dialog.
    AuthorizationCall::Answer ask(const std::string& operation, const std::string& key) {
        // Filled through the reference when the dialog closes, so it holds the result only after
        // logIn has run.
        AuthorizationCall::Answer answer;
        fx.host.start([&] { answer = authorize(fx.rt, operation); });
        EXPECT_EQ(fx.host.openForms(), std::vector<std::string>{"FRMAUTORIZACION"});
        // The reply to a message box is set up before the key is typed, because a refusal shows
        // its message before the dialog closes.
        fx.host.answerNext(MsgAnswer::Ok);
        logIn(key);
        // The call has ended after a single key, also when that key was refused: there is no
        // second attempt.
        EXPECT_FALSE(fx.host.running());
        return answer;
    }
};

TEST_P(Authorization, OneAttemptAgainstTheOperationTable) {
    const AuthCase& c = GetParam();
    install(kUsers);
    // A name left from before shows that a refusal clears the authorizer, which an empty start
    // could not prove.
    fx.session.usuarioQueAutoriza = "ANTERIOR";
    const AuthorizationCall::Answer a = ask(c.operation, c.key);
    EXPECT_EQ(a.authorizer.trimmed(), c.who ? c.who : "");
    // The run's last authorizer is the key's owner, or none after a refusal.
    EXPECT_EQ(fx.session.usuarioQueAutoriza.trimmed(), c.who ? c.who : "");
    if (c.who) {
        EXPECT_TRUE(a.granted);
        EXPECT_EQ(messages(), std::vector<std::string>{});
    } else {
        EXPECT_FALSE(a.granted);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
    }
}

// Rights come from the profile a user names, one step deep. Key 12 has no flag of its own but
// passes through profile 20, under its own name. Key 13 holds the flag itself and is still
// refused, because profile 21 lacks it. Key 14 names 22, which in turn names 10; the right held by
// 10 is not reached. Only status 1 deactivates, so profile 23 with status 2 still grants.
INSTANTIATE_TEST_SUITE_P(
    Cases, Authorization,
    ::testing::Values(
        AuthCase{"SupervisorWithTheRight", "ANULAR MESA", "10", "SUPER", nullptr},
        AuthCase{"UserWithoutTheRight", "ANULAR MESA", "11", nullptr, kNotAuthorized},
        AuthCase{"ModifyPricesGrantedAtZero", "MODIFICAR PRECIOS", "10", "SUPER", nullptr},
        AuthCase{"ModifyPricesRefusedAtOne", "MODIFICAR PRECIOS", "11", nullptr, kNotAuthorized},
        AuthCase{"OperationNoScreenAsksFor", "INICIALIZAR ARCHIVOS", "10", "SUPER", nullptr},
        AuthCase{"RightFromTheNamedProfileUnderOwnName", "ANULAR MESA", "12", "CON PERFIL", nullptr},
        AuthCase{"OwnRightButProfileLacksIt", "ANULAR MESA", "13", nullptr, kNotAuthorized},
        AuthCase{"ProfileOfTheProfileNotFollowed", "ANULAR MESA", "14", nullptr, kNotAuthorized},
        AuthCase{"ProfileWithStatusTwoAccepted", "ANULAR MESA", "16", "PERFIL ESTATUS 2", nullptr},
        AuthCase{"ProfileDeactivated", "ANULAR MESA", "17", nullptr, kNoUser},
        AuthCase{"DeactivatedUserNamingAnActiveProfile", "ANULAR MESA", "15", nullptr, kNoUser},
        AuthCase{"EmptyKeyEvenWhenABlankKeyIsOnFile", "ANULAR MESA", "", nullptr, kNoUser},
        AuthCase{"UnknownKey", "ANULAR MESA", "99", nullptr, kNoUser},
        AuthCase{"NameFollowedByMoreText", "ELIMINAR RENGLON X", "10", nullptr, kNotAuthorized},
        AuthCase{"UnknownOperation", "BORRAR TODO", "10", nullptr, kNotAuthorized}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Authorization, SalirLeavesNoAnswerAndEscapeDoesNothing) {
    install(kUsers);
    fx.session.usuarioQueAutoriza = "ANTERIOR";
    // Starts with the opposite of what is expected, so the checks below pass only if authorize
    // really replaced the answer.
    AuthorizationCall::Answer a{.granted = true, .authorizer = "X"};
    fx.host.start([&] { a = authorize(fx.rt, "ANULAR MESA"); });
    // A digit is typed but not confirmed: leaving with btnSalir must count as no key given,
    // whatever the box holds.
    fx.host.click("btnAcceso", 1);
    // 27 is the Escape key; the form must still be open after it.
    fx.host.key(27);
    EXPECT_EQ(fx.host.openForms(), std::vector<std::string>{"FRMAUTORIZACION"});
    fx.host.click("btnSalir");
    EXPECT_FALSE(fx.host.running());
    EXPECT_FALSE(a.granted);
    EXPECT_EQ(a.authorizer.trimmed(), "ANTERIOR");
    EXPECT_EQ(fx.session.usuarioQueAutoriza.trimmed(), "ANTERIOR");
}

TEST_F(Authorization, KeypadKeyAndAceptar) {
    install(kUsers);
    bool granted = false;
    fx.host.start([&] { granted = askAuthorization(fx.rt, "ANULAR MESA"); });
    // Elements 1 and 10 of the keypad type "1" and "0", which makes key 10, a supervisor with the
    // right to ANULAR MESA.
    fx.host.click("btnAcceso", 1);
    fx.host.click("btnAcceso", 10);
    fx.host.click("btnAceptar");
    EXPECT_TRUE(granted);
}

struct OwnRight {
    const char* name;
    const Field* field;
    const char* operation;
    // Text rather than a number, so that a blank can be tried as well as a digit.
    const char* own;   // the flag's byte in REG-USR-PAR
    bool asks;
};

// A class of its own because its cases carry OwnRight parameters instead of AuthCase.
class OwnRightFirst : public AccessTest, public ::testing::WithParamInterface<OwnRight> {};

TEST_P(OwnRightFirst, AsksASupervisorOnlyWhenTheOwnFlagWithholdsTheRight) {
    const OwnRight& c = GetParam();
    install(kUsers);
    // Written as a raw byte at the field's offset, which lets a blank reach the record unchanged.
    fx.session.regUsrPar.put(c.field->offset, c.own);
    bool granted = false;
    fx.host.start([&] { granted = rightOrAuthorization(fx.rt, *c.field, c.operation); });
    // A call still running means the dialog is waiting for a key; when the user's own flag is
    // enough, the call ends inside start.
    EXPECT_EQ(fx.host.running(), c.asks);
    EXPECT_EQ(granted, !c.asks);
    // Closes the dialog so that the started call, which writes to the local `granted`, ends before
    // the test does.
    if (c.asks) fx.host.click("btnSalir");
}

// The flag "2" is tried in both senses: an ordinary right asks only at 0 and MODIFICAR PRECIOS
// only at 1, so neither asks at 2.
INSTANTIATE_TEST_SUITE_P(
    Flags, OwnRightFirst,
    ::testing::Values(OwnRight{"RightHeld", &U::ANULAR_MESA, "ANULAR MESA", "1", false},
                      OwnRight{"RightWithheld", &U::ANULAR_MESA, "ANULAR MESA", "0", true},
                      OwnRight{"BlankCountsAsZero", &U::ANULAR_MESA, "ANULAR MESA", " ", true},
                      OwnRight{"AsksOnlyAtZero", &U::ANULAR_MESA, "ANULAR MESA", "2", false},
                      OwnRight{"ModifyPricesFreeAtZero", &U::MODIFICAR_PRECIOS, "MODIFICAR PRECIOS", "0", false},
                      OwnRight{"ModifyPricesFreeWhenBlank", &U::MODIFICAR_PRECIOS, "MODIFICAR PRECIOS", " ", false},
                      OwnRight{"ModifyPricesAsksOnlyAtOne", &U::MODIFICAR_PRECIOS, "MODIFICAR PRECIOS", "2", false},
                      OwnRight{"ModifyPricesAsksAtOne", &U::MODIFICAR_PRECIOS, "MODIFICAR PRECIOS", "1", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OperationTable, EachNameGrantsThroughItsOwnFlag) {
    // Offsets are written out as numbers instead of taken from the layout, so a table row tied to
    // the wrong field is caught.
    struct Row { const char* name; int offset; int grants; };
    const Row rows[] = {
        {"ELIMINAR RENGLON", 131, 1}, {"ANULAR MESA", 133, 1}, {"IMPRIMIR DOCUMENTO", 135, 1},
        {"INICIALIZAR ARCHIVOS", 122, 1}, {"CANCELAR DOCUMENTOS", 145, 1}, {"SALIR PEDIDO", 146, 1},
        {"OPCIONES", 149, 1}, {"CONTAR DINERO", 94, 1}, {"CIERRE FISCAL", 102, 1},
        {"REIMPRIMIR DOCUMENTO", 136, 1}, {"ANULAR DOCUMENTO", 97, 1}, {"MUDAR MESA", 138, 1},
        {"REABRIR MESA", 132, 1}, {"ABRIR CAJA", 137, 1}, {"AGRUPAR", 150, 1},
        {"BOTON INFORMACION", 160, 1}, {"GASTOS", 162, 1}, {"CUENTAS POR COBRAR", 159, 1},
        {"AMBIENTES", 165, 1}, {"DIVIDIR MESA", 139, 1}, {"MODIFICAR PRECIOS", 180, 0},
        {"MUDAR PRODUCTO", 182, 1}, {"ESCOGER PRECIO", 186, 1}, {"MUDAR MESA DESC", 190, 1}};
    // An operation added to the table without a row here stops the test.
    ASSERT_EQ(operationTable().size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every flag withholds, except the operation's own.
        Record rec(U::def);
        // The withholding value depends on the row: "0" for ordinary rights, "1" for MODIFICAR
        // PRECIOS at offset 180.
        for (const Row& other : rows) rec.put(other.offset, other.grants ? "0" : "1");
        EXPECT_FALSE(grants(rec, row.name));
        // With one flag changed and the others still withholding, a grant can come only from the
        // operation's own flag.
        rec.put(row.offset, row.grants ? "1" : "0");
        EXPECT_TRUE(grants(rec, row.name));
        // The longest names have 20 characters, so 40 blanks bring them exactly to the compared
        // width of 60.
        EXPECT_TRUE(grants(rec, std::string(row.name) + std::string(40, ' ')));
    }
    // A blank flag counts as 0.
    Record blank(U::def);
    // Offset 133 is the flag of ANULAR MESA and 180 that of MODIFICAR PRECIOS: the same blank
    // withholds the first and grants the second.
    blank.put(133, " ");
    blank.put(180, " ");
    EXPECT_FALSE(grants(blank, "ANULAR MESA"));
    EXPECT_TRUE(grants(blank, "MODIFICAR PRECIOS"));
}

} // namespace
} // namespace ludramek::accesstest
