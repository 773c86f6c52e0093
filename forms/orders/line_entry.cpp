/*
 * Adds the chosen product to the table's open order as one line, or as a main line followed by its
 * combo components. Each pass of addOne reads the product, refuses it or reworks its prices in
 * memory, builds the line from them and writes everything in one unit of work. The product record
 * in the screen state is the shared working area: a step changes it and later steps read the
 * change, so their order matters. An associated product sends the loop round again with its code
 * placed in that record.
 */
#include "forms/orders/line_entry.h"
#include "app/calls/common.h"
#include "app/calls/lines.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/tasasiva.h"
#include "data/layouts/usuarios.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"
#include "forms/common/authorization.h"
#include "forms/orders/decree2602.h"
#include "sales/line_pricing.h"
#include "forms/orders/order_display.h"
#include "forms/orders/order_state.h"
#include <array>
#include <set>
#include <string>
#include <vector>

namespace ludramek {

namespace P = layout::PRODUCTOS;
namespace G = layout::GRUPOS;
namespace R = layout::PEDIDOS_R;
namespace T = layout::PEDIDOS_T;
namespace E = layout::EMPRESAS;
namespace C = layout::CAJAS;
namespace M = layout::MESAS;
namespace U = layout::USUARIOS;
namespace I = layout::TASASIVA;

namespace {

// One unit at the three decimals of a quantity: 1000 thousandths, 1.000.
const Decimal kOne{1000, 3};

bool isBlank(std::string_view s) { return trimRight(s).empty(); }

// The level's four prices: local base, local with VAT, foreign base, foreign with VAT.
struct LevelFields {
    const Field *base, *withVat, *foreign, *foreignWithVat;
};
// Indexed by price level less one, so level 2 is kLevels[1]; linePrices brings the level into 1 to
// 3 before it indexes.
const std::array<LevelFields, 3> kLevels{{
    {&P::PRECIO1, &P::PRECIO1_IVA, &P::PRECIO1_DIVISA, &P::PRECIO1_DIVISA_IVA},
    {&P::PRECIO2, &P::PRECIO2_IVA, &P::PRECIO2_DIVISA, &P::PRECIO2_DIVISA_IVA},
    {&P::PRECIO3, &P::PRECIO3_IVA, &P::PRECIO3_DIVISA, &P::PRECIO3_DIVISA_IVA},
}};
// The six prices the table's discount and surcharge change, in their order.
const std::array<const Field*, 6> kTableAdjusted{&P::PRECIO1, &P::PRECIO1_DIVISA, &P::PRECIO2,
                                                 &P::PRECIO1_IVA, &P::PRECIO1_DIVISA_IVA, &P::PRECIO2_IVA};
const std::array<const Field*, 4> kRates{&I::TASA_1, &I::TASA_2, &I::TASA_3, &I::TASA_4};

// Everything one run of the steps reads and leaves.
class LineEntry {
public:
    // The references reach straight into the screen state, so what a step changes outlives this
    // object. Members are initialised in the order they are declared: e_ has to stay declared
    // before prod_, which is bound through it.
    LineEntry(Runtime& rt, Form& screen, OrderScreenState& st)
        : rt_(rt), screen_(screen), st_(st), s_(rt.session()), e_(st.entry), prod_(e_.productos) {}

    // Leave ends the run without resetting the quantity; Associated means prod_ already holds the
    // code of the next product to add; End closes the chain normally.
    enum class Next { Leave, Associated, End };
    Next addOne();

private:
    bool readProduct();
    bool refused();
    void readGroup(Record& group, const Record& product);
    bool openPrice();
    bool tableAdjustments();
    bool lineTextAndQuantity(Record& line);
    void timeProducts();
    bool linePrices(Record& line);
    bool stockShort() const;
    bool zeroPriceRefused(const Record& line) const;
    Decimal kindRate(const Record& product) const;
    Decimal decreeRate(const Decimal& rate, const Decimal& subtotalBefore) const;
    void kitchenFields(Record& line, const Record& product, const Record& group) const;
    std::vector<Record> comboComponents(long long mainTime, Decimal subtotalAfterMain,
                                        std::vector<std::string>& messages);
    bool writeLines(std::vector<Record>& lines, std::string& failure);
    long long timeKey() const;

