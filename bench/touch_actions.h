// The touch actions the benchmarks measure, each on a busy day of its own:
//   map               one redraw of a floor map area of 42 tables, nothing
//                     changed since the last one (the kept map)
//   map-after-commit  the same redraw after another workstation committed
//                     one order line (as in service, every few seconds)
//   order-open        opening the order screen on a table of 100 lines
//   add-line          one touch on a product button that adds a line
//   mostrarpedido     MOSTRARPEDIDO of an order of 200 lines
//   facturar          FACTURAR of a 40-line order with recipes, after 300 invoices
//   sales-by-product  the close's sales-by-product report, invoices x 10 lines
//   z-close           the Z close of the invoices, 10 lines each (values,
//                     report, data steps)
// The map's, the report's and the close's day holds `invoices` invoices
// (kDayInvoices unless told); the others' days are fixed. The
// google-benchmark programs and touch_actions_bench run the same actions.
#pragma once
#include "data/store.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek::bench {

class TouchAction {
public:
    virtual ~TouchAction() = default;
    // Puts the day back as the action expects it before each run (not timed).
    virtual void prepare() {}
    // The action itself; throws std::runtime_error when it fails.
    virtual void run() = 0;
    // The store the action runs on (for its round trips).
    virtual Store& store() = 0;
    // The invoices of the action's day (0 for a day without invoices).
    virtual int invoices() const = 0;
};

inline constexpr int kDayInvoices = 5000;

const std::vector<std::string>& touchActionNames();

// The action `name` on a new day's records: on the embedded store when
// `server` is empty, else in a new schema of the server it names (a libpq
// connection string; the PG environment variables fill what it leaves out).
// `invoices` sizes the day of the actions that have one (daySized()).
// Throws std::invalid_argument for an unknown name.
std::unique_ptr<TouchAction> makeTouchAction(std::string_view name, const std::string& server = {},
                                             int invoices = kDayInvoices);
// True for the actions whose day `invoices` sizes.
bool daySized(std::string_view name);

} // namespace ludramek::bench
