// The order screen's buttons that send the kitchen tickets of the lines not
// yet sent (kitchen_step.h), print the pre-bill, or leave the screen.
#pragma once

namespace ludramek {

class Runtime;
class Form;
struct OrderScreenState;

// The kitchen tickets of the screen's order, through this workstation's
// cash box (the send and pre-bill buttons, the close request).
void sendOrderTickets(Runtime& rt, const OrderScreenState& st);

// btnEnviarComandas: merges the equal lines first when CAJAS.OPCION-228 is
// 1 (and lists the order again), then sends.
void btnEnviarComandasClick(Runtime& rt, Form& screen, OrderScreenState& st);
// BtnPrecuenta: sends, then opens FRMIMPRIMIRPRECUENTA; never merges.
void btnPrecuentaClick(Runtime& rt, Form& screen, OrderScreenState& st);

} // namespace ludramek
