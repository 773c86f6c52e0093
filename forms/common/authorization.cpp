/*
 * Decides whether an operation may go ahead, by the user's own flag or by a supervisor's key. One
 * table ties the name of an operation to a flag of the user record and to the value of that flag
 * which grants it. findOperation searches the table, and both grants and rightOrAuthorization take
 * the sense of a flag from the row it finds. The supervisor's side goes through authorize, which
 * runs the dialog and hands back its answer.
 */
#include "forms/common/authorization.h"
#include "app/session.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"

namespace ludramek {

namespace U = layout::USUARIOS;

const std::vector<Operation>& operationTable() {
    // Built at the first call and kept for the run: findOperation hands out pointers into it.
    static const std::vector<Operation> table = {
        {"ELIMINAR RENGLON", &U::ELIMINAR_RENGLON, 1},
        {"ANULAR MESA", &U::ANULAR_MESA, 1},
        {"IMPRIMIR DOCUMENTO", &U::IMPRIMIR_DOCUMENTO, 1},
        {"INICIALIZAR ARCHIVOS", &U::INICIALIZAR_ARCHIVOS, 1},
        {"CANCELAR DOCUMENTOS", &U::CANCELAR_DOCUMENTOS, 1},
        {"SALIR PEDIDO", &U::SALIR_PEDIDO, 1},
        {"OPCIONES", &U::OPCIONES, 1},
        {"CONTAR DINERO", &U::CONTAR_DINERO, 1},
        {"CIERRE FISCAL", &U::CIERRE_FISCAL, 1},
        {"REIMPRIMIR DOCUMENTO", &U::REIMPRIMIR_DOCUMENTO, 1},
        {"ANULAR DOCUMENTO", &U::ANULAR_DOCUMENTO, 1},
        {"MUDAR MESA", &U::MUDAR_MESA, 1},
        {"REABRIR MESA", &U::REABRIR_MESA, 1},
        {"ABRIR CAJA", &U::ABRIR_CAJA, 1},
        {"AGRUPAR", &U::AGRUPAR, 1},
        {"BOTON INFORMACION", &U::BOTON_INFORMACION, 1},
        {"GASTOS", &U::GASTOS, 1},
        {"CUENTAS POR COBRAR", &U::CUENTAS_POR_COBRAR, 1},
        {"AMBIENTES", &U::AMBIENTES, 1},
        {"DIVIDIR MESA", &U::DIVIDIR_MESA, 1},
        {"MODIFICAR PRECIOS", &U::MODIFICAR_PRECIOS, 0},
        {"MUDAR PRODUCTO", &U::MUDAR_PRODUCTO, 1},
        {"ESCOGER PRECIO", &U::ESCOGER_PRECIO, 1},
        {"MUDAR MESA DESC", &U::MUDAR_MESA_DESC, 1},
    };
    return table;
}

const Operation* findOperation(std::string_view tipoAutorizacion) {
    const std::string tipo = padRight(tipoAutorizacion, 60);
    for (const Operation& op : operationTable())
        if (padRight(op.name, 60) == tipo) return &op;
    return nullptr;
}

bool grants(const Record& rights, std::string_view tipoAutorizacion) {
    const Operation* op = findOperation(tipoAutorizacion);
    // The flag must equal the granting value exactly, so a 2 grants nothing in either sense.
    return op && rights.sw(*op->right) == op->grantingValue;
}

AuthorizationCall::Answer authorize(Runtime& rt, const std::string& operation) {
    const auto answer = rt.call<AuthorizationCall>({.operation = operation});
    return answer ? *answer : AuthorizationCall::Answer{};
}

bool askAuthorization(Runtime& rt, const std::string& operation) { return authorize(rt, operation).granted; }

bool rightOrAuthorization(Runtime& rt, const Field& right, const std::string& operation) {
    const Operation* op = findOperation(operation);
    // The flag value that makes the screen ask is the opposite of the granting one: 1 for a row
    // that grants at 0, otherwise 0. A name without a row is treated like an ordinary right and
    // asks at 0.
    const int asking = op && op->grantingValue == 0 ? 1 : 0;
    if (rt.session().regUsrPar.sw(right) != asking) return true;
    return askAuthorization(rt, operation);
}

} // namespace ludramek