    bool sw1(const Record& r, const Field& f) const { return r.sw(f) == 1; }
    const Record& emp() const { return s_.regEmpPar; }
    const Record& caja() const { return s_.reg07Par; }
    const Record& mesa() const { return st_.table.table; }
    const Record& usr() const { return s_.regUsrPar; }
    const Record& iva() const { return s_.regIvaPar; }

    Runtime& rt_;
    Form& screen_;
    OrderScreenState& st_;
    Session& s_;
    OrderEntry& e_;
    Record& prod_;
    ReadResult productRead_;   // the last read of prod_
};

// When the read fails the associated code is blanked, so one left by an earlier product cannot be
// followed. The result is kept for refused(), which has to tell a store fault from a missing
// product.
bool LineEntry::readProduct() {
    productRead_ = readRecord(rt_.store(), prod_);
    e_.productoLeido = e_.productFound = productRead_.found();
    if (!e_.productoLeido) prod_.setText(P::PRODUCTO_ASOCIADO, "");
    return e_.productoLeido;
}

// True stops the run before any price or line is touched. A missing or disabled product that came
// with Enter is refused without a message, unless the store itself failed.
bool LineEntry::refused() {
    const bool takeAway = mesa().sw(M::PARA_LLEVAR) == 1;
    if (!e_.productoLeido || prod_.sw(P::ESTADO) == 1) {
        // A store that could not be read (a lost server) is told also for a
        // code that came with Enter, and never as a missing product.
        if (productRead_.storeFault() || !e_.cameWithEnter)
            rt_.message(failureMessage(productRead_, "Producto no existe o está desactivado!"));
        return true;
    }
    if (sw1(prod_, P::SOLO_PARA_LLEVAR) && !takeAway) {
        rt_.message("Producto sólo es para mesas de llevar!");
        return true;
    }
    if (sw1(usr(), U::CAJERO) && sw1(emp(), E::CAJERO_SOLO_LLEVAR) && !takeAway) {
        rt_.message("Usuario cajero no puede cargar productos en mesas de no llevar!");
        return true;
    }
    // The dining area is the table's own.
    const std::string_view areas = prod_.text(P::AMBIENTE);
    const char area = mesa().text(M::AMBIENTE)[0];
    // The list restricts the product when it holds at least one digit. With areas "13" a table in
    // area 2 is refused and one in area 3 passes; a list of blanks lets the product go anywhere.
    bool restricted = false, allowed = false;
    for (char a : areas) {
        if (a >= '0' && a <= '9') restricted = true;
        if (a == area) allowed = true;
    }
    if (restricted && !allowed) {
        rt_.message("Producto no permitido en este ambiente!");
        return true;
    }
    return false;
}

// A group that cannot be read gets type "0", so the line's group mark comes from a set value and
// not from what the record held before.
void LineEntry::readGroup(Record& group, const Record& product) {
    auto file = rt_.store().connect(G::def);
    file->open(OpenMode::Input);
    group.setText(G::CODIGO, product.text(P::GRUPO));
    file->read(group);
    if (!file->ok()) group.setText(G::TIPO, "0");
    file->close();
}

Decimal LineEntry::kindRate(const Record& product) const {
    const int kind = product.sw(P::TIPO_IVA);
    if (kind < 1 || kind > 4) return Decimal(0, 2);
    return iva().num(*kRates[kind - 1]);
}

// Under decree 2602, for the order being taken, a rate that is not zero
// becomes the decree rate of the order's subtotal before the line.
Decimal LineEntry::decreeRate(const Decimal& rate, const Decimal& subtotalBefore) const {
    // decreeRateFor picks a field of the rate record, and the percentage itself is read from that
    // record. A zero rate stays zero whatever the subtotal.
    if (!sw1(emp(), E::DECRETO_2602) || !st_.decreeActive || rate.isZero()) return rate;
    return iva().num(decreeRateFor(s_, subtotalBefore));
}

bool LineEntry::openPrice() {
    const int kind = prod_.sw(P::TIPO_IVA);
    if (kind >= 1 && kind <= 3) e_.tasaIvaProducto = iva().num(*kRates[kind - 1]);
    if (kind == 4) e_.tasaIvaProducto = Decimal(0, 2);
    e_.tasaIvaProducto = decreeRate(e_.tasaIvaProducto, st_.header.num(T::SUBTOTAL));
    Decimal typed(0, 2);
    st_.asked.price = typed;   // also when the price is then not asked for
    // The dialog opens only for a user who has the right or gets authorization. The sign is
    // dropped and decimals past the second are cut, not rounded: -12.349 becomes 12.34.
    if (rightOrAuthorization(rt_, U::MODIFICAR_PRECIOS, "MODIFICAR PRECIOS"))
        if (const auto a = rt_.call<PriceCall>({.price = st_.asked.price})) typed = a->price.get().abs().truncated(2);
    // A refused right, a cancelled dialog and a typed zero all arrive here as 0.00; the run goes
    // on only if the product accepts a zero price.
    if (typed.isZero() && !sw1(prod_, P::ACEPTA_PRECIO_CERO)) return false;
    if (!fitsMoney(typed)) {
        rt_.message(kAmountTooLarge);
        return false;
    }
    // With currency 1 in use the line is priced from the level-1 price with
    // VAT (in currency 1), so the typed price is taken as that price: without
    // it the stored price with VAT would price the line and the typed one be lost.
    const bool typedWithVat = sw1(emp(), E::PRECIOS_CON_IVA) || sw1(emp(), E::USA_DIVISA_1);
    // The namespace must be written out, because inside the class the plain name finds the member
    // function and not the pricing one.
    const OpenPrice p = ludramek::openPrice(typed, e_.tasaIvaProducto, typedWithVat);
    prod_.setNum(P::PRECIO1, p.base);
    // Without a computed price with VAT, the stored one is left in place.
    if (p.withVat) prod_.setNum(P::PRECIO1_IVA, *p.withVat);
    return true;
}

bool LineEntry::tableAdjustments() {
    // A percentage of zero or less changes nothing and counts as success. An empty result from fn
    // stops the loop, and the caller then reports the amount as too large.
    const auto adjust = [&](const Decimal& pct, auto fn) {
        if (!(pct > Decimal())) return true;
        for (const Field* f : kTableAdjusted) {
            auto v = fn(prod_.num(*f), pct);
            if (!v) return false;
            prod_.setNum(*f, *v);
        }
        return true;
    };
    // The discount runs first and the surcharge then works on the discounted prices; if the
    // discount fails, the surcharge is not tried.
    if (!adjust(mesa().num(M::DESCUENTO), discounted) || !adjust(mesa().num(M::RECARGO), surcharged)) {
        rt_.message(kAmountTooLarge);
        return false;
    }
    // Runs after the percentages and overwrites all three levels, so neither the table's discount
    // nor its surcharge shows in a symbolic price.
    if (sw1(mesa(), M::PRECIO_SIMBOLICO)) {
        // An open-price product already had its rate set by openPrice, decree included; taking the
        // plain rate again here would undo that.
        if (!sw1(prod_, P::PRECIO_ABIERTO)) {
            const int kind = prod_.sw(P::TIPO_IVA);
            if (kind >= 1 && kind <= 4) e_.tasaIvaProducto = kindRate(prod_);
        }
        for (const LevelFields& level : kLevels) {
            prod_.setNum(*level.base, money(1));
            prod_.setNum(*level.foreign, money(1));
            prod_.setNum(*level.withVat, symbolicWithVat(e_.tasaIvaProducto));
            prod_.setNum(*level.foreignWithVat, symbolicWithVat(e_.tasaIvaProducto));
        }
    }
    return true;
}

// Works on codes 900 and 901 alone, padded to 20 to match the stored code. Both put the time into
// the product's name; 900 also keeps it in the session, and 901 turns the minutes since then into
// the quantity.
void LineEntry::timeProducts() {
    if (!sw1(prod_, P::HORA_ENTRADA_SALIDA)) return;
    const std::string code(prod_.text(P::CODIGO));
    const bool entry = code == padRight("900", 20), exit = code == padRight("901", 20);
    if (!entry && !exit) return;
    const DateTime now = rt_.clock().now();
    const int hhmmss = now.hour * 10000 + now.minute * 100 + now.second;
    char stamp[6];
    // Six characters hold "HH:MM" and its terminator.
    std::snprintf(stamp, sizeof stamp, "%02d:%02d", now.hour, now.minute);
    std::string name(prod_.text(P::NOMBRE));
    // Overwrites five characters from position 14, so the length of the name does not change. The
    // name must reach that position or replace throws; the stored name is padded to 50, which
    // covers it.
    name.replace(14, 5, stamp, 5);
    prod_.setText(P::NOMBRE, name);
    if (entry) {
        char t[7];
        // Six digits keep the leading zero: 9:05:07 is 90507 as a number and is stored as
        // "090507".
        std::snprintf(t, sizeof t, "%06d", hhmmss);
        s_.horaEntrada = t;
        return;
    }
    // atoi gives 0 for a blank text, so an exit with no entry kept is measured from 0.
    const int entered = std::atoi(std::string(s_.horaEntrada.trimmed()).c_str());
    e_.quantity = Decimal(minutesBetween(entered, hhmmss), 0).withScale(3);
}

bool LineEntry::lineTextAndQuantity(Record& line) {
    // The typed comment takes the place of the product's name in memory and so becomes the line's
    // description. A cancelled or blank answer keeps the name.
    if (prod_.text(P::NOMBRE) == padRight("COMENTARIO", 50)) {
        // Typed text goes into records, tickets and device files: no control characters.
        if (const auto a = rt_.call<CommentCall>()) {
            const std::string comment = blankControls(a->comment.view());
            if (!isBlank(comment)) prod_.setText(P::NOMBRE, comment);
        }
    }
    // Either switch is enough to ask. A false answer here, or from the scale below, ends the run
    // with nothing written.
    if ((sw1(prod_, P::PEDIR_CANTIDAD) || sw1(caja(), C::PIDE_CANTIDAD)) && !askQuantity(rt_, e_)) return false;
    if (sw1(prod_, P::PESADO) && sw1(caja(), C::BALANZA) && e_.hooks.readScale && !e_.hooks.readScale())
        return false;
    // Comes after the quantity dialog and the scale, because it may replace the quantity, and
    // before the description is copied, because it changes the name.
    timeProducts();

    line.setText(R::MESA, st_.table.code.view());
    line.setText(R::MESA_RENGLON, st_.table.code.view());
    // The counter wraps from 999 to 0, which keeps it within three digits.
    e_.contadorRenglones = (e_.contadorRenglones + 1) % 1000;
    line.setNum(R::RENGLON, e_.contadorRenglones);
    line.setText(R::PRODUCTO, prod_.text(P::CODIGO));
    // Once set, the mark stays on for the rest of the chain, so associated products are starred
    // too; seleccionarProducto clears it at the end. The star and space take two characters, so 48
    // of the name are kept to make 50.
    if (sw1(prod_, P::SIN_PORCENTAJE)) e_.withoutService = true;
    if (e_.withoutService)
        line.setText(R::DESCRIPCION, "* " + std::string(prod_.text(P::NOMBRE).substr(0, 48)));
    else
        line.setText(R::DESCRIPCION, prod_.text(P::NOMBRE));
    line.setText(R::DESCRIPCION_2, prod_.text(P::DESCRIPCION_2));
    line.setNum(R::CANTIDAD, e_.quantity.get().abs().fitted(5, 3));

    // The plain rate, zero when the cash box or the table does not apply VAT. The decree rate is
    // put in later by addOne, after the base price has been worked out with this one.
    Decimal rate = kindRate(prod_);
    if (caja().sw(C::APLICA_IVA) == 0 || mesa().sw(M::APLICA_IVA) == 0) rate = Decimal(0, 2);
    line.setNum(R::TASA_IVA, rate);

    // The level-1 base is worked back from the level-1 price with VAT, and replaces the stored
    // base before linePrices reads it.
    if (sw1(emp(), E::USA_DIVISA_1)) {
        auto base = baseFromCurrency1(prod_.num(P::PRECIO1_IVA), emp().num(E::FACTOR_DIVISA_1), rate);
        if (!base) {
            rt_.message(kAmountTooLarge);
            return false;
        }
        prod_.setNum(P::PRECIO1, *base);
    }
    // Saved before the dialog can change it, so that a level chosen for this line does not carry
    // over to the next; linePrices puts it back.
    e_.nroPrecioGuardado = e_.priceLevel;
    if (sw1(prod_, P::ESCOGER_PRECIO))
        if (const auto a = rt_.call<PriceLevelCall>({.level = e_.priceLevel})) e_.priceLevel = a->level;
    return true;
}

bool LineEntry::linePrices(Record& line) {
    const int chosen = e_.priceLevel;
    // A level outside 1 to 3 falls back to 1: level 5 prices the line from kLevels[0] and is
    // stored on it as 1.
    const int n = chosen >= 1 && chosen <= 3 ? chosen : 1;
    const LevelFields& level = kLevels[n - 1];
    // The foreign price is used when the company prices in foreign currency, this level has one
    // that is not zero, and the table is not symbolic; otherwise the local price stands.
    const bool foreign = sw1(emp(), E::PRECIOS_EN_DIVISA) && !prod_.num(*level.foreign).isZero() &&
                         !sw1(mesa(), M::PRECIO_SIMBOLICO);
    std::optional<Decimal> base = prod_.num(*level.base);
    Decimal withVat = prod_.num(*level.withVat);
    if (foreign) {
        base = convertedBase(prod_.num(*level.foreign), prod_.num(*level.foreignWithVat),
                             emp().num(E::FACTOR_DIVISA_1), line.num(R::TASA_IVA), sw1(emp(), E::PRECIOS_CON_IVA));
        withVat = prod_.num(*level.foreignWithVat);
    }
    line.setNum(R::NUMERO_PRECIO, n);
    // Restored before the check below, so the failing exit puts the level back as well.
    e_.priceLevel = e_.nroPrecioGuardado;
    if (!base) {
        rt_.message(kAmountTooLarge);
        return false;
    }
    line.setNum(R::PRECIO, *base);
    line.setNum(R::PRECIO_IVA, withVat);
    return true;
}

// The stock check of the company's product checks; the switches' senses are
// the record layouts' (each at 1 asks for the check).
bool LineEntry::stockShort() const {
    const bool checked = sw1(emp(), E::EXISTENCIA_EN_PRODUCTOS) && sw1(usr(), U::CONTROL_EXISTENCIA) &&
                         sw1(caja(), C::CONTROLA_EXISTENCIA) && !sw1(prod_, P::SIN_CONTROL_EXISTENCIA);
    // Stock equal to the quantity is enough: 5.000 asked with 5.000 in stock passes.
    return checked && e_.quantity > prod_.num(P::EXISTENCIA);
}

// Tests the price on the line, after any currency conversion, so it has to run after linePrices.
bool LineEntry::zeroPriceRefused(const Record& line) const {
    return sw1(emp(), E::EXISTENCIA_EN_PRODUCTOS) && sw1(usr(), U::CONTROL_EXISTENCIA) &&
           sw1(caja(), C::RECHAZA_PRECIO_CERO) && line.num(R::PRECIO).isZero();
}

void LineEntry::kitchenFields(Record& line, const Record& product, const Record& group) const {
    line.setNum(R::IMPRIME_COMANDA, product.sw(P::IMPRIME_COMANDA));
    // A table with its own first printer overrides the product's printers. In that case only
    // printers 1 and 2 are set, and 3 and 4 stay as the new record has them.
    if (mesa().num(M::IMPRESORA_COMANDA1).isZero()) {
        line.setNum(R::IMPRESORA_1, product.num(P::IMPRESORA1));
        line.setNum(R::IMPRESORA_2, product.num(P::IMPRESORA2));
        line.setNum(R::IMPRESORA_3, product.num(P::IMPRESORA3));
        line.setNum(R::IMPRESORA_4, product.num(P::IMPRESORA4));
    } else {
        line.setNum(R::IMPRESORA_1, mesa().num(M::IMPRESORA_COMANDA1));
        line.setNum(R::IMPRESORA_2, mesa().num(M::IMPRESORA_COMANDA2));
    }
    line.setNum(R::MARCA_GRUPO, group.sw(G::TIPO));
    // The four printed marks start at 0, so the line counts as not yet sent on each printer.
    for (const Field* f : {&R::COMANDA_1_IMPRESA, &R::COMANDA_2_IMPRESA, &R::COMANDA_3_IMPRESA, &R::COMANDA_4_IMPRESA})
        line.setNum(*f, 0);
}

// The clock's digits read as one number: 14:05:09.37 gives 14050937, and a leading zero drops out,
// so 09:05:00.00 gives 9050000.
long long LineEntry::timeKey() const {
    return std::stoll(rt_.clock().timeHHMMSSCC());
}

// Builds the component lines without writing them. Problems are collected in messages for the
// caller to show once the unit of work is over, so no dialog waits while it is open.
std::vector<Record> LineEntry::comboComponents(long long mainTime, Decimal subtotalAfterMain,
                                               std::vector<std::string>& messages) {
    std::vector<Record> lines;
    const Record combo = prod_;   // each component's read replaces the product area
    const int noQuantity = combo.sw(P::COMBO_SIN_CANTIDAD);
    auto file = rt_.store().connect(P::def);
    file->open(OpenMode::Input);
    for (int i = 1; i <= P::kComboComponents; ++i) {
        const std::string_view code = combo.text(P::COMBO_PRODUCTO[i - 1]);
        // The component list ends at its first blank code; later slots are not looked at.
        if (isBlank(code)) break;
        prod_.setText(P::CODIGO, code);
        file->read(prod_);
        e_.productoLeido = file->ok();
        Record group(G::def);
        readGroup(group, prod_);
        e_.grupos = group;
        if (!e_.productoLeido || prod_.sw(P::ESTADO) == 1) {
            messages.push_back("Producto del combo no existe!");
            // A component that cannot be read ends the list, while a disabled one is skipped and
            // the next is tried.
            if (!e_.productoLeido) break;
            continue;
        }
        e_.contadorRenglones = (e_.contadorRenglones + 1) % 1000;
        Record line(R::def);
        line.setText(R::MESA, st_.table.code.view());
        line.setText(R::MESA_RENGLON, st_.table.code.view());
        // The position is added to the main line's time, which keeps components after it and in
        // order: with main 14050937 the third gets 14050940. A skipped component leaves a gap.
        line.setNum(R::HORA_RENGLON, mainTime + i);
        line.setNum(R::RENGLON, e_.contadorRenglones);
        line.setText(R::PRODUCTO, code);
        line.setText(R::DESCRIPCION, prod_.text(P::NOMBRE));
        line.setText(R::DESCRIPCION_2, prod_.text(P::DESCRIPCION_2));
        line.setNum(R::CANTIDAD, componentQuantity(e_.quantity, combo.num(P::COMBO_CANTIDAD[i - 1])));
        Decimal rate = kindRate(prod_);
        if (caja().sw(C::APLICA_IVA) == 0 || mesa().sw(M::APLICA_IVA) == 0) rate = Decimal(0, 2);
        // No price or subtotal is set on a component line, so the subtotal after the main line
        // serves for all of them.
        line.setNum(R::TASA_IVA, decreeRate(rate, subtotalAfterMain));
        kitchenFields(line, prod_, group);
        line.setNum(R::CONTORNO, noQuantity);
        // Ties the component to its main line through that line's time.
        line.setNum(R::HORA_PRINCIPAL, e_.horaPrincipalCombo);
        lines.push_back(std::move(line));
    }
    file->close();
    prod_ = combo;   // the panel goes on with the product pressed
    return lines;
}

// Writes the lines and lists the order with its header written again, as
// one unit of work: the lines and the header land together or not at all.
// A time key another line of the table already has moves on to the next
// free hundredth. False, with `failure` saying why, when nothing landed.
bool LineEntry::writeLines(std::vector<Record>& lines, std::string& failure) {
    auto file = rt_.store().connect(R::def);
    file->open(OpenMode::InputOutput);
    auto [work, notBegun] = beginWork(rt_.store());
    if (!work) {
        failure = notBegun;
        return false;
    }
    bool ok = true;
    long long last = 0;
    for (Record& line : lines) {
        // Keys must rise within the batch. If the main line moves from 14050937 to 14050938, a
        // component that also asked for 14050938 starts at 14050939.
        long long key = std::max(line.num(R::HORA_RENGLON).toInt(), last + 1);
        // Only a duplicate key is worth another try; success or a different error leaves the loop
        // at once. After 1000 duplicates the last status stands and the write counts as failed.
        for (int tries = 0; tries < 1000; ++tries, ++key) {
            line.setNum(R::HORA_RENGLON, key);
            file->write(line);
            if (file->status() != fs_status::DUPLICATE_KEY) break;
        }
        last = key;
        if (!file->ok()) {
            ok = false;
            break;
        }
    }
    constexpr const char* kNotAdded = "Problemas al agregar en pedidos renglones!";
    // An empty text means success. The relisting runs before the commit, so a header that cannot
    // be written takes the lines back with it.
    failure = ok ? mostrarPedidoInUnit(rt_, screen_, st_) : failureMessage(*file, kNotAdded);
    if (failure.empty() && !work->commit()) failure = failureMessage(*work, kNotAdded);
    // Also reached when the commit itself failed, since that fills in the failure text.
    if (!failure.empty()) work->rollback();
    file->close();
    return failure.empty();
}

// The steps run from cheap refusals to the write, and each one that returns Leave does so before
// anything reaches the store.
LineEntry::Next LineEntry::addOne() {
    readProduct();
    if (refused()) return Next::Leave;
    readGroup(e_.grupos, prod_);
    if (sw1(prod_, P::PRECIO_ABIERTO) && !openPrice()) return Next::Leave;
    if (!tableAdjustments()) return Next::Leave;

    Record line(R::def);
    if (!lineTextAndQuantity(line)) return Next::Leave;
    if (!linePrices(line)) return Next::Leave;
    if (stockShort()) {
        rt_.message("Producto no tiene existencia suficiente!");
        return Next::Leave;
    }
    if (zeroPriceRefused(line)) {
        rt_.message("Producto con precio inválido!");
        return Next::Leave;
    }
    // Taken before writeLines, which writes the header again; the decree rate depends on the order
    // as it stood without this line.
    const Decimal before = st_.header.num(T::SUBTOTAL);
    line.setNum(R::TASA_IVA, decreeRate(line.num(R::TASA_IVA), before));
    kitchenFields(line, prod_, e_.grupos);
    const auto amount = lineAmount(line.num(R::CANTIDAD), line.num(R::PRECIO));
    if (!amount) {
        rt_.message(kAmountTooLarge);
        return Next::Leave;
    }
    line.setNum(R::SUBTOTAL, *amount);

    const std::string associated(prod_.trimmed(P::PRODUCTO_ASOCIADO));
    // A product that names itself as its associate is not followed.
    const bool hasAssociated = !associated.empty() && associated != prod_.trimmed(P::CODIGO);
    // The associated product has precedence: a combo is expanded only when no associated code is
    // set.
    const bool comboFollows = !isBlank(prod_.text(P::COMBO_PRODUCTO[0])) && associated.empty();
    // One clock reading serves the line's key, the link to its components and their times; a
    // second reading could differ and break the link.
    const long long now = timeKey();
    line.setNum(R::HORA_RENGLON, now);
    line.setNum(R::CONTORNO, 0);
    e_.horaPrincipalCombo = comboFollows ? now : 0;
    line.setNum(R::HORA_PRINCIPAL, e_.horaPrincipalCombo);

    std::vector<Record> lines{line};
    std::vector<std::string> comboMessages;
    if (comboFollows) {
        auto components = comboComponents(now, before + *amount, comboMessages);
        for (Record& c : components) lines.push_back(std::move(c));
    }
    std::string failure;
    const bool written = writeLines(lines, failure);
    if (!written) rt_.message(failure);
    // Combo messages are shown whether or not the lines were written, after the failure text if
    // there is one.
    for (const std::string& m : comboMessages) rt_.message(m);
    if (!written) return Next::Leave;
    if (e_.hooks.poleDisplay) e_.hooks.poleDisplay();
    if (hasAssociated) {
        // A weight such as 0.350 belongs to the weighed product, so the associated one starts at
        // 1.000. Any other quantity carries over: three of the first bring three of the second.
        if (sw1(prod_, P::PESADO)) e_.quantity = kOne;
        prod_.setText(P::CODIGO, associated);
        return Next::Associated;
    }
    return Next::End;
}

} // namespace

void seleccionarProducto(Runtime& rt, Form& screen, OrderScreenState& st) {
    LineEntry entry(rt, screen, st);
    std::set<std::string> chain;
    for (;;) {
        st.asked.addProduct = true;   // each product chosen, a dialog asked for or not
        const std::string code(st.entry.productos.text(P::CODIGO));
        // Codes are recorded before the product is added. With A leading to B and B back to A,
        // each is added once, and the third pass stops here and still resets the quantity.
        if (!chain.insert(code).second) break;   // the chain came back to a product it added
        const LineEntry::Next next = entry.addOne();
        // A refusal or failure skips the reset below, so the quantity and the service mark remain
        // in the entry.
        if (next == LineEntry::Next::Leave) return;
        if (next == LineEntry::Next::End) break;
    }
    st.entry.quantity = kOne;
    st.entry.withoutService = false;
}

// False comes back only when the dialog was answered with add off. A dialog closed without an
// answer keeps the quantity and lets the line go on. The service mark can be switched on here but
// not off.
bool askQuantity(Runtime& rt, OrderEntry& entry) {
    const auto a = rt.call<QuantityCall>({.quantity = entry.quantity, .withoutService = entry.withoutService});
    if (!a) return true;
    entry.quantity = a->quantity;
    if (a->withoutService) entry.withoutService = true;
    return a->add;
}

} // namespace ludramek
