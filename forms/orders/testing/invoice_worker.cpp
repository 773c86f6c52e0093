// A workstation that only invoices: invoice_worker DATA-FOLDER CASH-BOX TABLE...
// invoices the open order of each table in turn at that cash box (recipe and
// product stock switched on) and tells on standard output
// "start TABLE" before each invoice and "done TABLE DOCUMENT" or
// "fail TABLE MESSAGE" after it. The invoicing process tests run it.
#include "app/session.h"
#include "data/clock.h"
#include "data/store.h"
#include "forms/common/session_invoice.h"
#include "forms/testing/invoice.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

// A cashier gives up after ten seconds of records held elsewhere; a worker
// waits a minute, as the tests are about numbers and whole invoices, on
// machines of any load (on a server every invoice opens its files through
// connections of their own, and four workers take turns at the counters).
constexpr int kPatienceMs = 60000;

int main(int argc, char** argv) {
    using namespace ludramek;
    if (argc < 3) {
        std::fprintf(stderr, "usage: invoice_worker DATA-FOLDER CASH-BOX TABLE...\n");
        return 2;
    }
    try {
        auto store = Store::openFolder(argv[1]);
        const int caja = std::atoi(argv[2]);
        SystemClock clock;
        for (int i = 3; i < argc; ++i) {
            Session s;
            const TableInUse table = invoice_testing::cashier(s, caja, argv[i]);
            std::printf("start %s\n", argv[i]);
            std::fflush(stdout);
            const InvoicingResult out =
                facturar(*store, s, table, clock, InvoiceRoad::InvoiceFirst, {}, kPatienceMs);
            if (out.written)
                std::printf("done %s %s\n", argv[i], out.documento().c_str());
            else
                std::printf("fail %s %s\n", argv[i], out.message.c_str());
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "invoice_worker: %s\n", e.what());
        return 1;
    }
    return 0;
}
