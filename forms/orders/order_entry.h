// The working items of the order screen that line entry and the order
// listing share (one OrderEntry in the screen's OrderScreenState), and the
// screen's procedures they call back.
#pragma once
#include "data/layouts/grupos.h"
#include "data/layouts/productos.h"
#include "data/decimal.h"
#include "data/record.h"
#include "app/shared_member.h"
#include <functional>

namespace ludramek {

// Procedures of the order screen that line entry and the buttons perform;
// the screen fills them when it opens. An empty one does nothing.
struct OrderHooks {
    std::function<void()> poleDisplay;   // IMPRIMERENGLONVISOR: the line just added, when the station has a display
    std::function<bool()> readScale;     // LEERBALANZA: the weight as the next line's quantity; false = no weight
    std::function<void()> groupLines;    // AGRUPARRENGLONES
};

struct OrderEntry {
    // The PRODUCTOS record area: a caller puts the code to add into CODIGO;
    // afterwards it holds the record read last (with the price and name
    // changes made in memory). The GRUPOS area holds that product's group.
    Record productos{layout::PRODUCTOS::def};
    Record grupos{layout::GRUPOS::def};

    int contadorRenglones = 0;            // CONTADOR-RENGLONES: lines listed last (3 digits)
    int ultimoRenglon = 0;                // ULTIMO-RENGLON: number of the last line listed
    int renglonRepetible = 0;             // RENGLON-REPETIBLE: last listed line of group class 0
    bool productoLeido = true;            // PRODUCTO-LEIDO: false when the last keyed read found nothing
    Decimal tasaIvaProducto{0, 2};        // TASA-IVA-PRODUCTO
    int nroPrecioGuardado = 1;            // NRO-PRECIO-GUARDADO
    long long horaPrincipalCombo = 0;     // HORA-PRINCIPAL-COMBO (HHMMSSCC)

    // The next line: its quantity (the quantity dialog's, a barcode's weight,
    // the scale's, a repeated line's) and whether it goes without service
    // charge. Back to 1.000 and without the mark once a product was added.
    Shared<Decimal> quantity{1000, 3};
    Shared<bool> withoutService = false;
    // NRO-PRECIO-DEFECTO: the price level of the next lines (1 to 3); a
    // product that asks for its level changes it for its own line only.
    Shared<int> priceLevel = 1;
    // VIENE-CON-ENTER: the code to add was typed and entered in the product
    // box (a product not found then opens the look-up, without a message).
    Shared<bool> cameWithEnter = false;
    // PRODUCTO-EXISTE: the last product line entry read was found.
    bool productFound = true;

    OrderHooks hooks;

    // Sets the code to add (padded to the 20 characters of the key).
    void setProductCode(std::string_view code) { productos.setText(layout::PRODUCTOS::CODIGO, code); }
};

} // namespace ludramek
