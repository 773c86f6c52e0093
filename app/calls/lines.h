// The calls of the order-line dialogs (forms/lines): quantity, price,
// comment, repeat, reduce and delete a line, the total discount and the
// product look-up.
#pragma once
#include "app/call.h"
#include "app/calls/table_in_use.h"
#include "data/decimal.h"
#include <string_view>
#include <vector>

namespace ludramek {

// FRMCANTIDAD: the quantity of the next line.
struct QuantityCall {
    static constexpr std::string_view kForm = "FRMCANTIDAD";
    struct Request {
        Shared<Decimal> quantity{1000, 3};              // CANTIDAD-DEFECTO (in-out)
        Shared<bool> add = true;                        // AGREGAR-PRODUCTO (in-out): "SI", as the caller presets it
        Shared<bool> withoutService = false;            // QUITAR-PORCENTAJE (in-out): the order screen's mark
    };
    struct Answer {
        Shared<Decimal> quantity{1000, 3};              // the quantity typed, else the request's
        Shared<bool> add = true;                        // "NO" adds nothing
        Shared<bool> withoutService = false;            // "1": without service charge
    };
    static const CallKind& kind();
};

// FRMPRECIO: the price of an open-price product.
struct PriceCall {
    static constexpr std::string_view kForm = "FRMPRECIO";
    struct Request {
        Shared<Decimal> price{0, 2};                    // PRECIO-LECTURA (in-out): 0, as the caller presets it
    };
    struct Answer {
        Shared<Decimal> price{0, 2};                    // the price typed; the request's when left
    };
    static const CallKind& kind();
};

// FRMCOMENTARIO: a comment for the next line.
struct CommentCall {
    static constexpr std::string_view kForm = "FRMCOMENTARIO";
    struct Request {};
    struct Answer {
        Shared<Item<50>> comment;                       // PRODUCTO-COMENTARIO
    };
    static const CallKind& kind();
};

// FRMREPETIRRENGLON: the line to repeat.
struct RepeatLineCall {
    static constexpr std::string_view kForm = "FRMREPETIRRENGLON";
    struct Request {
        Shared<int> line = 0;                           // RENGLON-REPETIR (in-out): "000", as the caller presets it
    };
    struct Answer {
        Shared<int> line = 0;                           // the line typed (0: none)
    };
    static const CallKind& kind();
};

// FRMREDUCIRRENGLON: reduces the quantity of a line of the table's order.
struct ReduceLineCall {
    static constexpr std::string_view kForm = "FRMREDUCIRRENGLON";
    struct Request {
        Shared<Item<20>> table;                         // MESA-LECTURA
    };
    struct Answer {};
    static const CallKind& kind();
};

// FRMELIMINARRENGLON: deletes lines of the table's order.
struct DeleteLineCall {
    static constexpr std::string_view kForm = "FRMELIMINARRENGLON";
    struct Request {
        TableInUse table;                       // MESA-LECTURA, REG-08-PAR
        Shared<Item<2>> cashBox{"00"};                  // CAJA-LECTURA: the voided-line tickets' cash box
    };
    struct Answer {};
    static const CallKind& kind();
};

// FRMDESCUENTOTOTAL: a discount or surcharge on every line of the table's order.
struct TotalDiscountCall {
    static constexpr std::string_view kForm = "FRMDESCUENTOTOTAL";
    struct Request {
        Shared<Item<20>> table;                         // MESA-LECTURA
    };
    struct Answer {
        Shared<bool> applied = false;                   // DESCUENTO-APLICADO "SI"/"NO"
    };
    static const CallKind& kind();
};

// FRMCONSULTAPRODUCTOS: a product chosen from a list.
struct ProductLookupCall {
    static constexpr std::string_view kForm = "FRMCONSULTAPRODUCTOS";
    struct Request {
        Shared<bool> typed = false;                     // VIENE-CON-ENTER "1": the code came with Enter
        Shared<Item<30>> text;                          // PRODUCTO-CON-ENTER: the look-up's filter
    };
    struct Answer {
        Shared<Item<20>> code;                          // PRODUCTO-TRAIDO
    };
    static const CallKind& kind();
};

std::vector<const CallKind*> linesCallKinds();

} // namespace ludramek
