#include "app/session.h"

#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/tasasiva.h"
#include "data/layouts/usuarios.h"
#include "data/json_records.h"
#include "data/store.h"
#include "data/text1252.h"

#include <cctype>
#include <functional>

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
      regAnulacion(layout::PEDIDOS_R::def),
      impresoras(layout::IMPRESORAS::def),
      clientes(layout::CLIENTES::def) {
    fechaSistema = "00000000";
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

struct SessionItem::Binding {
    const char* name;
    bool numeric = false;
    Record Session::*record = nullptr;   // a record area: its fields are items too
    const FileDef* layout = nullptr;     // the record area's layout
    std::function<std::string(const Session&)> get;
    std::function<std::optional<std::string>(Session&, std::string_view)> set;
};

namespace {

using Binding = SessionItem::Binding;

template <size_t N>
Binding text(const char* name, Item<N> Session::*item) {
    return {name, false, nullptr, nullptr, [item](const Session& s) { return (s.*item).str(); },
            [item](Session& s, std::string_view v) -> std::optional<std::string> {
                if (v.size() > N) return "longer than " + std::to_string(N) + " characters";
                s.*item = v;
                return std::nullopt;
            }};
}

Binding count(const char* name, int Session::*item) {
    return {name, true, nullptr, nullptr, [item](const Session& s) { return std::to_string(s.*item); },
            [item](Session& s, std::string_view v) -> std::optional<std::string> {
                bool digits = !v.empty() && v.size() <= 9;
                for (char c : v) digits = digits && std::isdigit(static_cast<unsigned char>(c));
                if (!digits) return "expects a number of up to 9 digits without sign";
                s.*item = std::stoi(std::string(v));
                return std::nullopt;
            }};
}

// A number of `digits` digits, `decimals` of them after the point, no sign.
Binding number(const char* name, Decimal Session::*item, int digits, int decimals) {
    return {name, true, nullptr, nullptr, [item](const Session& s) { return (s.*item).toString(); },
            [item, digits, decimals](Session& s, std::string_view v) -> std::optional<std::string> {
                Decimal::Int limit = 1;
                for (int i = 0; i < digits; ++i) limit *= 10;
                const auto d = Decimal::parse(v);
                if (!d || d->isNegative() || d->truncated(decimals) != *d || d->unitsAt(decimals) >= limit)
                    return "expects a number of " + std::to_string(digits - decimals) + " digits and " +
                           std::to_string(decimals) + " decimals at most, without sign";
                s.*item = d->withScale(decimals);
                return std::nullopt;
            }};
}

Binding area(const char* name, Record Session::*record, const FileDef& layout) {
    return {name, false, record, &layout, [record](const Session& s) { return std::string((s.*record).bytes()); },
            [record](Session& s, std::string_view v) -> std::optional<std::string> {
                const size_t length = (s.*record).bytes().size();
                if (v.size() > length) return "longer than the record's " + std::to_string(length) + " bytes";
                (s.*record).assign(v);
                return std::nullopt;
            }};
}

// Every session item by its name. A new item: one line here.
const std::vector<Binding>& bindings() {
    static const std::vector<Binding> table = {
        area("REG-EMP-PAR", &Session::regEmpPar, layout::EMPRESAS::def),
        area("REG-USR-PAR", &Session::regUsrPar, layout::USUARIOS::def),
        area("REG-07-PAR", &Session::reg07Par, layout::CAJAS::def),
        area("REG-08-PAR", &Session::reg08Par, layout::MESAS::def),
        area("REG-IVA-PAR", &Session::regIvaPar, layout::TASASIVA::def),
        area("IMPRESORAS", &Session::impresoras, layout::IMPRESORAS::def),
        area("CLIENTES", &Session::clientes, layout::CLIENTES::def),
        area("REG-ANULACION", &Session::regAnulacion, layout::PEDIDOS_R::def),  // kitchen tickets
        text("FECHA-SISTEMA", &Session::fechaSistema),
        text("CONFIGURACIONLOCAL", &Session::configuracionLocal),
        text("CAMPO", &Session::campo),
        count("TAMANO-CAMPO", &Session::tamanoCampo),
        count("TAMANO-COMANDO", &Session::tamanoComando),
        count("TAMANO-COMANDO1", &Session::tamanoComando1),
        text("MESA-LECTURA", &Session::mesaLectura),
        text("MESA-DESTINO-LECTURA", &Session::mesaDestinoLectura),
        text("CAJA-LECTURA", &Session::cajaLectura),
        text("MESONERO-LECTURA", &Session::mesoneroLectura),
        text("NOMBRE-MESONERO-LECTURA", &Session::nombreMesoneroLectura),
        text("FECHA-LECTURA", &Session::fechaLectura),
        text("PRODUCTO-TRAIDO", &Session::productoTraido),
        text("CLIENTE-TRAIDO", &Session::clienteTraido),
        text("MESA-TRAIDO", &Session::mesaTraido),
        text("MESONERO-TRAIDO", &Session::mesoneroTraido),
        text("GRUPO-TRAIDO", &Session::grupoTraido),
        text("AUTORIZACION", &Session::autorizacion),
        text("TIPO-AUTORIZACION", &Session::tipoAutorizacion),
        text("USUARIO-QUE-AUTORIZA", &Session::usuarioQueAutoriza),
        text("AUTORIZACIONMESONERO", &Session::autorizacionMesonero),
        text("REFERENCIA-07", &Session::referencia07),
        text("TIPO-FISCAL", &Session::tipoFiscal),
        text("TIPO-FACTURA", &Session::tipoFactura),
        text("DOCUMENTO-A-CANCELAR", &Session::documentoACancelar),
        text("DOCUMENTO-PAGADO", &Session::documentoPagado),
        number("MONTO-EFECTIVO-LEC", &Session::montoEfectivoLec, 13, 2),
        number("MONTO-CHEQUE-LEC", &Session::montoChequeLec, 13, 2),
        number("MONTO-DEBITO-LEC", &Session::montoDebitoLec, 13, 2),
        number("MONTO-CREDITO-LEC", &Session::montoCreditoLec, 13, 2),
        number("MONTO-BONO-LEC", &Session::montoBonoLec, 13, 2),
        number("MONTO-OTROS-LEC", &Session::montoOtrosLec, 13, 2),
        number("MONTO-DIVISA-LEC", &Session::montoDivisaLec, 13, 2),
        number("MONTO-DIVISA2-LEC", &Session::montoDivisa2Lec, 13, 2),
        number("MONTO-IGTF-LEC", &Session::montoIgtfLec, 13, 2),
        number("MONTO-VUELTO-LEC", &Session::montoVueltoLec, 13, 2),
        text("ORIGEN-CANCELACION", &Session::origenCancelacion),
        text("ORIGEN-OPCIONES", &Session::origenOpciones),
        count("AMBIENTE-TRABAJO", &Session::ambienteTrabajo),
        count("SILLAS", &Session::sillas),
        text("SALIR-ESCOGER-SILLA", &Session::salirEscogerSilla),
        text("SALIR-DEL-PEDIDO", &Session::salirDelPedido),
        text("PEDIDO-ELIMINADO", &Session::pedidoEliminado),
        text("MESONERO-CAMBIADO", &Session::mesoneroCambiado),
        text("DESCUENTO-APLICADO", &Session::descuentoAplicado),
        // Order-line dialogs and the options menu.
        text("TIPO-CONSULTA", &Session::tipoConsulta),
        text("AMBIENTE-SELECCIONADO", &Session::ambienteSeleccionado),
        count("RENGLON-REPETIR", &Session::renglonRepetir),
        number("CANTIDAD", &Session::cantidad, 13, 2),
        number("DESCUENTO", &Session::descuento, 5, 2),
        number("RECARGO", &Session::recargo, 5, 2),
        text("ACTUALIZACION-CLIENTE", &Session::actualizacionCliente),
        text("RESPUESTA-FISCAL", &Session::respuestaFiscal),
        number("CANTIDAD-DEFECTO", &Session::cantidadDefecto, 8, 3),
        text("QUITAR-PORCENTAJE", &Session::quitarPorcentaje),
        text("VIENE-CON-ENTER", &Session::vieneConEnter),
        text("AGREGAR-PRODUCTO", &Session::agregarProducto),
        text("PRODUCTO-COMENTARIO", &Session::productoComentario),
        text("PRODUCTO-CON-ENTER", &Session::productoConEnter),
        number("IVA-DECRETO-2602", &Session::ivaDecreto2602, 4, 2),
        text("FORMA-PAGO-2602", &Session::formaPago2602),
        text("ACTIVA-2602", &Session::activa2602),
        count("NRO-PRECIO-DEFECTO", &Session::nroPrecioDefecto),
        text("CODIGO-DEFECTO", &Session::codigoDefecto),
        text("IMPRESORA-PARA-CORTESXZ", &Session::impresoraParaCortesXZ),
        text("CAJA-GLOBAL-EXTERNAL", &Session::cajaGlobalExternal),
        text("ARREGLO-PAGO", &Session::arregloPago),
        text("NOMBREPAGADOR", &Session::nombrePagador),
        text("DATOS-CLIENTE-LEC", &Session::datosClienteLec),
        text("TIPO-CIERRE", &Session::tipoCierre),
        text("ORIGENREPORTEVDOCUMENTOS", &Session::origenReporteVDocumentos),
        text("ORIGENREPORTEVPRODUCTOS", &Session::origenReporteVProductos),
        text("ORIGENREPORTEMOVIMIENTOS", &Session::origenReporteMovimientos),
        // Payment and customers.
        text("DOCUMENTO-FISCAL", &Session::documentoFiscal),
        // Cash close.
        text("EXISTE-REGISTRO", &Session::existeRegistro),
    };
    return table;
}

bool isNumeric(const Field& f) { return f.kind == FieldKind::Unsigned || f.kind == FieldKind::Signed; }

} // namespace

std::optional<SessionItem> SessionItem::find(std::string_view name) {
    std::string wanted(name);
    for (char& c : wanted) c = char(std::toupper(static_cast<unsigned char>(c)));
    const size_t point = wanted.find('.');
    const std::string item = wanted.substr(0, point);
    for (const Binding& b : bindings()) {
        if (item != b.name) continue;
        if (point == std::string::npos) return SessionItem(b, nullptr, item);
        if (!b.record) return std::nullopt;
        const Field* f = b.layout->field(wanted.substr(point + 1));
        if (!f) return std::nullopt;
        return SessionItem(b, f, wanted);
    }
    return std::nullopt;
}

std::vector<std::string> SessionItem::names() {
    std::vector<std::string> out;
    for (const Binding& b : bindings()) out.push_back(b.name);
    return out;
}

bool SessionItem::numeric() const { return field_ ? isNumeric(*field_) : binding_->numeric; }

bool SessionItem::secret() const {
    if (field_) return field_->accessKey;
    if (!binding_->layout) return false;
    for (const Field* f : binding_->layout->fields)
        if (f && f->accessKey) return true;
    return false;
}

std::string SessionItem::get(const Session& s) const {
    if (!field_) return binding_->get(s);
    const Record& rec = s.*binding_->record;
    return isNumeric(*field_) ? rec.num(*field_).toString() : std::string(rec.text(*field_));
}

std::optional<std::string> SessionItem::set(Session& s, std::string_view value) const {
    if (!field_) return binding_->set(s, value);
    // A field takes what the data tool's loader takes, with its checks.
    Record& rec = s.*binding_->record;
    Record changed = rec;
    const nlohmann::json row = {{field_->name, cp1252ToUtf8(std::string(value))}};
    if (auto refused = recordFromJson(row, changed)) return refused;
    rec = changed;
    return std::nullopt;
}

std::string SessionItem::shown(std::string_view value) const {
    if (field_) return field_->accessKey ? std::string(4, '*') : std::string(value);
    return binding_->layout ? withAccessKeysMasked(*binding_->layout, value) : std::string(value);
}

} // namespace ludramek
