// The touch actions the benchmarks measure, each on a busy day of its own:
//   map               one redraw of a floor map area of 42 tables, 5,000 invoices
//   order-open        opening the order screen on a table of 100 lines
//   add-line          one touch on a product button that adds a line
//   mostrarpedido     MOSTRARPEDIDO of an order of 200 lines
//   facturar          FACTURAR of a 40-line order with recipes, after 300 invoices
//   sales-by-product  the close's sales-by-product report, 5,000 x 10 lines
//   z-close           the Z close of 5,000 invoices of 10 lines (values, report, data steps)
// and, only when named, sales-by-product-20000: the report on 20,000 invoices.
// The google-benchmark programs and touch_actions_bench run the same actions.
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
};

const std::vector<std::string>& touchActionNames();

// The action `name` on a new day's records: on the embedded store when
// `server` is empty, else in a new schema of the server it names (a libpq
// connection string; the PG environment variables fill what it leaves out).
// Throws std::invalid_argument for an unknown name.
std::unique_ptr<TouchAction> makeTouchAction(std::string_view name, const std::string& server = {});

} // namespace ludramek::bench
