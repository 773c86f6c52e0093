// One invoice for the fiscal driver's tests: cash box 01, number 00000042,
// two lines (2 PIZZA at 10.00, rate 1; 1 AGUA MINERAL at 2.50, exempt), a
// 10% service charge of 2.25, paid 20.00 in cash (code 01) and 7.95 in
// foreign currency (code 20), customer JUAN PEREZ. The credit note is the
// same document printed as TIPO-FISCAL "2".
#pragma once
#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/tasasiva.h"
#include "data/layouts/usuarios.h"
#include "printing/fiscal/fiscal_fields.h"
#include "printing/templates/template_set.h"

#include <string>
#include <utility>
#include <vector>

namespace ludramek::printing::fiscal::testing {

// Dereferences the parse result unchecked, so pass only text that parses.
inline Decimal dec(const char* text) { return *Decimal::parse(text); }

// Builds one invoice line and works out its amounts from quantity, price and rate, so a caller
// cannot give a subtotal that disagrees with them.
inline Record sampleLine(int renglon, const char* product, const char* description, const char* qty,
                         const char* price, const char* rate, const char* description2) {
    namespace R = layout::FACTURAS_R;
    Record line(R::def);
    line.setText(R::DOCUMENTO, "0100000042");
    line.setNum(R::RENGLON, renglon);
    line.setText(R::PRODUCTO, product);
    line.setText(R::DESCRIPCION, description);
    line.setNum(R::CANTIDAD, dec(qty));
    line.setNum(R::PRECIO, dec(price));
    // Cut, not rounded, to two decimals: 2.000 x 10.00 gives 20.00.
    const Decimal subtotal = (dec(qty) * dec(price)).truncated(2);
    line.setNum(R::SUBTOTAL, subtotal);
    line.setNum(R::TASA_IVA, dec(rate));
    // The unit price with its tax, rounded to two decimals: 10.00 at 16.00 gives 10.00 + 1.60 =
    // 11.60, and a rate of 0.00 leaves 2.50 as it is.
    line.setNum(R::PRECIO_IVA, (dec(price) + dec(price) * dec(rate) * Decimal(1, 2)).rounded(2));
    line.setText(R::DESCRIPCION_2, description2);
    return line;
}

// The header amounts are written by hand, not summed from the lines, so a change to a line must be
// carried into them. `creditNote` changes only the flag; the records are filled the same way.
inline FiscalDocument sampleDocument(bool creditNote = false) {
    namespace T = layout::FACTURAS_T;
    namespace C = layout::CAJAS;
    namespace E = layout::EMPRESAS;
    FiscalDocument d;
    // The same number is repeated in the header and in sampleLine; the three must agree.
    d.referencia = "0100000042";
    d.creditNote = creditNote;
    d.header = Record(T::def);
    Record& h = d.header;
    h.setText(T::ESTADO, "C");
    h.setText(T::DOCUMENTO, "0100000042");
    h.setNum(T::FECHA, 20240305);
    h.setText(T::MESA, "S01");
    h.setNum(T::MESONERO, 2);
    h.setText(T::RIF_CLIENTE, "V123456789");
    // The amounts tie together: 20.00 + 2.50 = 22.50, 10% of that is 2.25, 16% of the taxed 20.00
    // is 3.20, and 22.50 + 2.25 + 3.20 = 27.95.
    h.setNum(T::SUBTOTAL, dec("22.50"));
    h.setNum(T::MONTO_PORCENTAJE, dec("2.25"));
    h.setNum(T::MONTO_IVA, dec("3.20"));
    h.setNum(T::MONTO_EXENTO, dec("2.50"));
    h.setNum(T::TOTAL, dec("27.95"));
    h.setNum(T::PORCENTAJE_SERVICIO, 10);
    // Index 0 of the PAGO arrays describes the first payment and index 1 the second; 20.00 + 7.95
    // makes the 27.95 of TOTAL and TOTAL_PAGOS.
    h.setNum(T::PAGO.TIPO[0], 1);
    h.setNum(T::PAGO.FORMA[0], 1);
    h.setNum(T::PAGO.MONTO[0], dec("20.00"));
    h.setText(T::PAGO.CODIGO_FISCAL[0], "01");
    h.setNum(T::PAGO.TIPO[1], 7);
    h.setNum(T::PAGO.FORMA[1], 20);
    h.setNum(T::PAGO.MONTO[1], dec("7.95"));
    h.setText(T::PAGO.CODIGO_FISCAL[1], "20");
    h.setNum(T::TOTAL_PAGOS, dec("27.95"));
    h.setNum(T::HORA, 13052707);
    h.setNum(T::FACTOR_CAMBIO_1, dec("36.50"));
    h.setNum(T::FACTOR_CAMBIO_2, dec("0.92"));
    d.lines = {sampleLine(1, "P01", "PIZZA", "2.000", "10.00", "16.00", "SIN CEBOLLA"),
               sampleLine(2, "B07", "AGUA MINERAL", "1.000", "2.50", "0.00", "GRANDE")};
    d.cashBox = Record(C::def);
    d.cashBox.setNum(C::CAJA, 1);
    d.cashBox.setNum(C::IMPRIME_DOCUMENTOS, 1);
    d.cashBox.setNum(C::IMPRESORA, 1);
    d.cashBox.setNum(C::LINEAS_ENCABEZADO, 3);
    d.cashBox.setNum(C::LINEAS_RENGLONES, 1);
    d.cashBox.setNum(C::LINEAS_PIE, 5);
    d.cashBox.setNum(C::COPIAS, 1);
    d.cashBox.setNum(C::CANTIDAD_CON_DECIMALES, 1);
    d.cashBox.setText(C::OPCION_FISCAL_295, "05");
    // The station starts from the cash box's record, so this comes after that record is filled;
    // OPCION_163 is then set through the station.
    d.station = d.cashBox;
    d.station.setNum(C::OPCION_163, 1);
    d.company = Record(E::def);
    d.company.setText(E::CODIGO, "1");
    d.company.setText(E::NOMBRE, "RESTAURANTE LA PRUEBA, C.A.");
    d.company.setText(E::RIF, "J-12345678-9");
    d.company.setText(E::DIRECCION, "AV. PRINCIPAL DE LAS MERCEDES, CARACAS");
    d.company.setNum(E::USA_VALOR_REFERENCIAL, 1);
    d.company.setNum(E::VALOR_REFERENCIAL, dec("36.50"));
    d.user = Record(layout::USUARIOS::def);
    d.user.setText(layout::USUARIOS::NOMBRE, "ANA");
    d.rates = Record(layout::TASASIVA::def);
    // TASA_1 is the 16.00 of the PIZZA line; neither line uses the other two.
    d.rates.setNum(layout::TASASIVA::TASA_1, dec("16.00"));
    d.rates.setNum(layout::TASASIVA::TASA_2, dec("8.00"));
    d.rates.setNum(layout::TASASIVA::TASA_3, dec("31.00"));
    // No model is set here: a test that picks a form by model has to fill MODELO itself.
    d.printer = Record(layout::IMPRESORAS::def);
    d.printer.setText(layout::IMPRESORAS::NOMBRE, "FISCAL CAJA 1");
    d.tableName = "SALON 1";
    d.waiterName = "JOSE";
    Record customer(layout::CLIENTES::def);
    customer.setText(layout::CLIENTES::RIF, "V123456789");
    customer.setText(layout::CLIENTES::NOMBRE, "JUAN PEREZ");
    // These two texts go in by bare number, not by a CLIENTES name, so the compiler does not catch
    // a change to that layout here.
    customer.put(63, "V12345678");
    customer.put(75, "CALLE 5, LOS PALOS GRANDES");
    d.customer = customer;
    return d;
}

// The template set of each family's golden files: a header with the
// customer and the document, the item command (or the pieces a template
// places), and a footer with the payment commands and the totals.
inline TemplateSet sampleTemplates(Family family) {
    // Brings each line to exactly 80 characters: blanks fill a short one and a longer one is cut.
    auto pad = [](std::vector<std::string> lines) {
        for (std::string& l : lines) l.resize(80, ' ');
        return lines;
    };
    TemplateSet t;
    t.header = pad({"@050A12 @051A30", "@011A11 @002A10 @035A08", "@006A10 @008A10", "HEADER LINE 4",
                    "HEADER LINE 5", "HEADER LINE 6"});
    // The header above is the common start; each case adds its item block and footer.
    switch (family) {
    case Family::Epson:
        t.itemBlock = pad({"@102A05@104A07@105A10@108A04@103A20"});
        t.footer = pad({"@033A15 @049A15", "@030A15", "@032A10", "@080A15@081A08 @082A08 @083A05", "FIN"});
        break;
    case Family::Bmc:
        t.itemBlock = pad({"@101A48"});
        t.footer = pad({"@033A15", "@082A15", "@108A15", "@076A20", "FIN"});
        break;
    case Family::Bematech:
        // Replaces the third header line after the padding above, so the header is padded again;
        // lines already at 80 do not change.
        t.header[2] = std::string("@084A02@085A02@086A02 @087A02@088A02@089A02");
        t.header = pad(t.header);
        t.itemBlock = pad({"@102A03;@103A12;@104A15;@105A14;@109A05;@108A18"});
        t.footer = pad({"@070A10 @033A13", "@031A18", "@049A18", "@030A15", "FIN"});
        break;
    // Any family without its own case gets these.
    default:
        t.itemBlock = pad({"@101A55"});
        t.footer = pad({"@090A15", "@091A15", "@092A15", "@075A03", "TOTAL @033A15"});
        break;
    }
    return t;
}

// The sample template set of `family` as the files of set `code` hold it,
// by their Windows names ("DATA\\ENCABEZAD01.TXT"): each line without its
// trailing blanks, ended by CR LF.
inline std::vector<std::pair<std::string, std::string>> sampleTemplateFiles(Family family, const std::string& code) {
    const TemplateSet t = sampleTemplates(family);
    const auto text = [](const std::vector<std::string>& lines) {
        std::string out;
        // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the line
        // becomes a bare CR LF.
        for (const std::string& l : lines) out += l.substr(0, l.find_last_not_of(' ') + 1) + "\r\n";
        return out;
    };
    // The code goes into the names as given: "1" makes ENCABEZAD1.TXT, not ENCABEZAD01.TXT.
    return {{"DATA\\ENCABEZAD" + code + ".TXT", text(t.header)},
            {"DATA\\RENGLONES" + code + ".TXT", text(t.itemBlock)},
            {"DATA\\PIEPAGINA" + code + ".TXT", text(t.footer)}};
}

} // namespace ludramek::printing::fiscal::testing
