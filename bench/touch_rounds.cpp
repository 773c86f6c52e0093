/*
 * Builds the scripted rounds as lists of touches and drives nothing itself: every action is a
 * stored function that acts on a HeadlessHost only when a runner calls it. Small builders wrap
 * typing, a key press or a click together with the form that must then be on top, and larger ones
 * append the sequences both rounds share. Order matters throughout, since each touch starts from
 * the form the one before it left.
 */
#include "bench/touch_rounds.h"

#include "app/form_keys.h"
#include "app/testing/headless_driving.h"

#include <stdexcept>
#include <string_view>

namespace ludramek::bench {

namespace {

using test_support::typeInto;

// The control and text are moved into the stored function, so the touch owns them after the
// builder's arguments are gone. The message stays empty, here and in key() and click(), which
// means that no message box may be left waiting.
Touch typed(std::string name, std::string control, int index, std::string text, std::string form) {
    return {std::move(name),
            [control = std::move(control), index, text = std::move(text)](HeadlessHost& h) {
                typeInto(h, control, index, text);
            },
            std::move(form)};
}

Touch key(std::string name, int code, std::string form) {
    return {std::move(name), [code](HeadlessHost& h) { h.key(code); }, std::move(form)};
}

Touch click(std::string name, std::string control, int index, std::string form) {
    return {std::move(name), [control = std::move(control), index](HeadlessHost& h) { h.click(control, index); },
            std::move(form)};
}

// A table of the first dining area by its place on the map (1..16): MESA n
// is S01 .. S14, VIP 1 and 2 are S15 and S16.
std::string tableCode(int place) { return (place < 10 ? "S0" : "S") + std::to_string(place); }

// The log-in with `key`, then the map's table at `place` and the waiter's
// button: the order screen opens.
void openTable(std::vector<Touch>& t, const std::string& key_, int place) {
    t.push_back(typed("access key typed", "txtClave", 0, key_, "FRMACCESO"));
    // The parameter is spelled key_ because a parameter called key would hide the key() builder
    // used here.
    t.push_back(key("log-in (Enter after the key)", keys::Enter, "FRMESCOGERMESA"));
    t.push_back(click("the map's table", "mesa", place, "FRMESCOGERMESONERO"));
    t.push_back(click("the waiter's button (order screen opens)", "mesonero", 2, "FRMPEDIDOS"));
}

void product(std::vector<Touch>& t, const std::string& code) {
    // The code is left out of both names, so costs gathered by touch name fall together for all
    // products.
    t.push_back(typed("product code typed", "txtProducto", 0, code, "FRMPEDIDOS"));
    t.push_back(key("a product by code (Enter)", keys::Enter, "FRMPEDIDOS"));
}

// The supervisor's key on the authorization dialog.
void supervisor(std::vector<Touch>& t, const std::string& then) {
    // Typing leaves the dialog on top; only Enter leads on to `then`, which depends on what asked
    // for the authorization.
    t.push_back(typed("supervisor's key typed", "txtClave", 0, "3333", "FRMAUTORIZACION"));
    t.push_back(key("the supervisor's key (Enter)", keys::Enter, then));
}

} // namespace

Round waiterRound(int n) {
    // The limit keeps the tables apart: n = 6 would open place 7, which round 0 uses as its
    // destination.
    if (n < 0 || n >= kMostWaiterRounds) throw std::invalid_argument("no such waiter's round");
    Round r{"waiter-" + std::to_string(n + 1), {}};
    auto& t = r.touches;
    openTable(t, "2222", 1 + n);
    for (const char* code : {"E01", "C01", "B02"}) product(t, code);
    t.push_back(click("ENVIAR COMANDAS", "btnEnviarComandas", 0, "FRMPEDIDOS"));
    product(t, "E02");
    t.push_back(click("MUDAR PRODUCTO (asks for the supervisor)", "btnMudarProducto", 0, "FRMAUTORIZACION"));
    supervisor(t, "FRMMUDARPRODUCTOMESA");
    // Destinations follow the opened tables: n = 0 opens place 1 and moves to place 7 (S07), n = 5
    // opens 6 and moves to 12 (S12).
    t.push_back(typed("destination table typed", "txtMesa", 0, tableCode(1 + kMostWaiterRounds + n),
                      "FRMMUDARPRODUCTOMESA"));
    t.push_back(key("the destination table (Enter)", keys::Enter, "FRMMUDARPRODUCTO"));
    t.push_back({"a line picked to move", [](HeadlessHost& h) { h.rowClick("ListViewPedidoOrigen", 1); },
                 "FRMMUDARPRODUCTO"});
    // This goes back only to the table prompt, so one more touch is needed to reach the map.
    t.push_back(click("Salir of the move", "btnSalir", 0, "FRMMUDARPRODUCTOMESA"));
    t.push_back({"Escape back to the map",
                 [](HeadlessHost& h) {
                     h.focus("txtMesa");
                     h.key(keys::Escape);
                 },
                 "FRMESCOGERMESA"});
    return r;
}

Round cashierRound() {
    Round r{"cashier", {}};
    auto& t = r.touches;
    // Place 13, just past the waiters' opened tables (1 to 6) and destinations (7 to 12).
    openTable(t, "1111", 1 + 2 * kMostWaiterRounds);
    for (const char* code : {"E01", "P01"}) product(t, code);
    t.push_back(key("FACTURAR (F10: the customer dialog opens)", keys::functionKey(10), "FRMDATOSCLIENTE"));
    t.push_back(typed("customer's id typed", "txtDatosCliente", 1, "J298765432", "FRMDATOSCLIENTE"));
    t.push_back(key("the customer's id (Enter: the customer found)", keys::Enter, "FRMDATOSCLIENTE"));
    t.push_back(click("Aceptar of the customer dialog (the invoice)", "btnAceptar", 0, "FRMCANCELACION"));
    // The total is read from the form on top when the touch runs, so the amount follows the
    // invoice and no price is fixed here.
    t.push_back({"the amount typed (bolívares)",
                 [](HeadlessHost& h) { typeInto(h, "txtMonto", 1, h.top()->c("lblTotalFactura").caption); },
                 "FRMCANCELACION"});
    t.push_back({"the payment (Aceptar, Yes)",
                 [](HeadlessHost& h) {
                     // The answer is set before the click, so the question and its Yes count as
                     // one touch. The X close below instead leaves its question waiting and
                     // answers it in a touch of its own.
                     h.answerNext(MsgAnswer::Yes);
                     h.click("btnAceptar");
                 },
                 "FRMESCOGERMESA"});
    t.push_back(click("OPCIONES ADICIONALES", "btnOpciones", 0, "FRMOPCIONESADICIONALES"));
    t.push_back(click("Corte Parcial (X) (asks for the supervisor)", "btnCorteParcial", 0, "FRMAUTORIZACION"));
    supervisor(t, "FRMCIERRECAJA");
    t.push_back({"the X close's cash box chosen", [](HeadlessHost& h) { h.select("cmbCaja", 1); }, "FRMCIERRECAJA"});
    t.push_back({"Aceptar of the X close", [](HeadlessHost& h) { h.click("btnAceptar"); }, "FRMCIERRECAJA",
                 "Está Seguro de Imprimir el CORTE X"});
    // This leaves the first report notice waiting. Of the three Ok touches that follow, two each
    // leave another notice and the last leaves none, so the round expects exactly three.
    t.push_back({"Yes: the X close written and printed", [](HeadlessHost& h) { h.answer(MsgAnswer::Yes); },
                 "FRMCIERRECAJA", "Espere Finalizar Reporte"});
    // Each report of the close is printed once its notice is answered.
    for (const char* then : {"FRMCIERRECAJA", "FRMCIERRECAJA", "FRMOPCIONESADICIONALES"})
        t.push_back({"Ok: the next report printed", [](HeadlessHost& h) { h.answer(MsgAnswer::Ok); }, then,
                     std::string_view(then) == "FRMCIERRECAJA" ? "Espere Finalizar Reporte" : ""});
    return r;
}

} // namespace ludramek::bench
