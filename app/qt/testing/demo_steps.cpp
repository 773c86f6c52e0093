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

} // namespace ludramek::qt::real
