// The codes session items carry, by what they mean. The items hold them as
// text: set one with `s.tipoFactura = tipo_factura::kInvoiceToKitchen` and
// test it with `s.tipoFactura == tipo_factura::kInvoiceToKitchen` (an item
// compares without its trailing blanks). Which forms write and read each item
// is in the table of app/session.h.
#pragma once
#include <string_view>

namespace ludramek {

// The answers of the yes/no items: AUTORIZACION, AUTORIZACIONMESONERO,
// AGREGAR-PRODUCTO, DOCUMENTO-PAGADO, SALIR-ESCOGER-SILLA,
// MESONERO-CAMBIADO, DESCUENTO-APLICADO.
inline constexpr std::string_view kSi = "SI";
inline constexpr std::string_view kNo = "NO";

// The one-character switches: PEDIDO-ELIMINADO, QUITAR-PORCENTAJE,
// PRODUCTO-EXISTE, VIENE-CON-ENTER, ACTIVA-2602, RESPUESTA-FISCAL,
// DATOS-CLIENTE-LEC.
inline constexpr std::string_view kOn = "1";
inline constexpr std::string_view kOff = "0";

// TIPO-FACTURA: what the next document or kitchen printing form prints.
namespace tipo_factura {
// The document REFERENCIA-07 in the format of its own cash box.
inline constexpr std::string_view kDocument = "1";
// Kitchen tickets of the open order of MESA-LECTURA.
inline constexpr std::string_view kOrderToKitchen = "2";
// Kitchen tickets of the lines of the invoice REFERENCIA-07.
inline constexpr std::string_view kInvoiceToKitchen = "3";
// The document REFERENCIA-07 in the format of this station's
// CAJAS.CAJA-FORMATO-9.
inline constexpr std::string_view kDocumentFormat9 = "9";
} // namespace tipo_factura

// TIPO-FISCAL: what the fiscal printing form prints for REFERENCIA-07.
namespace tipo_fiscal {
inline constexpr std::string_view kInvoice = "1";
inline constexpr std::string_view kCreditNote = "2";
} // namespace tipo_fiscal

// FORMA-PAGO-2602: how the customer pays, for the decree's rates.
namespace forma_pago_2602 {
inline constexpr std::string_view kNone = "0";
inline constexpr std::string_view kElectronic = "1";
inline constexpr std::string_view kCash = "2";
} // namespace forma_pago_2602

// TIPO-CIERRE: the fiscal close the close screen runs.
namespace tipo_cierre {
inline constexpr std::string_view kX = "CORTE X";
inline constexpr std::string_view kZ = "CORTE Z";
} // namespace tipo_cierre

// TIPO-CONSULTA: what the document query does with the chosen document.
namespace tipo_consulta {
inline constexpr std::string_view kAnnul = "ANULAR DOCUMENTO";
inline constexpr std::string_view kReprint = "REIMPRIMIR DOCUMENTO";
} // namespace tipo_consulta

// ORIGEN-OPCIONES: the screen the options menu was opened from.
namespace origen_opciones {
inline constexpr std::string_view kTables = "DESDE MESAS";
inline constexpr std::string_view kOrder = "DESDE PEDIDOS";
} // namespace origen_opciones

// ORIGEN-CANCELACION: the screen the payment screen was opened from.
namespace origen_cancelacion {
inline constexpr std::string_view kChooseTable = "ESCOGER MESA";
inline constexpr std::string_view kOrder = "PEDIDO";
} // namespace origen_cancelacion

// ACTUALIZACION-CLIENTE: which record the customer dialog stamps with the
// customer (8 characters, blank-filled).
namespace actualizacion_cliente {
inline constexpr std::string_view kOrder = "PEDIDO  ";
inline constexpr std::string_view kInvoice = "FACTURA ";
inline constexpr std::string_view kHistoryInvoice = "HISTORIA";
} // namespace actualizacion_cliente

// ORIGENREPORTEVDOCUMENTOS, ORIGENREPORTEVPRODUCTOS:
// the sales report runs as a batch for the cash close (build the file and
// close) instead of showing its screen.
inline constexpr std::string_view kCierreDeCajaOrigin = "CIERRE DE CAJA";

} // namespace ludramek
