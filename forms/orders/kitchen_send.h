// The buttons that send the kitchen tickets of the lines not yet sent and
// print the pre-bill.
#pragma once

namespace ludramek {

class Runtime;
class Form;
struct OrderScreenState;

// The tickets themselves go through sendKitchenTickets (kitchen_step.h).

// btnEnviarComandas: merges the equal lines first when CAJAS.OPCION-228 is
// 1 (and lists the order again), then sends.
void btnEnviarComandasClick(Runtime& rt, Form& screen, OrderScreenState& st);
// BtnPrecuenta: sends, then opens FRMIMPRIMIRPRECUENTA; never merges.
void btnPrecuentaClick(Runtime& rt, Form& screen, OrderScreenState& st);
} // namespace ludramek
