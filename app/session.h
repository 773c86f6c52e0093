// The session context: the shared data items that live for the whole run and
// pass parameters between forms, each with its fixed size in bytes, and the
// shared record areas of IMPRESORAS and CLIENTES.
#pragma once
#include "data/decimal.h"
#include "data/record.h"
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class RecordFile;

// A fixed-size item of N bytes, blank-filled.
template <size_t N>
class Item {
public:
    Item() { b_.fill(' '); }
    Item(std::string_view s) { set(s); }
    void set(std::string_view s) {
        b_.fill(' ');
        std::memcpy(b_.data(), s.data(), s.size() < N ? s.size() : N);
    }
    Item& operator=(std::string_view s) { set(s); return *this; }
    std::string_view view() const { return {b_.data(), N}; }
    std::string str() const { return std::string(view()); }
    // Without trailing blanks.
    std::string_view trimmed() const {
        size_t n = N;
        while (n > 0 && (b_[n - 1] == ' ' || b_[n - 1] == '\0')) --n;
        return {b_.data(), n};
    }
    bool blank() const { return trimmed().empty(); }
    bool operator==(std::string_view s) const { return trimmed() == s; }
    char* data() { return b_.data(); }
    static constexpr size_t size() { return N; }
private:
    std::array<char, N> b_;
};

struct Session {
    Session();
    ~Session();   // closes the shared record files

    // Session records, with their files' layouts.
    Record regEmpPar;   // REG-EMP-PAR (EMPRESAS, 3422)
    Record regUsrPar;   // REG-USR-PAR (USUARIOS, 643)
    Record reg07Par;    // REG-07-PAR (CAJAS, 1209)
    Record reg08Par;    // REG-08-PAR (MESAS, 575)
    Record regIvaPar;   // REG-IVA-PAR (TASASIVA, 537)
    bool empresaLoaded = false;

    Item<8> fechaSistema;            // FECHA-SISTEMA YYYYMMDD
    Item<8> tiempoSistema;           // TIEMPO-SISTEMA HHMMSSCC
    Item<35> configuracionLocal;     // CONFIGURACIONLOCAL
    Item<80> campo;                  // CAMPO: picture folder + file name
    int tamanoCampo = 1;             // TAMANO-CAMPO
    int tamanoComando = 0;           // TAMANO-COMANDO
    int tamanoComando1 = 0;          // TAMANO-COMANDO1

    Item<20> mesaLectura;            // MESA-LECTURA
    Item<20> mesaDestinoLectura;     // MESA-DESTINO-LECTURA
    Item<2> cajaLectura;             // CAJA-LECTURA
    Item<3> mesoneroLectura;         // MESONERO-LECTURA
    Item<30> nombreMesoneroLectura;  // NOMBRE-MESONERO-LECTURA
    Item<8> fechaLectura;            // FECHA-LECTURA (date picker)

    Item<20> productoTraido;         // PRODUCTO-TRAIDO
    Item<12> clienteTraido;          // CLIENTE-TRAIDO
    Item<20> mesaTraido;             // MESA-TRAIDO
    Item<3> mesoneroTraido;          // MESONERO-TRAIDO
    Item<10> grupoTraido;            // GRUPO-TRAIDO

    Item<2> autorizacion;            // AUTORIZACION "SI"/"NO"
    Item<60> tipoAutorizacion;       // TIPO-AUTORIZACION
    Item<30> usuarioQueAutoriza;     // USUARIO-QUE-AUTORIZA
    Item<2> autorizacionMesonero;    // AUTORIZACIONMESONERO

    Item<10> referencia07;           // REFERENCIA-07
    Item<1> tipoFiscal;              // TIPO-FISCAL
    Item<1> tipoFactura;             // TIPO-FACTURA
    Item<10> documentoACancelar;     // DOCUMENTO-A-CANCELAR
    Item<2> documentoPagado;         // DOCUMENTO-PAGADO

    Decimal montoEfectivoLec, montoChequeLec, montoDebitoLec, montoCreditoLec,
            montoBonoLec, montoOtrosLec, montoDivisaLec, montoDivisa2Lec,
            montoIgtfLec, montoVueltoLec;   // MONTO-...-LEC (13, 2 decimals)

    Item<20> origenCancelacion;      // ORIGEN-CANCELACION
    Item<20> origenOpciones;         // ORIGEN-OPCIONES

    // Cash count, expenses and receivables.
    // False when the last print-only report form (FRMREPCONTARDINERO,
    // FRMREPGASTOS) could not write its file whole: the opener prints nothing.
    bool reportWritten = true;
    // The debts the debt choice hands to the receivables payment screen:
    // three tables of 100 entries (references 8 digits, amounts 13 digits
    // with 2 decimals, descriptions 80), forms/receivables/payment_table.h.
    Item<10100> arregloPago;         // ARREGLO-PAGO
    Item<80> nombrePagador;          // NOMBREPAGADOR

    int ambienteTrabajo = 1;         // AMBIENTE-TRABAJO (1..6)
    int sillas = 0;                  // SILLAS
    Item<2> salirEscogerSilla;       // SALIR-ESCOGER-SILLA
    Item<2> salirDelPedido;          // SALIR-DEL-PEDIDO
    Item<2> pedidoEliminado;         // PEDIDO-ELIMINADO
    Item<2> mesoneroCambiado;        // MESONERO-CAMBIADO
    Item<2> descuentoAplicado;       // DESCUENTO-APLICADO

