// The session context: what lasts the whole run of a workstation (the
// company, the user, the cash box, the tax rates, the date, the local
// configuration, the run's counters), each item with its fixed size in bytes,
// and the calls board (app/call.h): the presets and last answers of the typed
// calls between screens, which scripts name by the items of each kind.
#pragma once
#include "app/call.h"
#include "app/items.h"
#include "data/decimal.h"
#include "data/record.h"
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

struct Session {
    Session();
    ~Session();

    // The records of the run, with their files' layouts.
    Record regEmpPar;   // REG-EMP-PAR (EMPRESAS, 3422): the company
    Record regUsrPar;   // REG-USR-PAR (USUARIOS, 643): the logged-in user
    Record reg07Par;    // REG-07-PAR (CAJAS, 1209): the workstation's cash box
    Record regIvaPar;   // REG-IVA-PAR (TASASIVA, 537): the tax rates
    bool empresaLoaded = false;      // the company record was read at the start

    Item<8> fechaSistema;            // FECHA-SISTEMA YYYYMMDD
    Item<35> configuracionLocal;     // CONFIGURACIONLOCAL
    Item<80> campo;                  // CAMPO: picture folder + file name
    int tamanoCampo = 1;             // TAMANO-CAMPO
    Item<30> usuarioQueAutoriza;     // USUARIO-QUE-AUTORIZA: the last authorizer of this run
    Decimal ivaDecreto2602{0, 2};    // IVA-DECRETO-2602: the decree rate in force
    // REFERENCIA-07: the document last invoiced, printed, paid or chosen
    // here (order kitchen tickets print its digits, pre-bills its last two).
    Item<10> referencia07;
    Item<6> horaEntrada;             // the last entry-time product (HHMMSS, whole run)
    // Whether this run of the workstation has picked up the kitchen tickets
    // left owed (forms/owed_kitchen_tickets.h writes and reads it).
    bool owedTicketsPickedUp = false;
    // The audit counter of order cancels: added to the hundredths of each
    // cancel's audit record; 0 when the program starts, 999 is followed by 0.
    int auditCounter = 0;

    // Presets and last answers of the calls: scripts, tests and tools only.
    CallBoard calls;

    // Transition: removed with the call bridge (app/calls/bridge.h). The
    // items below travel in the requests and answers of app/calls/.
    Record reg08Par;    // REG-08-PAR (MESAS, 575)

    Item<20> mesaLectura;            // MESA-LECTURA
    Item<2> cajaLectura;             // CAJA-LECTURA
    Item<3> mesoneroLectura;         // MESONERO-LECTURA

    Item<2> autorizacion;            // AUTORIZACION "SI"/"NO"
    Item<60> tipoAutorizacion;       // TIPO-AUTORIZACION
    Item<2> autorizacionMesonero;    // AUTORIZACIONMESONERO

    Item<1> tipoFiscal;              // TIPO-FISCAL
    Item<1> tipoFactura;             // TIPO-FACTURA
    Item<10> documentoACancelar;     // DOCUMENTO-A-CANCELAR
    Item<2> documentoPagado;         // DOCUMENTO-PAGADO

    Decimal montoVueltoLec{0, 2};    // MONTO-VUELTO-LEC (13, 2 decimals)

    Item<20> origenCancelacion;      // ORIGEN-CANCELACION
    Item<20> origenOpciones;         // ORIGEN-OPCIONES

    // False when the last print-only report form (FRMREPCONTARDINERO,
    // FRMREPGASTOS) could not write its file whole: the opener prints nothing.
    bool reportWritten = true;

    int ambienteTrabajo = 1;         // AMBIENTE-TRABAJO (1..6)

    // Line entry.
    Decimal cantidadDefecto{1000, 3};  // CANTIDAD-DEFECTO: quantity of the next line
    Item<2> agregarProducto;         // AGREGAR-PRODUCTO "NO" from the quantity dialog: add nothing
    Item<50> productoComentario;     // PRODUCTO-COMENTARIO: the comment dialog's answer
    Item<1> formaPago2602;           // FORMA-PAGO-2602: 1 electronic, 2 cash, 0 none
    Item<1> activa2602;              // ACTIVA-2602 "1": decree rates for this order

