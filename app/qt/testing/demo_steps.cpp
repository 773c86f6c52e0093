/*
 * Each step performs its input through the driver and then, except when leaving the system, waits
 * for the form that must follow, so steps can be chained without pauses of their own.
 */
#include "app/qt/testing/demo_steps.h"

namespace ludramek::qt::real {

void logIn(WindowDriver& d, const std::string& key) {
    d.waitForm("FRMACCESO");
    d.type(key);
    d.key("Return");
    d.waitForm("FRMESCOGERMESA");
}

void exitTo(WindowDriver& d, const std::string& back) {
    d.click("btnSalir");
    d.waitForm(back);
}

void leaveSystem(WindowDriver& d) {
    d.waitForm("FRMESCOGERMESA");
    d.key("Escape");
    d.answer("Sí", "Desea Salir del Sistema?");
}

void typeProduct(WindowDriver& d, const std::string& code) {
    d.type(code);
    d.key("Return");
    d.waitForm("FRMPEDIDOS");
}

void invoice(WindowDriver& d, const std::string& rif) {
    d.key("F10");
    d.waitForm("FRMDATOSCLIENTE");
    d.type(rif);
    d.key("Return");
    d.click("btnAceptar");
    d.waitForm("FRMCANCELACION");
}

void payInCash(WindowDriver& d) {
    // Read off the screen before the field is touched, so the sum typed is the sum shown, whatever
    // the order came to.
    const std::string rest = d.caption("lblFaltante");
    d.click("txtMonto", 1);
    d.type(rest);
    d.click("btnAceptar");
    d.answer("Sí", "Desea cancelar el documento?");
    d.waitForm("FRMESCOGERMESA");
}

} // namespace ludramek::qt::real
