// The tables, the order screen and what it opens, opened by name: line
// dialogs, table operations, the options menu, the customer display.
#include "app/testing/opened_by_name.h"

using namespace ludramek::test_support;

namespace {

// Table S05 with an order of two lines written before noon: 2 x C01 and
// 1 x E01.
const std::string kTwoLinesOnS05 = R"json({"PEDIDOS-T": [{"MESA": "S05", "TOTAL": "657.00"}],
 "PEDIDOS-R": [{"MESA": "S05", "HORA-RENGLON": 11000000, "MESA-RENGLON": "S05", "RENGLON": 1, "PRODUCTO": "C01",
                "DESCRIPCION": "PABELLÓN CRIOLLO", "CANTIDAD": "2.000", "PRECIO": "219.00", "SUBTOTAL": "438.00"},
               {"MESA": "S05", "HORA-RENGLON": 11000100, "MESA-RENGLON": "S05", "RENGLON": 2, "PRODUCTO": "E01",
                "DESCRIPCION": "TEQUEÑOS (6 UND)", "CANTIDAD": "1.000", "PRECIO": "219.00", "SUBTOTAL": "219.00"}]})json";

// S01 as the table operations are given it: its code, and a record that
// charges 10 % service (98,55 on the four lines of kOrderOnS01) and belongs
// to the first dining area (the rum bottle L02 is sold only in the third).
const std::string kS01 = R"(set item MESA-LECTURA S01
set item REG-08-PAR.CODIGO S01
set item REG-08-PAR.AMBIENTE 1
set item REG-08-PAR.APLICA-PORCENTAJE 1
set item REG-08-PAR.PORCENTAJE-SERVICIO 10
)";

// The split and move-products screens list S01 as kS01 gives it (its four
// lines, 10 % service) and move the first line's unit to the other order.
const std::string kS01Listed = R"(expect caption lblMesaOrigen S01
expect rows ListViewPedidoOrigen 4
expect caption lblPorcentajeOrigen 98,55
row ListViewPedidoOrigen 1
)";

// The order screen refuses L02 at a table of the first dining area.
const std::string kL02Refused = R"(type txtProducto L02
key Enter
expect message "Producto no permitido en este ambiente!"
answer OK
)";

} // namespace

