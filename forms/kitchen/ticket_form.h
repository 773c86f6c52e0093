// The six ticket forms, one class over the rows of the kitchen pass
// (printing/kitchen/kitchen_pass.h): FRMIMPRIMIRCOMANDA,
// FRMIMPRIMIRCOMANDA2, FRMIMPRIMIRCOMANDAPRUEBA, FRMIMPRIMIRCOMANDAPRUEBA2,
// FRMIMPRIMIRANULACION and FRMIMPRIMIRANULACION2.
//
// Like every printing form it does its whole job when it opens and closes
// itself; while a printer it sends to is taken by another workstation,
// CmStatic1 says that it waits for it. What it prints comes in its call
// (KitchenTicketsCall):
//   kitchen tickets  the source (an invoice's lines, else the table's open
//                    order), the reference, the table and the cash box.
//                    Nothing is printed unless CAJAS.IMPRIME-COMANDAS of
//                    REG-07-PAR is 1.
//   voided lines     the removed PEDIDOS-R line (reason in MOTIVO), the
//                    table, the cash box and who authorized the removal.
//                    Nothing is printed unless CAJAS.IMPRIME-ANULACIONES of
//                    REG-07-PAR is 1.
#pragma once
#include "app/calls/kitchen.h"
#include "app/form.h"
#include "forms/common/kitchen_env.h"
#include "printing/kitchen/kitchen_pass.h"

namespace ludramek {

class Runtime;

class TicketForm : public Called<KitchenTicketsCall> {
public:
    explicit TicketForm(const kitchen::KitchenRow& row);

private:
    void opening();

    const kitchen::KitchenRow& row_;
};

} // namespace ludramek
