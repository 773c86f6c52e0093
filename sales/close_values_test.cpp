// The figures of one cash box from its records: the cash that stays in the
// drawer (change given back leaves it, on documents and receivables alike),
// the expenses taken from the cash or from the total as the box says, the
// differences against the count, and which records are the box's to close.
#include "sales/close_values.h"

#include "data/layouts/cajas.h"
#include "data/layouts/conteodinero.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/gastos.h"
#include "data/testing/scratch_store.h"
#include "sales/close_fields.h"

#include <gtest/gtest.h>

#include <utility>

namespace ludramek {
namespace {

namespace T = layout::FACTURAS_T;
namespace CX = layout::CUENTASPORCOBRAR;
namespace G = layout::GASTOS;
namespace CD = layout::CONTEODINERO;

Decimal m(const char* text) { return *Decimal::parse(text); }

struct Day {
    store_testing::ScratchStore records;
    Record box{layout::CAJAS::def};
    Record company{layout::EMPRESAS::def};

    // A paid document: its payments by kind, the change and the tip.
    void paid(const char* numero, const char* total, std::vector<std::pair<int, const char*>> payments,
              const char* vuelto = "0", const char* propina = "0") {
        Record d(T::def);
        d.setText(T::ESTADO, "C");
        d.setText(T::DOCUMENTO, numero);
        d.setNum(T::TOTAL, m(total));
        Decimal sum(0, 2);
        for (size_t i = 0; i < payments.size(); ++i) {
            d.setNum(T::PAGO.TIPO[i], payments[i].first);
            d.setNum(T::PAGO.MONTO[i], m(payments[i].second));
            sum += m(payments[i].second);
        }
        d.setNum(T::TOTAL_PAGOS, sum);
        d.setNum(T::VUELTO, m(vuelto));
        d.setNum(T::PROPINA, m(propina));
        records.write(d);
    }
    // A receivable paid in cash at `caja`, `cierre` its close number.
    void receivable(const char* cliente, const char* caja, long long cierre, const char* cash, const char* vuelto) {
        Record r(CX::def);
        r.setText(CX::CLIENTE, cliente);
        r.setNum(CX::DOCUMENTO, 1);
        r.setNum(CX::HORA, 10000000);
        r.setText(CX::CAJA, caja);
        r.setNum(CX::NUMERO_CIERRE, cierre);
        r.setNum(CX::PAGO_TIPO[0], 1);
        r.setNum(CX::PAGO_MONTO[0], m(cash));
        r.setNum(CX::TOTAL_RECIBIDO, m(cash));
        r.setNum(CX::VUELTO, m(vuelto));
        records.write(r);
    }
    void expense(long long hora, const char* amount) {
        Record g(G::def);
        g.setText(G::CAJA, "01");
        g.setNum(G::HORA, hora);
        g.setNum(G::MONTO, m(amount));
        records.write(g);
    }
    void counted(const char* efectivo) {
        Record c(CD::def);
        c.setText(CD::CAJA, "01");
        c.setNum(CD::EFECTIVO, m(efectivo));
        records.write(c);
    }
    CloseValues values(const std::string& caja = "01") {
        CloseValues v;
        EXPECT_FALSE(computeCloseValues(*records.store, {caja, &box, &company, {}, 0}, v).failed());
        return v;
    }
};

TEST(CloseValues, TheCashIsWhatCameInLessTheChangeGivenBack) {
    Day day;
    day.paid("0100000001", "120.00", {{1, "150.00"}}, "30.00");
    day.paid("0100000002", "100.00", {{4, "110.00"}}, "0", "10.00");   // a card with a tip
    day.paid("0200000001", "500.00", {{1, "500.00"}});                  // another box's
    day.receivable("J000000001", "01", 0, "100.00", "40.00");
    day.receivable("J000000002", "01", 11, "70.00", "0");                // taken by an earlier close
    day.receivable("J000000003", "02", 0, "80.00", "0");
    const CloseValues v = day.values();
    EXPECT_EQ(v.efectivo, m("180.00"));      // 150 - 30 + 100 - 40
    EXPECT_EQ(v.creditos, m("110.00"));
    EXPECT_EQ(v.propinas, m("10.00"));
    EXPECT_EQ(v.computador, m("280.00"));    // the tip is not the box's
    EXPECT_EQ(v.cxcCobradas.count, 1);
    EXPECT_EQ(v.cxcCobradas.amount, m("100.00"));   // what the customer handed over
    EXPECT_EQ(v.cancelados.amount, m("220.00"));
    EXPECT_EQ(v.movable.documentos.size(), 2u);
    EXPECT_EQ(v.movable.cuentas.size(), 1u);
}

TEST(CloseValues, ExpensesComeOutOfTheCashOrOfTheTotalAsTheBoxSays) {
    struct Case {
        int fromCash;
        const char* efectivo;
        const char* computador;
        const char* difEfectivo;
    };
    const Case cases[] = {
        {0, "200.00", "187.00", "-10.00"},
        {1, "187.00", "187.00", "3.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fromCash);
        Day day;
        day.box.setNum(close_fields::cajas::GASTOS_DEL_EFECTIVO, c.fromCash);
        day.paid("0100000001", "200.00", {{1, "200.00"}});
        day.expense(9300000, "15.00");
        day.expense(10300000, "-2.00");   // an adjustment
        day.counted("190.00");
        const CloseValues v = day.values();
        EXPECT_EQ(v.gastos, m("13.00"));
        EXPECT_EQ(v.efectivo, m(c.efectivo));
        EXPECT_EQ(v.computador, m(c.computador));
        EXPECT_EQ(v.difEfectivo, m(c.difEfectivo));
        EXPECT_EQ(v.movable.gastos.size(), 2u);
    }
}

} // namespace
} // namespace ludramek