// The tables, the order screen and what it opens: line dialogs, table
// operations, the options menu, the customer display. Rows marked "kept"
// passed before forms opened by name took their items again; the others
// failed then.
TEST_F(OpenedByName, TablesOrdersAndLines) {
    runRows({
        {.form = "FRMPANTALLACLIENTE",
         .setup = kOrderOnS01,
         .script = kSession + R"(set item MESA-LECTURA S01
start FRMPANTALLACLIENTE
expect rows ListViewPedido 4
)"},
        // The floor map's own area and change shown, drawn again by its timer.
        {.form = "FRMESCOGERMESA",
         .script = R"(type txtClave 1111
key Enter
expect form FRMESCOGERMESA
expect item AMBIENTE-TRABAJO 1
expect item MONTO-VUELTO-LEC 0
set item AMBIENTE-TRABAJO 2
set item MONTO-VUELTO-LEC 12.50
tick Timer
expect color Ambiente(2) 0,255,255
expect text lblVuelto "       12,50"
click Ambiente(3)
expect item AMBIENTE-TRABAJO 3
)"},
        // The seat buttons of the table given; the seat chosen comes back.
        {.form = "FRMESCOGERSILLA",
         .records = R"({"MESAS": [{"CODIGO": "S01 S2", "DESCRIPCION": "MESA 1 S2", "AMBIENTE": "1"}],
 "PEDIDOS-T": [{"MESA": "S01 S2", "TOTAL": "12.00"}]})",
         .script = kSession + R"(set item MESA-LECTURA S01
start FRMESCOGERSILLA
expect visible btnSilla(1) NO
expect color btnSilla(2) yellow
click btnSilla(2)
expect forms
expect item MESA-LECTURA "S01 S2"
expect item SILLAS 2
)"},
        // The table, its record and the waiter reach the split screen.
        {.form = "FRMSILLAS",
         .setup = kOrderOnS01,
         .script = kSession + kS01 + R"(set item MESONERO-LECTURA 003
start FRMSILLAS
click btnSilla(2)
expect form FRMDIVIDIRMESA
)" + kS01Listed + R"(expect record PEDIDOS-T "S01 S1" MESONERO 3
)"},
        {.form = "FRMDIVIDIRMESA",
         .setup = kOrderOnS01,
         .script = kSession + kS01 + R"(set item MESONERO-LECTURA 003
set item SILLAS 2
start FRMDIVIDIRMESA
expect visible btnSilla2 YES
expect visible btnSilla3 NO
click btnSilla2
)" + kS01Listed + R"(expect record PEDIDOS-T "S01 S2" MESONERO 3
click btnSalir
expect forms
expect item MESA-DESTINO-LECTURA "S01 S2"
)"},
        // The table and its record reach the order screen; the waiter comes
        // back.
        {.form = "FRMESCOGERMESONERO",
         .script = kSession + R"(set item MESA-LECTURA S02
set item REG-08-PAR.CODIGO S02
set item REG-08-PAR.AMBIENTE 1
start FRMESCOGERMESONERO
click mesonero(3)
expect form FRMPEDIDOS
expect caption lblMesa S02
)" + kL02Refused + R"(click btnSalir
expect forms
expect item MESONERO-LECTURA 003
)"},
        // Kept: the order screen opened by name, as the waiter screens open it;
        // the user's options right opens the menu itself.
        {.form = "FRMPEDIDOS",
         .setup = kOrderOnS01,
         .script = kSession + kS01 + R"(set item REG-USR-PAR.OPCIONES 1
set item MESONERO-LECTURA 003
start FRMPEDIDOS
expect caption lblMesa S01
expect caption lblMesonero 3
expect rows ListViewPedido 4
)" + kL02Refused + R"(click btnOpciones
expect form FRMOPCIONESADICIONALES
)"},
        // From the options menu: the waiter only goes back; after a waiter
        // that does not exist, the one it was given.
        {.form = "FRMCAMBIARMESONERO-PEDIDOS",
         .script = kSession + R"(set item ORIGEN-OPCIONES "DESDE PEDIDOS"
set item MESONERO-LECTURA 002
start FRMCAMBIARMESONERO
type txtMesonero 9
key Enter
expect message "Mesonero no existe o está desactivado!"
answer OK
key Escape
expect forms
expect item MESONERO-LECTURA 002
)"},
        // From elsewhere: the waiter chosen opens the table's order.
        {.form = "FRMCAMBIARMESONERO",
         .setup = kOrderOnS01,
         .script = kSession + kS01 + R"(set item MESONERO-LECTURA 002
start FRMCAMBIARMESONERO
click mesonero(3)
expect form FRMPEDIDOS
expect caption lblMesa S01
expect caption lblMesonero 3
expect rows ListViewPedido 4
)" + kL02Refused},
        {.form = "FRMAUTORIZACIONMESONERO",
         .script = kSession + R"(set item MESONERO-LECTURA 002
start FRMAUTORIZACIONMESONERO
type txtClave 2222
key Enter
expect forms
expect item AUTORIZACIONMESONERO SI
)"},
        // The run's authorizer: the supervisor granted, blanks refused, kept
        // when the dialog is left (kept).
        {.form = "FRMAUTORIZACION",
         .script = kSession + R"s(set item USUARIO-QUE-AUTORIZA ANTERIOR
set item TIPO-AUTORIZACION "ELIMINAR RENGLON"
start FRMAUTORIZACION
type txtClave 3333
key Enter
expect forms
expect item AUTORIZACION SI
expect item USUARIO-QUE-AUTORIZA "CARMEN PÉREZ (SUPERVISORA)"
)s"},
        // Refused, AUTORIZACION stays the "NO" its caller presets.
        {.form = "FRMAUTORIZACION-NEGADA",
         .script = kSession + R"(set item USUARIO-QUE-AUTORIZA ANTERIOR
set item AUTORIZACION NO
set item TIPO-AUTORIZACION "ELIMINAR RENGLON"
start FRMAUTORIZACION
type txtClave 1111
key Enter
expect message "Usuario no autorizado!"
answer OK
expect item AUTORIZACION NO
expect item USUARIO-QUE-AUTORIZA ""
)"},
        {.form = "FRMAUTORIZACION-SALIR",
         .script = kSession + R"(set item USUARIO-QUE-AUTORIZA ANTERIOR
start FRMAUTORIZACION
click btnSalir
expect forms
expect item USUARIO-QUE-AUTORIZA ANTERIOR
)"},
        // Kept: the look-ups, the keypad, the price level, the date picker,
        // the reference value, the price check and the information lists.
        {.form = "FRMCONSULTAMESAS",
         .script = kSession + R"(start FRMCONSULTAMESAS
row ListViewConsultaMesas 3
click btnAceptar
expect item MESA-TRAIDO B03
)"},
        {.form = "FRMCONSULTAMESONEROS",
         .script = kSession + R"(start FRMCONSULTAMESONEROS
row ListViewConsultaMesoneros 3
click btnAceptar
expect item MESONERO-TRAIDO "  3"
)"},
        {.form = "FRMTECLADONUMERICO",
         .script = kSession + R"(start FRMTECLADONUMERICO
type txtCodigo E01
click btnAceptar
expect item CODIGO-DEFECTO E01
)"},
        {.form = "FRMESCOGERPRECIO",
         .script = kSession + R"(set item REG-EMP-PAR.NOMBRE-PRECIO-2 MAYOR
set item NRO-PRECIO-DEFECTO 2
start FRMESCOGERPRECIO
expect caption btnPrecio2 "MAYOR               "
key Escape
expect forms
expect item NRO-PRECIO-DEFECTO 2
)"},
        {.form = "FRMFECHA",
         .script = kSession + R"(set item FECHA-LECTURA 20240115
start FRMFECHA
expect month Calendario 202401
date Calendario 20240120
expect item FECHA-LECTURA 20240120
)"},
        {.form = "FRMVR",
         .script = kSession + R"(start FRMVR
clear txtVr
type txtVr 40
click btnActualizar
expect record EMPRESAS 1 VALOR-REFERENCIAL 40.00
expect item REG-EMP-PAR.VALOR-REFERENCIAL 40.00
)"},
        {.form = "FRMCONSULTAPRECIOS",
         .script = kSession + R"s(start FRMCONSULTAPRECIOS
type txtCodigo E01
click btnAceptar
expect text txtNombre "TEQUEÑOS (6 UND)"
)s"},
        {.form = "FRMINFORMACION",
         .setup = kOrderOnS01,
         .script = kSession + R"(start FRMINFORMACION
expect rows ListViewDocumentos 0
expect row ListViewMesas 1 "MESA 1" "JOSÉ RAMÍREZ" "1.241,73" "12:00"
)"},
        // The table operations: the origin given, the area and the last
        // destination tried come back.
        {.form = "FRMMUDARMESA",
         .setup = kOrderOnS01,
         .script = kSession + R"(set item MESA-LECTURA S01
start FRMMUDARMESA
type txtMesa S01
key Enter
expect message "Mesa origen es la misma mesa destino!"
answer OK
click Ambiente(2)
type txtMesa S03
key Enter
answer YES
expect message "Desea mudar la mesa?"
expect forms
expect no record PEDIDOS-T S01
expect record PEDIDOS-T S03 MESONERO 2
expect item AMBIENTE-TRABAJO 2
expect item MESA-DESTINO-LECTURA S03
)"},
        {.form = "FRMMUDARPRODUCTOMESA",
         .setup = kOrderOnS01,
         .script = kSession + kS01 + R"(set item MESONERO-LECTURA 003
start FRMMUDARPRODUCTOMESA
type txtMesa S01
key Enter
expect message "Mesa origen es la misma mesa destino!"
answer OK
click Ambiente(2)
type txtMesa S03
key Enter
expect form FRMMUDARPRODUCTO
expect caption lblMesaDestino S03
)" + kS01Listed + R"(expect record PEDIDOS-T S03 MESONERO 3
click btnSalir
click btnSalir
expect forms
expect item AMBIENTE-TRABAJO 2
expect item MESA-DESTINO-LECTURA S03
)"},
        {.form = "FRMMUDARPRODUCTO",
         .setup = kOrderOnS01,
         .script = kSession + kS01 + R"(set item MESONERO-LECTURA 003
set item MESA-DESTINO-LECTURA S03
start FRMMUDARPRODUCTO
expect caption lblMesaDestino S03
)" + kS01Listed + R"(expect rows ListViewPedidoDestino 1
expect record PEDIDOS-T S03 MESONERO 3
)"},
        // Kept: the reopen screen reads nothing and answers the area shown.
        {.form = "FRMREABRIRMESA",
         .script = kSession + R"(start FRMREABRIRMESA
click Ambiente(2)
click btnSalir
expect item AMBIENTE-TRABAJO 2
)"},
        // The options menu over an order: its discount and its cancel work on
        // the table given; the waiter change answers through it.
        {.form = "FRMOPCIONESADICIONALES",
         .setup = kOrderOnS01,
         .script = kSession + R"(set item REG-07-PAR.DESCUENTO 1
set item ORIGEN-OPCIONES "DESDE PEDIDOS"
set item MESA-LECTURA S01
start FRMOPCIONESADICIONALES
expect enabled btnDescuento YES
click btnDescuento
type txtDescuento 10
click btnAplicar
expect forms
expect record PEDIDOS-T S01 DESCUENTO 10.00
expect item DESCUENTO-APLICADO SI
)"},
        {.form = "FRMOPCIONESADICIONALES-ANULAR",
         .setup = kOrderOnS01,
         .script = kSession + R"(set item REG-USR-PAR.ANULAR-MESA 1
set item ORIGEN-OPCIONES "DESDE PEDIDOS"
set item MESA-LECTURA S01
start FRMOPCIONESADICIONALES
click btnAnularPedido
answer YES
expect message "Desea eliminar pedido?"
expect forms
expect item PEDIDO-ELIMINADO 1
expect no record PEDIDOS-T S01
)"},
        {.form = "FRMOPCIONESADICIONALES-MESONERO",
         .script = kSession + R"(set item ORIGEN-OPCIONES "DESDE PEDIDOS"
start FRMOPCIONESADICIONALES
click btnCambiarMesonero
expect form FRMCAMBIARMESONERO
click mesonero(3)
expect forms
expect item MESONERO-CAMBIADO SI
expect item MESONERO-LECTURA 003
)"},
        // The waiter change left: the order's waiter it was given goes back.
        {.form = "FRMOPCIONESADICIONALES-MESONERO-SALIR",
         .script = kSession + R"(set item ORIGEN-OPCIONES "DESDE PEDIDOS"
set item MESONERO-LECTURA 002
start FRMOPCIONESADICIONALES
click btnCambiarMesonero
expect form FRMCAMBIARMESONERO
key Escape
expect forms
expect item MESONERO-LECTURA 002
)"},
        // The line dialogs. Kept: quantity, comment, repeat, product look-up.
        {.form = "FRMCANTIDAD",
         .script = kSession + R"(set item REG-USR-PAR.QUITAR-PORCENTAJE 1
set item CANTIDAD-DEFECTO 3
start FRMCANTIDAD
click btnQuitarPorcentaje
expect forms
expect item CANTIDAD-DEFECTO 3
expect item QUITAR-PORCENTAJE 1
)"},
        {.form = "FRMPRECIO",
         .script = kSession + R"(start FRMPRECIO
type txtPrecio 12,50
click btnAceptar
expect forms
expect item PRECIO-LECTURA 12.50
)"},
        {.form = "FRMCOMENTARIO",
         .script = kSession + R"(start FRMCOMENTARIO
click BtnComentario(14)
click BtnComentario(8)
click btnAceptar
expect item PRODUCTO-COMENTARIO AI
)"},
        {.form = "FRMREPETIRRENGLON",
         .script = kSession + R"(start FRMREPETIRRENGLON
type txtRenglon 2
click btnAceptar
expect item RENGLON-REPETIR 2
)"},
        {.form = "FRMCONSULTAPRODUCTOS",
         .script = kSession + R"(set item VIENE-CON-ENTER 1
set item PRODUCTO-CON-ENTER TEQUE
start FRMCONSULTAPRODUCTOS
expect rows ListViewConsultaProductos 1
row ListViewConsultaProductos 1
expect item PRODUCTO-TRAIDO E01
)"},
        {.form = "FRMREDUCIRRENGLON",
         .records = kTwoLinesOnS05,
         .script = kSession + R"(set item MESA-LECTURA S05
start FRMREDUCIRRENGLON
type txtRenglon 1
click btnAceptar
expect no message
expect record PEDIDOS-R "S05                 11000000" CANTIDAD 1.000
expect record PEDIDOS-R "S05                 11000000" SUBTOTAL 219.00
)"},
        // The voided-line tickets' cash box exists: no "Caja no existe!".
        {.form = "FRMELIMINARRENGLON",
         .records = kTwoLinesOnS05,
         .script = kSession + R"(set item REG-07-PAR.IMPRIME-ANULACIONES 1
set item USUARIO-QUE-AUTORIZA "LA SUPERVISORA"
set item MESA-LECTURA S05
set item CAJA-LECTURA 01
start FRMELIMINARRENGLON
type txtRenglon 1
type txtMotivo "Cliente cambió"
click btnAceptar
expect no message
expect no record PEDIDOS-R "S05                 11000000"
expect record PEDIDOS-R "S05                 11000100" RENGLON 1
expect record AUDITORIAS 0120240305120000001 AUTORIZADO-POR "LA SUPERVISORA"
)"},
        {.form = "FRMDESCUENTOTOTAL",
         .records = kTwoLinesOnS05,
         .script = kSession + R"(set item MESA-LECTURA S05
start FRMDESCUENTOTOTAL
type txtDescuento 10
click btnAplicar
expect record PEDIDOS-T S05 DESCUENTO 10.00
expect record PEDIDOS-R "S05                 11000000" SUBTOTAL 394.20
expect item DESCUENTO-APLICADO SI
)"},
    });
}
