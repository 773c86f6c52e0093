/*
 * Takes the stock of invoice lines out of the product and inventory files. The constructor opens
 * just the files the switches call for, and a null file pointer later means that part is off. A
 * caller may run readAhead() first, then calls moveLine() for each line, which reads the product
 * and passes it on to the recipe and product stock steps. The movement sequence and largest lock
 * hours build up over the object's life, so one object serves one document.
 */
#include "sales/stock_movements.h"
#include "sales/station.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/inventarios.h"
#include "data/layouts/operaciones.h"
#include "data/layouts/productos.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"
#include "sales/stock_arithmetic.h"

namespace ludramek {

namespace FR = layout::FACTURAS_R;
namespace IN = layout::INVENTARIOS;
namespace OP = layout::OPERACIONES;
namespace PR = layout::PRODUCTOS;

namespace {
// A document has room for 999 movements (a 3-digit sequence).
constexpr int kMaxMovements = 999;
} // namespace

StockSwitches StockSwitches::of(const Station& s) {
    namespace E = layout::EMPRESAS;
    StockSwitches w;
    // All three conditions must agree. With the company at 1 and the cash box at 0 no recipe
    // moves, yet product stock below may still be on, as it depends on the company alone.
    w.recipes = s.company.sw(E::MANEJA_INVENTARIO) == 1 && s.cashBox.sw(layout::CAJAS::MUEVE_INVENTARIO) == 1 &&
                s.company.sw(E::SIN_MOVIMIENTO_INVENTARIO) != 1;
    w.productStock = s.company.sw(E::EXISTENCIA_EN_PRODUCTOS) == 1;
    return w;
}

// Gives true for success and false only for a missing record the caller allows; anything else
// throws. Without missingIsOk the return value can be ignored.
bool checked(const RecordFile& f, const std::string& message, bool missingIsOk) {
    if (f.ok()) return true;
    if (f.locked()) throw RecordsBusy();
    if (missingIsOk && f.status() == fs_status::NOT_FOUND) return false;
    throw InvoiceFailure(failureMessage(f, message));
}

StockMovements::StockMovements(Store& store, StockSwitches switches, bool wantLockHours)
    : switches_(switches), wantLockHours_(wantLockHours) {
    // Lock hours alone are reason enough to open the products, since they are read from the
    // product record.
    if (!switches_.recipes && !switches_.productStock && !wantLockHours_) return;
    productos_ = store.connect(PR::def);
    productos_->open(OpenMode::InputOutput);
    checked(*productos_, "Archivo de productos no disponible!");
    if (!switches_.recipes) return;
    inventarios_ = store.connect(IN::def);
    inventarios_->open(OpenMode::InputOutput);
    checked(*inventarios_, "Archivo de inventarios no disponible!");
    operaciones_ = store.connect(OP::def);
    operaciones_->open(OpenMode::InputOutput);
    checked(*operaciones_, "Archivo de operaciones de inventario no disponible!");
}

StockMovements::~StockMovements() {
    for (auto* f : {&productos_, &inventarios_, &operaciones_})
        if (*f) (*f)->close();
}

// Builds one keyed record per line, in line order, so a product sold on two lines is listed twice.
void StockMovements::readAhead(const std::vector<Record>& invoiceLines) {
    if (!productos_) return;
    std::vector<Record> products;
    for (const Record& line : invoiceLines) {
        Record& product = products.emplace_back(PR::def);
        product.setText(PR::CODIGO, line.text(FR::PRODUCTO));
    }
    productos_->prefetch(products);
}

bool StockMovements::readProduct(const Record& line, Record& product) {
    product.setText(PR::CODIGO, line.text(FR::PRODUCTO));
    productos_->read(product);
    return checked(*productos_, "Problemas al leer productos!", true);
}

void StockMovements::moveLine(const Record& line) {
    if (!productos_) return;
    Record product(PR::def);
    if (!readProduct(line, product)) return;   // a product no longer on file moves nothing
    // Taken before the stock steps and whatever their switches say, so lock hours work with both
    // kinds of stock turned off.
    if (wantLockHours_) lockHours_ = std::max(lockHours_, int(product.num(PR::HORAS_BLOQUEO).toInt()));
    if (switches_.recipes) moveRecipe(line, product);
    if (switches_.productStock) lowerProductStock(line, product);
}

void StockMovements::moveRecipe(const Record& line, const Record& product) {
    const Decimal sold = line.num(FR::CANTIDAD);
    for (size_t i = 0; i < PR::RECETA_INSUMO.size(); ++i) {
        const std::string_view item = product.text(PR::RECETA_INSUMO[i]);
        // The first blank item ends the recipe; entries after a gap are not looked at.
        if (trimRight(item).empty()) break;
        const Decimal perUnit = product.num(PR::RECETA_CANTIDAD[i]);
        // Tested before the item is looked up, so a negative quantity refuses the invoice even if
        // the item is not on file.
        if (perUnit.isNegative())
            throw InvoiceFailure("Producto " + std::string(trimRight(product.text(PR::CODIGO))) +
                                 " tiene cantidad negativa en su receta!");
        Record stock(IN::def);
        stock.setText(IN::CODIGO, item);
        // Read afresh for each entry, so an item listed twice in a recipe has its second quantity
        // taken from the already lowered stock.
        inventarios_->read(stock);
        if (!checked(*inventarios_, "Problemas al leer inventarios!", true)) continue;   // no such item: no movement
        // Counts across all lines moved by this object. Items not on file were skipped above and
        // use no number; the 1000th movement throws.
        if (++sequence_ > kMaxMovements)
            throw InvoiceFailure("Factura con más de 999 movimientos de inventario!");

        Record mov(OP::def);
        // The same cut quantity goes into the movement and off the stock, so adding the movement's
        // quantity back later undoes it: 2.500 sold at 0.150 each gives 0.375 in both.
        const Decimal used = recipeQuantityUsed(sold, perUnit);
        mov.setText(OP::ESTADO, " ");
        mov.setText(OP::DOCUMENTO, line.text(FR::DOCUMENTO));
        mov.setText(OP::DOCUMENTO_2, line.text(FR::DOCUMENTO));
        mov.setNum(OP::SECUENCIA, sequence_);
        mov.setNum(OP::SECUENCIA_2, sequence_);
        mov.setText(OP::INSUMO, stock.text(IN::CODIGO));
        mov.setText(OP::INSUMO_2, stock.text(IN::CODIGO));
        mov.setText(OP::FECHA, line.text(FR::FECHA));
        mov.setText(OP::FECHA_2, line.text(FR::FECHA));
        mov.setText(OP::DESCRIPCION, stock.text(IN::NOMBRE));
        mov.setNum(OP::CANTIDAD, used);
        mov.setText(OP::CAMPO_195, "0000000000");
        operaciones_->write(mov);
        checked(*operaciones_, "Problemas al agregar operaciones de inventario!");

        stock.setNum(IN::EXISTENCIA, stock.num(IN::EXISTENCIA) - used);
        inventarios_->rewrite(stock);
        checked(*inventarios_, "Problemas al actualicar existencias de inventario!");
    }
}

// Expects the record moveLine has just read and writes it back changed. Nothing stops at zero:
// stock 0.00 with 1.500 sold is stored as -1.50.
void StockMovements::lowerProductStock(const Record& line, Record& product) {
    if (product.sw(PR::SIN_CONTROL_EXISTENCIA) == 1) return;
    product.setNum(PR::EXISTENCIA, productStockAfter(product.num(PR::EXISTENCIA), line.num(FR::CANTIDAD)));
    productos_->rewrite(product);
    checked(*productos_, "Problemas al actualicar existencias de inventario de productos!");
}

} // namespace ludramek
