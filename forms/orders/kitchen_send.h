// Sending the kitchen tickets of the lines not yet sent, the pre-bill, and
// the two buttons that leave the order screen.
#pragma once

namespace ludramek {

class Runtime;
class Form;
struct OrderScreenState;

// ENVIO-COMANDAS: on a take-away table only when EMPRESAS.IMPRIME-COMANDAS
// is 1; sets TIPO-FACTURA "2" and CAJA-LECTURA and opens FRMIMPRIMIRCOMANDA,
// then FRMIMPRIMIRCOMANDA2 (not under COMANDA-CUATRO-IMPRESORAS, nor at the
// client firm that prints all slots from the first form). The ticket forms
// print only what is unsent, so the step may run again at no cost; the
// screen runs it once in its close request.
void envioComandas(Runtime& rt);

// btnEnviarComandas: merges the equal lines first when CAJAS.OPCION-228 is
// 1 (and lists the order again), then sends.
void btnEnviarComandasClick(Runtime& rt, Form& screen, OrderScreenState& st);
// BtnPrecuenta: sends, then opens FRMIMPRIMIRPRECUENTA; never merges.
void btnPrecuentaClick(Runtime& rt, Form& screen, OrderScreenState& st);
// BtnMesas (salirButton false) and btnSalir: merge when CAJAS.OPCION-228 is
// 1, then close the screen (its close request sends the tickets, once); at a
// quick-sale cash box btnSalir goes through SALIR instead (the screen's
// `salir` hook), which may keep it open.
void leaveOrderScreen(Runtime& rt, Form& screen, OrderScreenState& st, bool salirButton);

} // namespace ludramek
