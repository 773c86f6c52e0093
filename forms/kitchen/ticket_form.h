// The six ticket forms, one class over the rows of the kitchen pass
// (printing/kitchen/kitchen_pass.h): FRMIMPRIMIRCOMANDA,
// FRMIMPRIMIRCOMANDA2, FRMIMPRIMIRCOMANDAPRUEBA, FRMIMPRIMIRCOMANDAPRUEBA2,
// FRMIMPRIMIRANULACION and FRMIMPRIMIRANULACION2.
//
// Like every printing form it does its whole job when it opens and closes
// itself; while a printer it sends to is taken by another workstation,
// CmStatic1 says that it waits for it. Callers set, before opening it:
//   kitchen tickets  TIPO-FACTURA ("3": the invoice REFERENCIA-07, else the
//                    open order of MESA-LECTURA), MESA-LECTURA, CAJA-LECTURA,
//                    REFERENCIA-07; REG-08-PAR holding the current table.
//                    Nothing is printed unless CAJAS.IMPRIME-COMANDAS of
//                    REG-07-PAR is 1.
//   voided lines     REG-ANULACION (the removed PEDIDOS-R line, reason in
//                    MOTIVO), MESA-LECTURA, CAJA-LECTURA,
//                    USUARIO-QUE-AUTORIZA. Nothing is printed unless
//                    CAJAS.IMPRIME-ANULACIONES of REG-07-PAR is 1.
#pragma once
#include "app/form.h"
#include "forms/common/kitchen_env.h"
#include "printing/kitchen/kitchen_pass.h"

namespace ludramek {

class Runtime;

class TicketForm : public Form {
public:
    explicit TicketForm(const kitchen::KitchenRow& row);

private:
    void opening();

    const kitchen::KitchenRow& row_;
};

} // namespace ludramek
