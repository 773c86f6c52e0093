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

// Transition: removed with the call bridge, once the items travel in calls.
// Who writes and reads each session item. Forms open one another by name
// and hand over their parameters and answers in these items; the table says,
// for every item, what it holds, which areas write it and which read it. An
// area is a folder under forms/, or app (the runtime), devices or sales (the
// layer below the screens: a screen hands the item to a sales procedure, as
// a Station or an explicit input, or applies what the procedure returns to
// the item; the screen's area is named too). Codes an
// item carries are named in app/session_codes.h. A new item gets its row
// here; an item that only one screen uses is that screen's own state, not an
// item. Scripts name the items of SessionItem::names(), every one of which
// has a row; the members scripts cannot name go by their member name.
struct SessionItemUse {
    std::string_view name;      // as scripts and diagnostics name it
    std::string_view meaning;
    std::string_view writers;   // areas, blank-separated; "" none
    std::string_view readers;
};

inline constexpr SessionItemUse kSessionItems[] = {
    // The start: the company, the user, the cash box, the table.
    {"REG-EMP-PAR", "the company record (EMPRESAS) of the session", "access",
     "access cashcount close common customers documents fiscal kitchen lines orders payment queries receivables "
     "reports sales tableops tables"},
    {"REG-USR-PAR", "the logged-in user (USUARIOS); the close may clear his VE-MONTOS-CIERRE", "access close",
     "access close common documents fiscal kitchen lines options orders payment queries reports sales tableops "
     "tables"},
    {"REG-07-PAR", "the workstation's cash box (CAJAS)", "access",
     "access cashcount close common customers documents fiscal kitchen lines options orders payment queries "
     "reports sales tableops tables devices"},
    {"REG-08-PAR", "the table being served (MESAS)", "orders tables",
     "documents fiscal kitchen orders payment sales tableops"},
    {"REG-IVA-PAR", "the tax rates (TASASIVA)", "access", "customers fiscal orders sales tableops"},
    {"empresaLoaded", "the company record was read at the start", "access", "access"},
    {"FECHA-SISTEMA", "today, YYYYMMDD: set at the start, again by an invoice and by the floor map",
     "access orders sales tables",
     "access close documents kitchen lines orders receivables reports sales tables"},
    {"CONFIGURACIONLOCAL", "the workstation's local configuration, one letter a setting", "access",
     "access close fiscal"},
    {"CAMPO", "the pictures folder; the picture names are written after it", "access app", "app"},
    {"TAMANO-CAMPO", "where in CAMPO a picture name goes (1 + the folder's length)", "access", "app"},
    // The table, the waiter and the date chosen.
    {"MESA-LECTURA", "the table whose order is open or chosen", "access tableops tables",
     "customers documents kitchen lines options orders payment sales tableops tables"},
    {"MESA-DESTINO-LECTURA", "the table an order or its lines move to", "tableops", "tableops"},
    {"CAJA-LECTURA", "the cash box the kitchen tickets print for", "orders", "kitchen"},
    {"MESONERO-LECTURA", "the waiter of the table chosen", "tables", "common orders sales tableops tables"},
    {"FECHA-LECTURA", "the date picker's date, YYYYMMDD", "common reports", "common reports"},
    // The look-ups' answers.
    {"PRODUCTO-TRAIDO", "the product code a product look-up chose", "lines queries reports",
     "lines orders reports"},
    {"CLIENTE-TRAIDO", "the customer id a customer look-up chose", "customers receivables",
     "customers receivables"},
    {"MESA-TRAIDO", "the table a table look-up chose", "tables", "tableops tables"},
    {"MESONERO-TRAIDO", "the waiter a waiter look-up chose", "tables", "tables"},
    // Authorizations.
    {"AUTORIZACION", "the supervisor's answer: kSi/kNo", "common", "common"},
    {"TIPO-AUTORIZACION", "the permission the authorization form checks", "common", "common"},
    {"USUARIO-QUE-AUTORIZA", "the user who authorized the last step (the logged-in user by default)",
     "access common orders", "kitchen lines"},
    {"AUTORIZACIONMESONERO", "the waiter's key answer: kSi/kNo", "common tables", "tables"},
    // The document being printed or paid.
    {"REFERENCIA-07", "the document to print: cash box and number", "fiscal orders payment queries tableops",
     "documents fiscal kitchen orders"},
    {"TIPO-FISCAL", "what the fiscal printing form prints: tipo_fiscal::", "fiscal orders queries tableops",
     "fiscal"},
    {"TIPO-FACTURA", "what the document or kitchen printing form prints: tipo_factura::",
     "fiscal orders payment queries",
     "documents kitchen"},
    {"DOCUMENTO-A-CANCELAR", "the order document the payment screen settles", "orders tableops tables",
     "payment tables"},
    {"DOCUMENTO-PAGADO", "the payment screen's answer: kSi paid, kNo not", "orders payment", "orders"},
    {"MONTO-VUELTO-LEC", "the change of the last payment, shown on the tables screen",
     "orders payment receivables tables",
     "tables"},
    {"ORIGEN-CANCELACION", "where the payment screen was opened from: origen_cancelacion::", "orders tables",
     "payment"},
    {"ORIGEN-OPCIONES", "where the options menu was opened from: origen_opciones::", "orders tables",
     "options tables"},
    // Cash count, expenses and receivables.
    {"reportWritten", "the last print-only report form wrote its file whole", "cashcount",
     "cashcount"},
    {"ARREGLO-PAGO", "the debts the debt choice hands to the receivables payment screen", "receivables",
     "receivables"},
    {"NOMBREPAGADOR", "the name of the customer paying his debts", "receivables", "receivables"},
    // The tables screen and the order screen's answers.
    {"AMBIENTE-TRABAJO", "the dining area shown, 1..6", "tables", "tableops tables"},
    {"SILLAS", "the seats chosen", "tables", "tableops"},
    {"SALIR-ESCOGER-SILLA", "the seat choice was left: kSi/kNo", "tables", "tables"},
    {"PEDIDO-ELIMINADO", "the options menu cancelled the order: kOn/kOff", "options orders", "orders"},
    {"MESONERO-CAMBIADO", "the options menu changed the waiter: kSi/kNo", "options orders", "orders"},
    {"DESCUENTO-APLICADO", "the total discount changed lines: kSi/kNo", "lines orders", "orders"},
    // Line entry.
    {"CANTIDAD-DEFECTO", "the quantity of the next line", "devices lines orders", "orders"},
    {"QUITAR-PORCENTAJE", "kOn: the next line without service charge", "lines orders", "orders"},
    {"AGREGAR-PRODUCTO", "kNo from the quantity dialog: add nothing", "lines orders", "orders"},
    {"VIENE-CON-ENTER", "kOn: the code came with Enter", "orders", "lines orders"},
    {"PRODUCTO-CON-ENTER", "the code typed, the product look-up's filter", "orders", "lines"},
    {"PRODUCTO-COMENTARIO", "the comment dialog's answer", "lines", "orders"},
    {"IVA-DECRETO-2602", "the decree rate last applied", "orders sales",
     "customers documents orders sales tableops"},
    {"FORMA-PAGO-2602", "how the customer pays, for the decree: forma_pago_2602::", "customers orders",
     "customers"},
    {"ACTIVA-2602", "kOn: decree rates for this order", "customers orders sales", "orders"},
    {"horaEntrada", "the last entry-time product, HHMMSS, kept for the whole run", "orders",
     "orders"},
    {"RENGLON-REPETIR", "the line the repeat dialog chose (0: no answer)", "lines orders", "orders"},
    {"ACTUALIZACION-CLIENTE", "which record the customer dialog stamps: actualizacion_cliente::",
     "fiscal orders payment queries", "customers"},
    {"RESPUESTA-FISCAL", "the fiscal status check's answer: kOn ready, kOff not",
     "fiscal orders queries", "fiscal orders queries tableops"},
    {"tableLockHeld", "the table whose lock the open order screen holds", "orders",
     "payment"},
    {"NRO-PRECIO-DEFECTO", "the price level of the next line", "common orders", "orders"},
    {"CODIGO-DEFECTO", "the keypad's answer", "common", "orders"},
    // Closes and reports.
    {"IMPRESORA-PARA-CORTESXZ", "the printer the X and Z closes print on", "cashcount close options", "common"},
    {"CAJA-GLOBAL-EXTERNAL", "the cash box a report or a close works on", "cashcount close options",
     "cashcount receivables reports"},
    {"DATOS-CLIENTE-LEC", "kOn: the invoice's cash box asks for the customer's data", "common", "fiscal"},
    {"TIPO-CIERRE", "the fiscal close asked for: tipo_cierre::", "options", "close"},
    {"ORIGENREPORTEVDOCUMENTOS", "kCierreDeCajaOrigin: the document sales report runs as a batch",
     "close options", "reports"},
    {"ORIGENREPORTEVPRODUCTOS", "kCierreDeCajaOrigin: the product sales report runs as a batch",
     "close options", "reports"},
    {"REG-ANULACION", "the order line being removed (PEDIDOS-R), with its reason, for the voided-line tickets",
     "lines", "kitchen"},
    // Payment, customers and fiscal printers.
    {"DOCUMENTO-FISCAL", "the invoice the customer dialog stamps", "fiscal payment queries", "customers"},
    {"IMPRESORAS", "the printer (IMPRESORAS) the last printer look-up found", "common fiscal",
     "close documents fiscal kitchen options orders queries tableops"},
    {"CLIENTES", "the customer (CLIENTES) last read", "customers queries receivables",
     "customers documents fiscal kitchen payment queries receivables"},
    {"TIPO-CONSULTA", "what the document query does: tipo_consulta::", "options queries", "queries"},
    {"auditCounter", "the order cancels' audit counter, 0..999 for the whole run",
     "options", "options sales"},
};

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
    // Transition only: the session's own item of that name (the context and
    // the items not yet moved into calls), for the call bridge.
    static std::optional<SessionItem> findInSession(std::string_view name);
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