    // Line entry.
    Decimal cantidadDefecto{1000, 3};  // CANTIDAD-DEFECTO: quantity of the next line
    Item<1> quitarPorcentaje;        // QUITAR-PORCENTAJE "1": next line without service charge
    Item<2> agregarProducto;         // AGREGAR-PRODUCTO "NO" from the quantity dialog: add nothing
    Item<1> productoExiste;          // PRODUCTO-EXISTE "0": no product has the code
    Item<1> vieneConEnter;           // VIENE-CON-ENTER "1": the code came with Enter
    Item<30> productoConEnter;       // PRODUCTO-CON-ENTER: the look-up's filter
    Item<15> codigoBarra;            // CODIGO-BARRA
    Decimal precioLectura{0, 2};     // PRECIO-LECTURA: the price dialog's answer
    Item<50> productoComentario;     // PRODUCTO-COMENTARIO: the comment dialog's answer
    Decimal ivaDecreto2602{0, 2};    // IVA-DECRETO-2602: the decree rate last applied
    Item<1> formaPago2602;           // FORMA-PAGO-2602: 1 electronic, 2 cash, 0 none
    Item<1> activa2602;              // ACTIVA-2602 "1": decree rates for this order
    Item<6> horaEntrada;             // HORA-ENTRADA: the last entry-time product (HHMMSS, whole run)

    // The order screen.
    Item<1> ambienteSeleccionado;    // AMBIENTE-SELECCIONADO: the order screen's dining area
    int renglonRepetir = 0;          // RENGLON-REPETIR (3 digits; 0 = no answer)
    Decimal cantidad{0, 2};          // CANTIDAD (13, 2 decimals)
    Decimal descuento{0, 2};         // DESCUENTO (5, 2 decimals)
    Decimal recargo{0, 2};           // RECARGO (5, 2 decimals)
    Item<8> actualizacionCliente;    // ACTUALIZACION-CLIENTE
    Item<1> respuestaFiscal;         // RESPUESTA-FISCAL
    // The table whose BLOQUEO record the open order screen holds (blank when
    // none): a payment screen opened over it works under that hold instead of
    // reading the lock record again.
    Item<20> tableLockHeld;
    // Whether this run of the workstation has picked up the kitchen tickets
    // left owed (forms/owed_kitchen_tickets.h writes and reads it).
    bool owedTicketsPickedUp = false;

    int nroPrecioDefecto = 1;        // NRO-PRECIO-DEFECTO (price level)
    Item<15> codigoDefecto;          // CODIGO-DEFECTO (keypad answer)
    Item<2> impresoraParaCortesXZ;   // IMPRESORA-PARA-CORTESXZ
    Item<2> cajaGlobalExternal;      // CAJA-GLOBAL-EXTERNAL
    Item<1> datosClienteLec;         // DATOS-CLIENTE-LEC
    Item<20> tipoCierre;             // TIPO-CIERRE "CORTE X" or "CORTE Z"
    // The sales reports' mode items: "CIERRE DE CAJA" and six blanks asks the
    // report form for its batch run (build the file for CAJA-GLOBAL-EXTERNAL
    // or the workstation's box, and close).
    Item<20> origenReporteVDocumentos;  // ORIGENREPORTEVDOCUMENTOS
    Item<20> origenReporteVProductos;   // ORIGENREPORTEVPRODUCTOS
    Item<20> origenReporteMovimientos;  // ORIGENREPORTEMOVIMIENTOS: the same for the inventory movements

    // Kitchen tickets: the order line being removed (REG-ANULACION), an image
    // of its PEDIDOS-R record taken before the delete, with the reason in
    // PEDIDOS-R::MOTIVO (blanks when none). The line-delete dialog and the
    // order cancellation set it before they open FRMIMPRIMIRANULACION and
    // FRMIMPRIMIRANULACION2.
    Record regAnulacion;

    // Payment, customers and fiscal printers.
    Item<10> documentoFiscal;        // DOCUMENTO-FISCAL: the invoice the customer dialog stamps or a generation wrote
    Item<1> existeCliente;           // EXISTE-CLIENTE "1": the id shown is a customer on file

    // Cash close.
    Item<1> existeRegistro;          // EXISTE-REGISTRO "1": the chosen box has a cash count

    // The shared record areas: one record and one open state for all forms.
    Record impresoras;               // IMPRESORAS record area
    Record clientes;                 // CLIENTES record area
    std::unique_ptr<RecordFile> impresorasFile;
    std::unique_ptr<RecordFile> clientesFile;

    // Order-line dialogs and the options menu.
    Item<20> tipoConsulta;              // TIPO-CONSULTA: the document queries' mode
    // The audit counter of order cancels: added to the hundredths of each
    // cancel's audit record; 0 when the program starts, 999 is followed by 0.
    int auditCounter = 0;
};

// A session item by the name the system gives it, for scripts and
// diagnostics: "MESA-LECTURA", a record area "REG-USR-PAR" (its bytes) or a
// field of one, "REG-USR-PAR.NOMBRE" (by the record's layout). The names are
// one table in session.cpp: a screen that keeps a new item adds its member
// above and one line there.
class SessionItem {
public:
    struct Binding;

    // nullopt when no item has that name (matched in capitals).
    static std::optional<SessionItem> find(std::string_view name);
    // Every item of the table, record areas by their own names.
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
    // one, has a sign or too many decimals, or does not fit.
    std::optional<std::string> set(Session& s, std::string_view value) const;
    // A value of this item as it may be printed: access keys masked.
    std::string shown(std::string_view value) const;

private:
    SessionItem(const Binding& b, const Field* f, std::string name) : binding_(&b), field_(f), name_(std::move(name)) {}
    const Binding* binding_;
    const Field* field_;      // a record area's field, else nullptr
    std::string name_;
};

} // namespace ludramek
