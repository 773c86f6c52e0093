#include "forms/queries/reprint.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/usuarios.h"
#include "data/record_read.h"
#include "data/text1252.h"
#include "forms/common/authorization.h"
#include "forms/common/printer_lookup.h"
#include "forms/common/read_problem.h"
#include "forms/queries/document_files.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace U = layout::USUARIOS;

std::optional<std::string> fiscalReprintForm(std::string_view model20) {
    static const std::pair<const char*, const char*> kForms[] = {
        {"BIXOLON 270", "frmImprimirBixolon"}, {"BIXOLON 350", "frmImprimirBixolon"},
        {"DT 230", "frmImprimirDT230"},        {"PP9", "frmImprimirPP9"},
        {"BMC", "frmImprimirBmc"},             {"EPSON", "frmImprimirEpson"},
        {"BEMATECH", "frmImprimirBematech"},   {"THHKA", "frmImprimirBixolon"},
        {"TFHKA", "frmImprimirBixolon"},
    };
    for (const auto& [model, form] : kForms)
        if (model20 == padRight(model, 20)) return std::string(form);
    return std::nullopt;
}

void reprintDocument(Runtime& rt, const DocumentFiles& files, const std::string& document, const Record* cajas) {
    Session& s = rt.session();
    s.tipoConsulta = "REIMPRIMIR DOCUMENTO";
    if (!rightOrAuthorization(rt, U::REIMPRIMIR_DOCUMENTO, "REIMPRIMIR DOCUMENTO")) return;
    s.referencia07 = document;
    s.tipoFactura = "1";
    revisaDondeImprimeCajaListada(rt, cajas);
    const std::string model(s.impresoras.text(layout::IMPRESORAS::MODELO));
    if ((model == padRight("BIXOLON 270", 20) || model == padRight("BIXOLON 350", 20)) &&
        s.reg07Par.sw(C::REVISA_ESTADO_FISCAL) == 1) {
        rt.openForm("frmStatusFiscal");
        if (s.respuestaFiscal == "0") {
            rt.message("Documento no puede ser impreso, impresora fiscal no está lista!");
            return;
        }
    }
    if (!rightOrAuthorization(rt, U::IMPRIMIR_DOCUMENTO, "IMPRIMIR DOCUMENTO")) return;
    const std::optional<std::string> fiscal = fiscalReprintForm(model);
    if (!fiscal) {
        // The designer export reads the open period's files only: a document
        // of the history prints through the history's document form.
        if (files.history) rt.openForm("FRMIMPRIMIRDOCUMENTOH");
        else if (s.reg07Par.sw(C::IMPRESION_DISENADOR) == 1) rt.openForm("frmImprimirDisenador");
        else rt.openForm("FRMIMPRIMIRDOCUMENTO");
        return;
    }
    Record header(files.header);
    header.setText(layout::FACTURAS_T::DOCUMENTO, document);
    const ReadResult read = readRecord(rt.store(), header);
    if (readFailed(rt, read)) return;
    if (!read.found()) {
        rt.message("Documento no existe!");
        return;
    }
    if (header.text(layout::FACTURAS_T::ESTADO) == "A") {
        rt.message("Documento está anulado!");
        return;
    }
    s.tipoFiscal = "1";
    rt.openForm(*fiscal);
}

} // namespace ludramek
