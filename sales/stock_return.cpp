/*
 * Gives stock back in two independent ways: returnLineToProduct() adds one line's quantity to its
 * product, and returnMovements() walks a document's recipe movements and adds each quantity to its
 * inventory item. Both report failures by exception and missing records through the notices.
 * Neither remembers earlier calls, so the caller must see that a document is undone once.
 */
#include "sales/stock_return.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/inventarios.h"
#include "data/layouts/operaciones.h"
#include "data/layouts/productos.h"
#include "data/record_read.h"
#include "data/store.h"
#include "sales/stock_arithmetic.h"
#include "sales/stock_movements.h"

namespace ludramek {

namespace FR = layout::FACTURAS_R;
namespace IN = layout::INVENTARIOS;
namespace OP = layout::OPERACIONES;
namespace P = layout::PRODUCTOS;

void returnLineToProduct(RecordFile& products, const Record& line, MissingProduct missing, StockNotices& notices) {
    Record product(P::def);
    product.setText(P::CODIGO, line.text(FR::PRODUCTO));
    products.read(product);
    if (!checked(products, "Problemas al leer productos!", true)) {
        if (missing == MissingProduct::Told) notices.emplace_back("Producto no Existe!");
        return;
    }
    if (product.sw(P::SIN_CONTROL_EXISTENCIA) == 1) return;
    // Returning is selling a negative quantity, with the same cut: 9.74 with 0.255 back is 9.995,
    // stored as 9.99.
    product.setNum(P::EXISTENCIA, productStockAfter(product.num(P::EXISTENCIA), -line.num(FR::CANTIDAD)));
    products.rewrite(product);
    checked(products, "Problemas al actualizar existencias de inventario de productos!");
}

void returnMovements(Store& store, const std::string& document, StockNotices& notices) {
    auto open = [&](const FileDef& def) {
        auto f = store.connect(def);
        f->open(OpenMode::InputOutput);
        checked(*f, "Problemas al abrir " + def.name + "!");
        return f;
    };
    auto movements = open(OP::def);
    auto items = open(IN::def);
    // The document's movements, held without one of the next document.
    const auto [first, last] = keysOfCode(OP::def, 0, OP::DOCUMENTO, document);
    movements->startWithin(first, last, 0);
    // No movement for the document is a normal end, not a failure.
    if (movements->invalidKey()) return;
    checked(*movements, "Problemas al leer operaciones de inventario!");
    for (Record mov(OP::def);;) {
        movements->readNext(mov);
        if (movements->atEnd()) return;
        checked(*movements, "Problemas al leer operaciones de inventario!");
        // Marked before the item is read, so the mark stands even when the item turns out to be
        // missing.
        mov.setText(OP::ESTADO, "A");
        movements->rewrite(mov);
        checked(*movements, "Problemas al anular operaciones de inventario!");
        Record item(IN::def);
        item.setText(IN::CODIGO, mov.text(OP::INSUMO));
        items->read(item);
        if (!checked(*items, "Problemas al leer inventarios!", true)) {
            notices.emplace_back("Inventario no Existe!");
            continue;
        }
        // Adds the quantity recorded at the sale, so a recipe changed since then has no effect.
        item.setNum(IN::EXISTENCIA, item.num(IN::EXISTENCIA) + mov.num(OP::CANTIDAD));
        items->rewrite(item);
        checked(*items, "Problemas al actualizar existencias de inventario!");
    }
}

} // namespace ludramek
