#include "app/session.h"

#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/layouts/tasasiva.h"
#include "data/layouts/usuarios.h"
#include "data/store.h"

namespace ludramek {

// Every item starts in a state safe to use before the start form fills it:
// records blank with zero numeric fields, text items blank, numeric items
// zero digits, money zero, and TAMANO-CAMPO 1 (a picture name written at the
// start of a blank CAMPO).
Session::Session()
    : regEmpPar(layout::EMPRESAS::def),
      regUsrPar(layout::USUARIOS::def),
      reg07Par(layout::CAJAS::def),
      reg08Par(layout::MESAS::def),
      regIvaPar(layout::TASASIVA::def),
      impresoras(layout::IMPRESORAS::def),
      clientes(layout::CLIENTES::def) {
    fechaSistema = "00000000";
    tiempoSistema = "00000000";
    fechaLectura = "00000000";
    cajaLectura = "00";
    impresoraParaCortesXZ = "00";
    cajaGlobalExternal = "00";
    datosClienteLec = "0";
    const Decimal zero(0, 2);
    for (Decimal* m : {&montoEfectivoLec, &montoChequeLec, &montoDebitoLec, &montoCreditoLec,
                       &montoBonoLec, &montoOtrosLec, &montoDivisaLec, &montoDivisa2Lec,
                       &montoIgtfLec, &montoVueltoLec})
        *m = zero;
}

Session::~Session() = default;

} // namespace ludramek