    // The order screen.
    Item<8> actualizacionCliente;    // ACTUALIZACION-CLIENTE
    Item<1> respuestaFiscal;         // RESPUESTA-FISCAL
    // The table whose BLOQUEO record the open order screen holds (blank when
    // none): a payment screen opened over it works under that hold instead of
    // reading the lock record again.
    Item<20> tableLockHeld;

    Item<2> impresoraParaCortesXZ;   // IMPRESORA-PARA-CORTESXZ
    Item<2> cajaGlobalExternal;      // CAJA-GLOBAL-EXTERNAL
    Item<1> datosClienteLec;         // DATOS-CLIENTE-LEC
    Item<20> tipoCierre;             // TIPO-CIERRE "CORTE X" or "CORTE Z"

    // Kitchen tickets: the order line being removed (REG-ANULACION), an image
    // of its PEDIDOS-R record taken before the delete, with the reason in
    // PEDIDOS-R::MOTIVO (blanks when none). The line-delete dialog and the
    // order cancellation set it before they open FRMIMPRIMIRANULACION and
    // FRMIMPRIMIRANULACION2.
    Record regAnulacion;

    // Payment, customers and fiscal printers.
    Item<10> documentoFiscal;        // DOCUMENTO-FISCAL: the invoice the customer dialog stamps or a generation wrote

    // The shared record areas: one record and one open state for all forms.
    Record impresoras;               // IMPRESORAS record area
    Record clientes;                 // CLIENTES record area

};

// The items of the run-long context, one binding each with its meaning:
// what scripts name besides the items of the calls (app/calls/).
const std::vector<ItemBinding>& contextItems();

// An item by the name the system gives it, for scripts and diagnostics: an
// item of the context ("FECHA-SISTEMA"), a record area ("REG-USR-PAR", its
// bytes) or a field of one ("REG-USR-PAR.NOMBRE", by the record's layout),
// or an item of a call's request or answer (app/calls/; see CallBoard for
// what it reads and sets). Each name is declared once, in contextItems() or
// on one call kind.
class SessionItem {
public:
    // nullopt when no item has that name (matched in capitals).
    static std::optional<SessionItem> find(std::string_view name);
    // The same with the call kinds `kinds` in place of the system's (tests).
    static std::optional<SessionItem> find(std::string_view name, const std::vector<const CallKind*>& kinds);
    // Every item, record areas by their own names.
    static std::vector<std::string> names();

    const std::string& name() const { return name_; }
    // Numbers (counts, amounts, numeric fields): values compare as numbers.
    bool numeric() const;
    // An access key, or a record area holding one: print it through shown().
    bool secret() const;
    // The value in Windows-1252: text with its blanks, a number as digits
    // ("2", "150.00"), a record area's bytes.
    std::string get(const Session& s) const;
    // Sets the value from Windows-1252 text. Refuses (returning the reason,
    // changing nothing) text longer than the item and a number that is not
    // one, has a sign or too many decimals, or does not fit, and a flag or
    // code that is none of its texts.
    std::optional<std::string> set(Session& s, std::string_view value) const;
    // A value of this item as it may be printed: access keys masked.
    std::string shown(std::string_view value) const;

private:
    struct Where {
        const ItemBinding* context = nullptr;     // an item of the session itself
        const CallKind* kind = nullptr;           // else an item of this call kind:
        const ItemBinding* onRequest = nullptr;   //   on its request,
        const ItemBinding* onAnswer = nullptr;    //   on its answer (both: in-out)
    };
    SessionItem(Where w, const Field* f, std::string name) : where_(w), field_(f), name_(std::move(name)) {}
    static std::optional<SessionItem> resolve(Where w, const std::string& wanted, size_t point);
    const ItemBinding& binding() const;
    Where where_;
    const Field* field_;      // a record area's field, else nullptr
    std::string name_;
};

} // namespace ludramek
