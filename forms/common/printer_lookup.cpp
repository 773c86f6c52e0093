#include "forms/common/printer_lookup.h"

#include "app/runtime.h"
#include "app/session.h"
#include "app/session_codes.h"
#include "data/layouts/cajas.h"
#include "data/layouts/impresoras.h"
#include "forms/common/read_problem.h"
#include <string>

namespace ludramek {

namespace P = layout::IMPRESORAS;
namespace C = layout::CAJAS;

namespace {

// A printer code as the key holds it: three digits, blanks read as zeros.
std::string printerKey(std::string_view code) {
    std::string key(code.substr(0, 3));
    key.insert(0, 3 - key.size(), '0');
    for (char& ch : key)
        if (ch == ' ') ch = '0';
    return key;
}

// "0" + IMPRESORA-PARA-CORTESXZ: the close-report printers are 000 to 099.
std::string closePrinterKey(const Session& s) {
    return "0" + std::string(s.impresoraParaCortesXZ.view());
}

} // namespace

ReadResult revisaDondeImprime(Store& store, Session& session, std::string_view code3) {
    const std::string key = printerKey(code3);
    Record rec(P::def);
    rec.setText(P::IMPRESORA, key);

    // Input only: no hold is taken, and one held elsewhere is read all the same.
    const ReadResult read = readRecord(store, rec);
    if (!read.found()) {
        rec.clear();
        rec.setText(P::IMPRESORA, key);
        rec.setText(P::MODELO, kNoPrinterModel);
    }
    session.impresoras = rec;
    return read;
}

bool revisaDondeImprime(Runtime& rt, std::string_view code3) {
    const ReadResult read = revisaDondeImprime(rt.store(), rt.session(), code3);
    return !readFailed(rt, read.missingAsEmpty()) && read.found();
}

bool revisaDondeImprimeCaja(Runtime& rt) {
    return revisaDondeImprime(rt, rt.session().reg07Par.text(C::IMPRESORA));
}

bool revisaDondeImprimeCierre(Runtime& rt) {
    return revisaDondeImprime(rt, closePrinterKey(rt.session()));
}

bool revisaDondeImprimeCajaListada(Runtime& rt, const Record* cajas) {
    return revisaDondeImprime(rt, cajas ? cajas->text(C::IMPRESORA) : std::string_view("000"));
}

bool revisaDondeImprimeFacturaGenerada(Runtime& rt, std::string_view documentNumber) {
    Session& s = rt.session();
    Record caja(C::def);
    caja.setText(C::CAJA, documentNumber.substr(0, 2));

    const ReadResult read = readRecord(rt.store(), caja);
    if (readFailed(rt, read.missingAsEmpty())) {
        s.datosClienteLec = kOff;
        return false;
    }
    std::string printer = "000";
    if (read.found()) {
        printer = std::string(caja.text(C::IMPRESORA));
        s.datosClienteLec = std::to_string(caja.sw(C::PIDE_DATOS_CLIENTE));
    } else {
        rt.message("Caja no existe al buscar impresora para generar factura!", "Ludramek",
                   MsgIcon::Stop);
        s.datosClienteLec = kOff;
    }

    bool printerFound = revisaDondeImprime(rt, printer);
    if (!printerFound)
        rt.message("Impresora no existe al buscar impresora para generar factura!", "Ludramek",
                   MsgIcon::Stop);
    return printerFound;
}

} // namespace ludramek
