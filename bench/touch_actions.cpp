/*
 * Builds the workloads that a benchmark can time by name, such as a floor map redraw, an added
 * order line or a whole Z close. An action's constructor fills a store with made-up records, on a
 * server schema of its own or embedded when the server string is empty. Its prepare() then puts
 * back what a run uses up, and run() does the work and throws when the result is not the expected
 * one, so a failed run cannot pass for a fast one. A table at the end ties the names to factories,
 * and the public functions look names up there.
 */
#include "bench/touch_actions.h"

#include "app/session.h"
#include "bench/scratch_places.h"
#include "data/clock.h"
#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/grupos.h"
#include "data/layouts/productos.h"
#include "data/store_setting.h"
#include "forms/close/close_report.h"
#include "sales/z_close.h"
#include "forms/common/session_invoice.h"
#include "forms/testing/invoice.h"
#include "forms/orders/testing/order_screen_fixture.h"
#include "forms/orders/testing/order.h"
#include "forms/reports/product_sales_report.h"
#include "forms/tables/floor_map.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace ludramek::bench {

namespace {

namespace fs = std::filesystem;

// Pads with zeros on the left: digits(42, 8) gives "00000042". The number must fit in the width,
// since width - s.size() is unsigned: a longer number would wrap it to a huge count and the string
// constructor would throw.
std::string digits(long n, size_t width) {
    std::string s = std::to_string(n);
    return std::string(width - s.size(), '0') + s;
}

// A new store in `data` (on the server of `conninfo` when not empty).
std::unique_ptr<Store> newStore(const fs::path& data, const std::string& conninfo) {
    // The folder has to exist first, because the store setting is written into it.
    fs::create_directories(data);
    // The setting goes in before the store is made: createFolder() is given nothing but the
    // folder, so this is how the connection string reaches it.
    if (!conninfo.empty() && !writeStoreSetting(data, {StoreSetting::Backend::Server, conninfo}))
        throw std::runtime_error("cannot write the store setting");
    // The caller owns the store and must destroy it before the folder or the schema under it goes
    // away.
    return Store::createFolder(data);
}

// Writes every record `make` fills, `count` of them, through one connection
// in one unit of work (the file is made when missing); on a server the
// writes go without waiting for their answers.
void writeMany(Store& store, const FileDef& def, int count, const std::function<void(Record&, int)>& make) {
    // The file is created before the unit of work begins, so the unit holds nothing but the
    // records.
    if (!store.exists(def.name) && !store.create(def)) throw std::runtime_error("cannot create " + def.name);
    auto work = store.begin(Durability::Fast, Answers::AtCommit);
    auto file = store.connect(def);
    file->open(OpenMode::InputOutput);
    Record r(def);
    for (int i = 0; i < count; ++i) {
        // One record buffer serves the whole loop. Without the clear, a field that `make` sets for
        // some records and not for others would keep the value of the record before.
        r.clear();
        make(r, i);
        file->write(r);
        // With answers left until the commit, a write the server refuses may not show here yet;
        // the check of commit() below is what catches it.
        if (!file->ok()) throw std::runtime_error("write " + def.name + " " + file->status());
    }
    file->close();
    if (!work->commit()) throw std::runtime_error("cannot commit " + def.name);
}

// ---- map: an area of 42 tables (with seat sub-tables, open orders, pool
// lines and time locks) on a day of invoices in FACTURAS-T, most of them of
// this area's tables. The unpaid ones are as many whatever the day's size
// (one in 97 of the last 5,000): a restaurant's unpaid documents are those
// of its tables now, not a share of the day.

std::string code(const char* prefix, int n) {
    // At least two digits, so that codes sort as text in the order of their numbers: code("M", 7)
    // is "M07", before "M10". The buffer holds 15 characters, and a longer text would be cut.
    char text[16];
    std::snprintf(text, sizeof text, "%s%02d", prefix, n);
    return text;
}

// The map is redrawn on records that do not change between runs. The schema is declared before the
// fixture because the fixture connects through its connection string; destruction goes the other
// way, so the store is gone before its schema is dropped.
class MapRedraw : public TouchAction {
public:
    MapRedraw(const std::string& server, int invoices) : schema_(server), f_(schema_.conninfo()), invoices_(invoices) {
        using namespace floortest;
        floortest::loggedIn(f_.session);
        // These two switches are set in the session's own company record, after the login, and
        // readFloorMap() gets them through the session.
        f_.session.regEmpPar.setNum(layout::EMPRESAS::BLOQUEO_MESAS, 1);
        f_.session.regEmpPar.setNum(layout::EMPRESAS::MONTO_EN_MESA, 1);
        Store& store = *f_.store;
        // Area 1: tables M01..M42 (every seventh split into two seats); area
        // 2: tables N01..N20 lying between them in code order.
        for (int n = 1; n <= 42; ++n) {
            // Of the 42 tables, 11, 22 and 33 carry a time lock.
            addTable(store, code("M", n), "MESA " + std::to_string(n), "1", [n](Record& r) {
                if (n % 11 == 0) {
                    r.setNum(M::BLOQUEADA, 1);
                    r.setText(M::FECHA_BLOQUEO, "20240306");
                    r.setText(M::HORA_BLOQUEO, "01000000");
                }
            });
            // Six tables are split (7, 14 and so on to 42), which adds twelve seat records to the
            // area.
            if (n % 7 == 0)
                for (int s = 1; s <= 2; ++s) addTable(store, seat(code("M", n), s), "MESA", "1");
            // The fourteen tables M03, M06 to M42 get an open order. MapAfterCommit picks its
            // tables by the same multiples of three, so change both together.
            if (n % 3 == 0) addOrder(store, code("M", n), 1000 + n, "001");
            if (n % 10 == 0) addLine(store, code("M", n), "10000000", "HORA ENTRADA 10:00");
        }
        for (int n = 1; n <= 20; ++n) addTable(store, code("N", n), "OTRA " + std::to_string(n), "2");
        addWaiter(store, "001", "JUAN PEREZ");
        namespace FT = layout::FACTURAS_T;
        writeMany(store, FT::def, invoices, [invoices](Record& r, int i) {
            // Document numbers count from 1: the first invoice is "0100000001".
            r.setText(FT::DOCUMENTO, "01" + digits(i + 1, 8));
            // Four in five invoices belong to the area's tables, the rest to area 2.
            r.setText(FT::MESA, i % 5 == 4 ? code("N", i % 20 + 1) : code("M", i % 42 + 1));
            r.setText(FT::FECHA_MESA, "20240305");
            // Counted from the last invoice, which is 0 and so unpaid. The multiples of 97 below
            // 5,000 run from 0 to 4,947, so a day of 5,000 or more has 52 unpaid invoices, while a
            // day of 300 has four (0, 97, 194 and 291 from the end).
            const int fromEnd = invoices - 1 - i;
            r.setText(FT::ESTADO, fromEnd < 5000 && fromEnd % 97 == 0 ? " " : "C");
        });
    }
    void run() override {
        // Area 1 always has tables here, so an empty button list means the read failed. The memory
        // in maps_ is handed in again on each run, so the first redraw may cost more than the
        // later ones.
        if (readFloorMap(*f_.store, f_.session, f_.clock, "1", &maps_).buttons.empty())
            throw std::runtime_error("no buttons");
    }
    Store& store() override { return *f_.store; }
    int invoices() const override { return invoices_; }

protected:
    ServerSchema schema_;
    testing::Fixture f_;
    FloorMapMemory maps_;   // as the table screen keeps it between redraws
    int invoices_;
};

// The map redrawn after another workstation (a store of its own on the same
// records) committed one more line of a table's order.
class MapAfterCommit : public MapRedraw {
public:
    // The base is built first, so the folder and its committed records are there when the second
    // store opens them. That store is also destroyed before the base's fixture and schema.
    MapAfterCommit(const std::string& server, int invoices)
        : MapRedraw(server, invoices), other_(Store::openFolder(f_.store->folder())) {}
    void prepare() override {
        namespace PR = layout::PEDIDOS_R;
        Record line(PR::def);
        line.setText(PR::MESA, code("M", 3 * (lines_ % 14 + 1)));
        // The running number makes each line's time different, so two lines of the same table
        // never share one.
        line.setText(PR::HORA_RENGLON, digits(11000000 + lines_, 8));
        line.setText(PR::DESCRIPCION, "CAFE");
        ++lines_;
        // The unit is committed before prepare() returns, so the redraw that follows meets a
        // finished change made through another store. The order lines add up over the runs, as
        // nothing removes them.
        auto work = other_->begin();
        auto file = other_->connect(PR::def);
        file->open(OpenMode::InputOutput);
        file->write(line);
        if (!file->ok() || !work->commit()) throw std::runtime_error("the other workstation's line");
    }

private:
    std::unique_ptr<Store> other_;
    int lines_ = 0;
};

// ---- order-open and add-line: the order screen on a table of 100 lines of
// the menu's products.

class BusyTable : public screentest::ScreenFixture {
public:
    // Enters the lines through the screen itself, as a user would, instead of writing records, so
    // the order has whatever the screen stores with a line.
    explicit BusyTable(const std::string& server) : ScreenFixture({}, server) {
        screentest::addMenu(*this);
        // The panel stays on the group's products after each one.
        Record group = *read(layout::GRUPOS::def, "01");
        // AddLine depends on this: it clicks the same panel button again and again, and each click
        // must meet a product, not the list of groups.
        group.setNum(layout::GRUPOS::QUEDARSE, 1);
        floortest::put(*store, group);
        open();
        for (int i = 0; i < 100; ++i) {
            clock.advanceSeconds(1);
            screentest::enter(*this, i % 2 ? "CAFE" : "123");
        }
        // Leaves the order screen, so that both actions built on this table start outside it and
        // open it themselves.
        host.click("BtnMesas");
    }
};

// Times the opening of the order screen on an order that stays the same size, since nothing is
// added between runs.
class OrderOpen : public TouchAction {
public:
    explicit OrderOpen(const std::string& server) : schema_(server), t_(schema_.conninfo()) {}
    void prepare() override {
        // Goes back out of the screen the run before opened. On the first run the form is not
        // there, because BusyTable has already left it, and the click is skipped.
        if (t_.host.find("FRMPEDIDOS")) t_.host.click("BtnMesas");
    }
    void run() override {
        if (!t_.open()) throw std::runtime_error("the order screen did not open");
    }
    Store& store() override { return *t_.store; }
    int invoices() const override { return 0; }

private:
    ServerSchema schema_;
    BusyTable t_;
};

// Times one product click on an open order. The order grows by a line with each run, so a later
// run works on a longer list than the first one's 100 lines.
class AddLine : public TouchAction {
public:
    explicit AddLine(const std::string& server) : schema_(server), t_(schema_.conninfo()) {
        t_.open();
        // This first click chooses the group and turns the panel to its products; the same button
        // in run() then stands for a product.
        t_.host.click("Pedido", 1);   // the group's products
    }
    void prepare() override { t_.clock.advanceSeconds(1); }   // each line at a time of its own
    void run() override {
        // The row count is compared before and after, because a click that is refused would
        // otherwise look like a very quick one.
        const int before = t_.screen().c("ListViewPedido").rowCount();
        t_.host.click("Pedido", 1);
        if (t_.screen().c("ListViewPedido").rowCount() <= before) throw std::runtime_error("no line added");
    }
    Store& store() override { return *t_.store; }
    int invoices() const override { return 0; }

private:
    ServerSchema schema_;
    BusyTable t_;
};

// ---- mostrarpedido: an order of 200 lines at several VAT rates, some
// without service charge: the listing, the sums, the line rewrites and the
// header.

class MostrarPedido : public TouchAction {
public:
    explicit MostrarPedido(const std::string& server)
        : schema_(server),
          f_(R"({})", R"({"APLICA-PORCENTAJE": 1, "PORCENTAJE-SERVICIO": "10.00"})", "{}", "{}", schema_.conninfo()) {
        namespace R = layout::PEDIDOS_R;
        // Taken in turn by line number, so each rate, zero included, falls on 50 of the 200 lines.
        const char* rates[] = {"16.00", "8.00", "31.00", "0"};
        writeMany(*f_.store, R::def, 200, [&](Record& r, int i) {
            r.setText(R::MESA, "10");
            r.setText(R::MESA_RENGLON, "10");
            // Times rise by one with the line number, so the lines have different times in the
            // order they are numbered.
            r.setNum(R::HORA_RENGLON, 10000000 + i);
            r.setNum(R::RENGLON, i + 1);
            r.setText(R::PRODUCTO, "P" + std::to_string(i % 40));
            r.setText(R::DESCRIPCION, (i % 9 == 0 ? "* PLATO " : "PLATO ") + std::to_string(i));
            r.setNum(R::CANTIDAD, Decimal(1000 + i, 3));
            r.setNum(R::PRECIO, Decimal(1234 + 7 * i, 2));
            r.setNum(R::SUBTOTAL, (Decimal(1000 + i, 3) * Decimal(1234 + 7 * i, 2)).rounded(2));
            r.setNum(R::TASA_IVA, *Decimal::parse(rates[i % 4]));
            r.setNum(R::NUMERO_PRECIO, 1);
        });
        f_.display();
    }
    void run() override {
        f_.run([&] { mostrarPedido(f_.rt, *f_.screen, f_.st); });
        // The same 200 lines are listed on each run, so the check also catches a count that
        // carried on from the run before.
        if (f_.st.entry.contadorRenglones != 200) throw std::runtime_error("not 200 lines");
    }
    Store& store() override { return *f_.store; }
    int invoices() const override { return 0; }

private:
    ServerSchema schema_;
    ordertest::OrderFixture f_;
};

// ---- facturar: a 40-line order whose products carry recipes (three
// inventory items each, every other line), with recipe movements, product
// stock and the table's time lock switched on, on a folder that already
// holds a day of 300 invoices.

class Facturar : public TouchAction {
public:
    // The member order matters: the store is made from the schema's connection string and the
    // folder's path, so both are declared before it. They are also destroyed after it, once the
    // store no longer uses them.
    explicit Facturar(const std::string& server)
        : schema_(server), store_(newStore(folder_.path / "DATA", schema_.conninfo())),
          clock_(DateTime{2024, 3, 5, 20, 0, 0, 0}) {
        using namespace invoice_testing;
        Store& store = *store_;
        createFiles(store);
        counters(store, 1, 1);
        // The amounts are large because the runs keep drawing on them. By the recipes, one order
        // calls for 20 x 1.500 x 0.250 = 7.500 of HARINA, so the 300 invoices below come to 2,250
        // of it.
        for (const char* code : {"HARINA", "QUESO", "TOMATE", "ACEITE"}) item(store, code, "100000.000");
        for (int p = 0; p < 20; ++p) {
            product(store, "PIZZA" + std::to_string(p),
                    {{"HARINA", "0.250"}, {"QUESO", "0.100"}, {"TOMATE", "0.050"}}, "9999.00", 2);
            product(store, "BEBIDA" + std::to_string(p), {}, "9999.00");
        }
        table(store, "MESA 1");
        for (int i = 0; i < 40; ++i)
            lines_.push_back(i % 2 ? Line{"BEBIDA" + std::to_string(i / 2), "2.000", "3.50"}
                                   : Line{"PIZZA" + std::to_string(i / 2), "1.500", "12.00"});
        table_ = cashier(session_, 1, "MESA 1");
        for (int n = 0; n < 300; ++n) {
            // The order is put on the table again before each invoice, as prepare() does before
            // each run.
            order(store, "MESA 1", lines_);
            if (!facturar(store, session_, table_, clock_, InvoiceRoad::InvoiceFirst).written)
                throw std::runtime_error("the day's invoices");
        }
        // Switched on after the day's invoices are made, so that the lock's work falls on the
        // timed runs and not on the set-up.
        session_.regEmpPar.setNum(layout::EMPRESAS::BLOQUEO_MESAS, 1);
    }
    void prepare() override { invoice_testing::order(*store_, "MESA 1", lines_); }
    void run() override {
        const InvoicingResult out =
            facturar(*store_, session_, table_, clock_, InvoiceRoad::InvoiceFirst);
        if (!out.written) throw std::runtime_error(out.message);
    }
    Store& store() override { return *store_; }
    // The size of the day at the start, fixed whatever size the caller asks for. Each run adds one
    // more invoice to the folder.
    int invoices() const override { return 300; }

private:
    ServerSchema schema_;
    TempFolder folder_;
    std::unique_ptr<Store> store_;
    Session session_;
    TableInUse table_;
    FixedClock clock_;
    std::vector<invoice_testing::Line> lines_;
};

// ---- sales-by-product: a day of invoices of 10 lines each over 500
// products in 20 groups, with the tables' orders section.

class SalesByProduct : public TouchAction {
public:
    SalesByProduct(const std::string& server, int invoices) : schema_(server), f_(schema_.conninfo()), invoices_(invoices) {
        namespace P = layout::PRODUCTOS;
        namespace T = layout::FACTURAS_T;
        namespace R = layout::FACTURAS_R;
        Store& store = *f_.store;
        // One cash box record, "01", with the report's options; run() asks for the report of that
        // same box.
        writeMany(store, layout::CAJAS::def, 1, [](Record& r, int) {
            r.setText(layout::CAJAS::CAJA, "01");
            r.setText(layout::CAJAS::CANTIDAD_CON_DECIMALES, "1");
            r.setText(layout::CAJAS::REPORTE_PLATOS, "1");
            r.setText(layout::CAJAS::OPCION_213, "1");
        });
        writeMany(store, layout::GRUPOS::def, 20, [](Record& r, int g) {
            r.setText(layout::GRUPOS::CODIGO, digits(g, 2));
            r.setText(layout::GRUPOS::NOMBRE, "GRUPO " + std::to_string(g));
        });
        writeMany(store, P::def, 500, [](Record& r, int p) {
            r.setText(P::CODIGO, "P" + digits(p, 4));
            r.setText(P::NOMBRE, "PRODUCTO NUMERO " + std::to_string(p));
            // Spreads the products evenly, 25 to a group. The group code is padded exactly as in
            // the group records above, or the products would match no group.
            r.setText(P::GRUPO, digits(p % 20, 2));
            r.setText(P::NOMBRE_ORDEN, "PRODUCTO " + digits(p, 4));
            r.setText(P::PLATO, p % 3 == 0 ? "1" : "0");
        });
        writeMany(store, T::def, invoices, [](Record& h, int i) {
            const int d = i + 1;
            const std::string doc = "01" + digits(d, 8);
            // One invoice in 50 has state "A" instead of "C", which is 100 in a day of 5,000.
            // Their lines are written below like the others'.
            h.setText(T::ESTADO, d % 50 == 0 ? "A" : "C");
            h.setText(T::DOCUMENTO, doc);
            h.setText(T::DOCUMENTO_2, doc);
            h.setText(T::FECHA, "20240305");
        });
        writeMany(store, R::def, invoices * 10, [](Record& r, int i) {
            const int d = i / 10 + 1, l = i % 10 + 1;
            r.setText(R::DOCUMENTO, "01" + digits(d, 8));
            r.setText(R::RENGLON, digits(l, 3));
            r.setText(R::PRODUCTO, "P" + digits((d * 7 + l * 13) % 500, 4));
            r.setNum(R::CANTIDAD, Decimal(1500, 3));
            r.setNum(R::SUBTOTAL, Decimal(1299, 2));
            r.setNum(R::TASA_IVA, Decimal(1600, 2));
        });
    }
    void run() override {
        if (!buildProductSalesReport(f_.rt, ProductSalesCriteria::batch("01"))) throw std::runtime_error("not written");
    }
    Store& store() override { return *f_.store; }
    int invoices() const override { return invoices_; }

private:
    ServerSchema schema_;
    testing::Fixture f_;
    int invoices_;
};

// ---- z-close: the day's paid invoices of 10 lines each on cash box 01. One
// run chooses the box (its figures and the records the close may move),
// writes the close report and runs the Z close's data steps, on a fresh
// copy of the day each time (made while not timed).

void writeCloseDay(Store& store, int invoices) {
    namespace T = layout::FACTURAS_T;
    namespace R = layout::FACTURAS_R;
    namespace CO = layout::CONSECUTIVOS;
    writeMany(store, CO::def, 1, [](Record& c, int) {
        c.setText(CO::CLAVE, "01");
        // Agrees with the close number "00000012" that ZClose::run() uses; change them together.
        c.setNum(CO::CONTADOR_CIERRE[0], 12);
    });
    writeMany(store, T::def, invoices, [](Record& d, int i) {
        const int n = i + 1;
        const std::string numero = "01" + digits(n, 8);
        d.setText(T::ESTADO, "C");
        d.setText(T::DOCUMENTO, numero);
        d.setText(T::DOCUMENTO_2, numero);
        d.setText(T::FECHA, "20240305");
        // The amounts of an invoice balance: 10000 + 1600 = 11600, which is also the sum paid and
        // its single payment.
        d.setNum(T::SUBTOTAL, money(10000));
        d.setNum(T::MONTO_IVA, money(1600));
        d.setNum(T::TOTAL, money(11600));
        d.setNum(T::TOTAL_PAGOS, money(11600));
        // Goes through payment types 1 to 6, so the close has several to add up: invoice 1 is type
        // 2, and invoice 6 is type 1.
        d.setNum(T::PAGO.TIPO[0], n % 6 + 1);
        d.setNum(T::PAGO.MONTO[0], money(11600));
        d.setNum(T::TIPO_MESA, 1);
    });
    writeMany(store, R::def, invoices * 10, [](Record& l, int i) {
        l.setText(R::DOCUMENTO, "01" + digits(i / 10 + 1, 8));
        l.setNum(R::RENGLON, i % 10 + 1);
        l.setText(R::PRODUCTO, "PRODUCTO" + std::to_string(i % 10 + 1));
    });
}

// A close moves the day's documents, so a run cannot be repeated on the same records. There is no
// store until the first prepare(), so prepare() has to come before each run() and before the first
// call of store().
class ZClose : public TouchAction {
public:
    ZClose(const std::string& server, int invoices) : server_(server), invoices_(invoices) {
        for (const Field* sw : {&layout::CAJAS::CIERRE_TIPOS_MESA, &layout::CAJAS::CIERRE_VENTAS_USUARIOS})
            reg07_.setNum(*sw, 1);
        empresa_.setText(layout::EMPRESAS::NOMBRE, "RESTAURANTE DE PRUEBA");
        // On the embedded store the day is written once and copied.
        if (server_.empty()) writeCloseDay(*newStore(folder_.path / "DAY", ""), invoices_);
    }
    void prepare() override {
        // The store goes first, as it may still be using the schema that the next line drops and
        // the folder removed below.
        store_.reset();
        schema_.reset();
        const fs::path data = folder_.path / ("DATA" + std::to_string(++round_));
        std::error_code ec;
        // Clears the copy of the round before, so one copy at most is on the disk. In round 1
        // there is no DATA0, and the error code keeps a failed removal from throwing.
        fs::remove_all(folder_.path / ("DATA" + std::to_string(round_ - 1)), ec);
        if (server_.empty()) {
            // Without the recursive option this copies the files directly in DAY and not any
            // folders below it.
            fs::copy(folder_.path / "DAY", data);
            store_ = Store::openFolder(data);
        } else {
            // A new schema has a new name, so there is nothing to copy from and the day is written
            // again in full each round.
            schema_ = std::make_unique<ServerSchema>(server_);
            store_ = newStore(data, schema_->conninfo());
            writeCloseDay(*store_, invoices_);
        }
    }
    void run() override {
        CloseValues v;
        // Must come first: it fills v with the figures the report prints and with the set of
        // records that the Z close may move.
        if (computeCloseValues(*store_, {"01", &reg07_, &empresa_, {"1111        "}, 0}, v).failed())
            throw std::runtime_error("values");
        CloseReportInput in{&v, &empresa_, &reg07_, "CORTE Z             ", "00000012", "20240305", "20000000",
                            {"MARIA"}, {}, {}};
        if (!writeCloseReport(*store_, in, openName(folder_.path / "CI-00000012.TXT"))) throw std::runtime_error("report");
        ZCloseRequest req;
        req.caja = "01";
        req.numeroCierre = "00000012";
        req.fechaCierre = req.fechaSistema = "20240305";
        req.horaCierre = "20000000";
        req.usuario = "MARIA";
        // Points into the local v, which outlives the call to runZClose() below.
        req.movable = &v.movable;
        const ZCloseResult r = runZClose(*store_, req);
        // A close that finished but left some invoices behind has done less work than it should,
        // so the count has to match the whole day.
        if (!r.done || r.documentsMoved != invoices_) throw std::runtime_error("z close: " + r.message);
    }
    Store& store() override { return *store_; }
    int invoices() const override { return invoices_; }

private:
    std::string server_;
    int invoices_;
    TempFolder folder_;
    Record reg07_{layout::CAJAS::def}, empresa_{layout::EMPRESAS::def};
    int round_ = 0;
    std::unique_ptr<ServerSchema> schema_;
    std::unique_ptr<Store> store_;
};

// Takes a day size and drops it, so that actions without one have the same signature as the others
// and fit the same table.
template <class A> std::unique_ptr<TouchAction> make(const std::string& server, int) {
    return std::make_unique<A>(server);
}
// For actions whose constructor takes the number of invoices.
template <class A> std::unique_ptr<TouchAction> sized(const std::string& server, int invoices) {
    return std::make_unique<A>(server, invoices);
}

// One row of the action table. `sized` must be true for the rows that use the sized() factory and
// stay false for the rest, as nothing ties the two together; daySized() reports the flag as it
// stands.
struct Entry {
    const char* name;
    std::unique_ptr<TouchAction> (*make)(const std::string&, int);
    bool sized = false;
};

// A new action needs just a row here: the list of names, the lookup and daySized() all read this
// table. The names are given out in this order.
const Entry kActions[] = {
    {"map", &sized<MapRedraw>, true},
    {"map-after-commit", &sized<MapAfterCommit>, true},
    {"order-open", &make<OrderOpen>},
    {"add-line", &make<AddLine>},
    {"mostrarpedido", &make<MostrarPedido>},
    {"facturar", &make<Facturar>},
    {"sales-by-product", &sized<SalesByProduct>, true},
    {"z-close", &sized<ZClose>, true},
};

// Compares the whole name, case included, and throws on an unknown one instead of returning null.
// The reference stays valid, since the table is static.
const Entry& entry(std::string_view name) {
    for (const Entry& e : kActions)
        if (name == e.name) return e;
    throw std::invalid_argument("unknown action " + std::string(name));
}

} // namespace

const std::vector<std::string>& touchActionNames() {
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // program.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : kActions) out.push_back(e.name);
        return out;
    }();
    return names;
}

std::unique_ptr<TouchAction> makeTouchAction(std::string_view name, const std::string& server, int invoices) {
    // Constructing the action fills its store, so this call can take long and can throw
    // std::runtime_error as well as the lookup's error. The invoice count has no effect on actions
    // that are not day-sized.
    return entry(name).make(server, invoices);
}

// Tells a caller whether the invoice count makes a difference for this action; an unknown name
// throws here too.
bool daySized(std::string_view name) { return entry(name).sized; }

} // namespace ludramek::bench
