/*
 * Collects the order's lines first, then rewrites them and the header inside one unit of work.
 * out.problem steers the later steps: once a line fails, the header is skipped and the unit rolled
 * back, so prices and percentages change together or not at all. `applied` is set only after the
 * commit succeeds.
 */
#include "sales/total_discount.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"
#include <vector>

namespace ludramek {

namespace PR = layout::PEDIDOS_R;
namespace PT = layout::PEDIDOS_T;

namespace {

const Decimal kHundred = Decimal::integer(100);
constexpr const char* kLinesProblem = "No actualiza renglones con descuento!";

Decimal percentOf(const Decimal& price, const Decimal& pct) {
    return Decimal::divide(price * pct, kHundred, 4, false).value_or(Decimal(0, 4));
}

} // namespace

// A price of 12.35 with a discount of 7.5 gives an amount of 0.92625, cut to 0.9262; 11.4238 is
// then cut to 11.42. The same surcharge gives 13.2762, cut to 13.27. Discount is tested first, so
// it would win if both were positive; applyTotalDiscount refuses that pair beforehand.
Decimal discountedPrice(const Decimal& price, const Decimal& discount, const Decimal& surcharge) {
    if (discount > Decimal(0, 0)) return (price - percentOf(price, discount)).truncated(2);
    if (surcharge > Decimal(0, 0)) return (price + percentOf(price, surcharge)).truncated(2);
    return price;
}

DiscountResult applyTotalDiscount(Store& store, std::string_view table, const Decimal& discount,
                                  const Decimal& surcharge) {
    DiscountResult out;
    // With neither percentage above zero the lines stay untouched, but the header is still
    // written, so two zeros replace percentages stored earlier.
    const bool changesLines = discount > Decimal(0, 0) || surcharge > Decimal(0, 0);
    if (discount > Decimal(0, 0) && surcharge > Decimal(0, 0)) {
        out.problem = "No se puede aplicar descuento y recargo a la vez!";
        return out;
    }
    const std::string code = padRight(table, size_t(PR::MESA.length));
    Record from(PR::def);
    from.setText(PR::MESA, code);
    from.setText(PR::HORA_RENGLON, "00000000");
    std::vector<Record> lines;
    const ReadResult read = forEach(store, from, 0, StartCond::NotLess, [&](const Record& line) {
        // Set before the table is compared, so it also becomes true when the first record found
        // belongs to a later table.
        out.lineFound = true;
        if (line.text(PR::MESA) != code) return false;
        lines.push_back(line);
        return true;
    });
    // A missing file is no failure here: the list stays empty and the work goes on to the header.
    if (const ReadResult r = read.missingAsEmpty(); r.failed()) {
        out.lineFound = false;
        out.problem = failedReadMessage(r);
        return out;
    }

    auto [work, failure] = beginWork(store);
    if (!work) {
        out.problem = failure;
        return out;
    }
    auto file = store.connect(PR::def);
    file->open(OpenMode::InputOutput);
    if (changesLines)
        for (Record& line : lines) {
            const Decimal price = discountedPrice(line.num(PR::PRECIO), discount, surcharge);
            line.setNum(PR::PRECIO, price);
            // Uses the price already cut, so amount and shown price agree: 1.25 x 11.42 = 14.275
            // becomes 14.27.
            line.setNum(PR::SUBTOTAL, (line.num(PR::CANTIDAD) * price).truncated(2));
            file->rewrite(line);
            if (!file->ok()) {
                out.problem = failureMessage(*file, kLinesProblem);
                // Leaves only the loop; the file is still closed below before the rollback.
                break;
            }
        }
    file->close();

    if (out.problem.empty()) {
        auto headers = store.connect(PT::def);
        headers->open(OpenMode::InputOutput);
        Record header(PT::def);
        header.setText(PT::MESA, code);
        const ReadResult found = readRecord(*headers, header);
        // NotFound is let through because an order without a header gets one written below.
        if (found.failed() && found.outcome != ReadOutcome::NotFound) {
            out.problem = failedReadMessage(found);
        } else {
            header.setNum(PT::DESCUENTO, discount.abs());
            header.setNum(PT::RECARGO, surcharge.abs());
            // A header that was found still carries its other fields from the read, so the rewrite
            // changes just the two percentages.
            if (found.found()) headers->rewrite(header);
            else headers->write(header);
            if (!headers->ok())
                out.problem = failureMessage(*headers, found.found() ? "Problemas al actualizar Pedidos Titulos!"
                                                                     : "Problemas al agregar pedidos titulos!");
        }
        headers->close();
    }
    if (!out.problem.empty()) {
        work->rollback();
        return out;
    }
    if (!work->commit()) {
        out.problem = failureMessage(*work, kLinesProblem);
        return out;
    }
    out.applied = true;
    return out;
}

} // namespace ludramek
