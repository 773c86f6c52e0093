// The sales-by-product report, REPORTES\VPRODUCTOS.TXT.
//
// Section 1 lists, for the products of a range in the chosen order (code,
// name, or group with group titles and group totals), what the documents of
// the chosen origin sold: the open box (FACTURAS-T/R), or history by closes
// or by dates and hours (HISTORICO-T/R); then the subtotal, the VAT (each
// line's cut to the cent) and the grand total. Section 2, for the open box
// when the report's cash box asks for it (CAJAS.OPCION-213), lists what is
// on the tables' open orders, without totals.
//
// The documents of the origin are read once and summed per product; the
// products are then walked in the report's order. A product whose quantity
// adds up to zero gets no line, its amounts still count.
#pragma once
#include <string>
#include <string_view>

namespace ludramek {

class Runtime;

inline constexpr const char* kProductSalesReportFile = "REPORTES\\VPRODUCTOS.TXT";

struct ProductSalesCriteria {
    enum Order { ByCode = 1, ByName = 2, ByGroup = 3 };
    enum Origin { OpenBox = 1, ByCloses = 2, ByDates = 3 };
    int order = ByGroup;
    int origin = OpenBox;
    std::string caja = "00";                 // "00" (or blanks): every cash box
    std::string desde, hasta;                // the range; a blank upper bound has no limit
    std::string fechaDesde, fechaHasta;      // YYYYMMDD
    std::string horaDesde = "00000000", horaHasta = "00000000";   // HHMM0000
    std::string fechaDesdeTexto, fechaHastaTexto;                 // as shown
    long cierreDesde = 0, cierreHasta = 0;

    // The close's and the options menu's run: box `cashBox`, by group, every
    // group, the open box.
    static ProductSalesCriteria batch(std::string_view cashBox);
};

// Writes the report; false when the file could not be written.
bool buildProductSalesReport(Runtime& rt, const ProductSalesCriteria& criteria);

namespace detail {
// The same report with the documents read again for every product, as a
// plain walk would: what the one-pass build must equal, byte for byte.
bool buildProductSalesReportProductByProduct(Runtime& rt, const ProductSalesCriteria& criteria);
} // namespace detail

} // namespace ludramek
