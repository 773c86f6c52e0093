// Drawing forms with the Qt host on an offscreen screen, on an installation
// made as the demonstration's (every record file, the demo data in them) with
// an unpaid invoice added, logged in as a supervisor at cash box 01 with
// table S01 chosen. Shared by the screenshot and the screen layout tests.
#pragma once
#include "app/qt/form_view.h"
#include "app/qt/qt_form_host.h"
#include "app/qt/testing/screens_dir.h"
#include "app/calls/customers.h"
#include "app/calls/documents.h"
#include "app/calls/fiscal.h"
#include "app/calls/kitchen.h"
#include "app/calls/lines.h"
#include "app/calls/options.h"
#include "app/calls/orders.h"
#include "app/calls/payment.h"
#include "app/calls/queries.h"
#include "app/calls/tableops.h"
#include "app/calls/tables.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/json_records.h"
#include "data/layouts/cajas.h"
#include "data/layouts/mesas.h"
#include "data/layouts/usuarios.h"
#include "data/paths.h"
#include "data/store.h"
#include "demo/pictures/demo_pictures.h"
#include "forms/access/session_context.h"
#include "forms/all_forms.h"
#include "forms/testing/fixture.h"
#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <type_traits>
#include <unistd.h>

namespace ludramek::qt::screens {

namespace fs = std::filesystem;

// The installation every form is drawn on: the demo data, its pictures and
// the folders the forms write to. Made once for the whole run.
struct DemoInstallation {
    fs::path dir;
    std::unique_ptr<Store> store;
    std::vector<std::string> loadErrors;   // "FILE.json: message"

    DemoInstallation() {
        dir = fs::temp_directory_path() / ("ludramek-screens-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        for (const char* sub : {"DATA", "IMAGENES", "DOCUMENTOS", "COMANDAS", "REPORTES", "LOGS",
                                "drives/C/CONFIGKOVRA", "drives/C/IntTFHKA"})
            fs::create_directories(dir / sub);
        store = Store::createFolder(dir / "DATA");
        // Every record file, empty, as the demo's installation script makes them.
        for (const FileDef* def : allFileDefs())
            if (!store->create(*def)) loadErrors.push_back("cannot create " + def->name);
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(fs::path(LUDRAMEK_DEMO_DIR) / "data"))
            if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        // An invoice of the day before left unpaid (table B08), for the payment screen.
        files.push_back(fs::path(LUDRAMEK_DRAWING_DIR) / "unpaid-document.json");
        for (const auto& f : files) {
            std::ifstream in(f);
            std::stringstream text;
            text << in.rdbuf();
            if (auto err = loadRecordsJsonText(*store, text.str()))
                loadErrors.push_back(f.filename().string() + ": " + *err);
        }
        for (const auto& failed : demo::writeDemoPictures(dir / "IMAGENES"))
            loadErrors.push_back("picture " + failed);
    }
    ~DemoInstallation() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

inline DemoInstallation& installation() {
    static DemoInstallation inst;
    return inst;
}


inline std::optional<Record> readRecord(Store& store, const FileDef& def, const Field& key, std::string_view value) {
    auto file = store.connect(def);
    file->open(OpenMode::Input);
    if (!file->ok()) return std::nullopt;
    Record rec(def);
    rec.setText(key, value);
    file->read(rec);
    bool found = file->ok();
    file->close();
    if (!found) return std::nullopt;
    return rec;
}

// What a form opened by name finds in the shared items, as its callers would
// set them: table S01 (as on file) of waiter 001, the document 0100000001,
// and cash box 01's kitchen tickets.
template <Call C>
void presetAsCalled(Session& s, const TableInUse& table) {
    typename C::Request r{};
    if constexpr (requires { r.table; }) {
        if constexpr (std::is_same_v<std::decay_t<decltype(r.table)>, TableInUse>) r.table = table;
        else if constexpr (std::is_same_v<std::decay_t<decltype(r.table)>, Shared<Record>>)
            r.table->assign(table.table->bytes());
        else if constexpr (std::is_same_v<std::decay_t<decltype(r.table)>, Record>) r.table.assign(table.table->bytes());
        else r.table = table.code;
    }
    if constexpr (requires { r.waiter; }) r.waiter = "001";
    if constexpr (requires { r.document; }) r.document = "0100000001";
    if constexpr (requires { r.reference; }) r.reference = "0100000001";
    presetItems<C>(s, std::move(r));
}

template <Call... Cs>
void presetAllAsCalled(Session& s, const TableInUse& table) {
    (presetAsCalled<Cs>(s, table), ...);
}

// The session as after a supervisor's log-in at cash box 01 with table S01
// chosen, so that every form finds what it reads.
inline void logIn(Runtime& rt) {
    buildSessionContext(rt);
    Session& s = rt.session();
    Store& store = rt.store();
    TableInUse table{.code = "S01"};
    if (auto m = readRecord(store, layout::MESAS::def, layout::MESAS::CODIGO, "S01")) table.table->assign(m->bytes());
    presetAllAsCalled<OrderCall, CustomerDisplayCall, OptionsCall, SeatChoiceCall, SeatCountCall, WaiterChoiceCall,
                      WaiterChangeCall, MoveOrderCall, MoveProductsChoiceCall, MoveProductsCall, SplitCall,
                      PreBillCall, GenerateInvoiceCall, FiscalPrintCall, DocumentPrintCall, KitchenTicketsCall,
                      ReduceLineCall, DeleteLineCall, TotalDiscountCall, CustomerDialogCall, DocumentQueryCall, PaymentCall>(s,
                                                                                                              table);
    SessionItem::find("CAJA-LECTURA")->set(s, "01");
    // The context last: the requests above hand it no authorizer.
    if (auto u = readRecord(store, layout::USUARIOS::def, layout::USUARIOS::CLAVE, "3333")) {
        s.regUsrPar.assign(u->bytes());
        s.usuarioQueAutoriza = u->text(layout::USUARIOS::NOMBRE);
    }
    if (auto c = readRecord(store, layout::CAJAS::def, layout::CAJAS::CAJA, "01")) s.reg07Par.assign(c->bytes());
    s.referencia07 = "0100000001";
}

// What some forms find in their call beyond the log-in: the payment screen
// pays the unpaid invoice of table B08.
inline void prepareFor(const std::string& form, Session& s) {
    if (form == "FRMCANCELACION") {
        SessionItem::find("DOCUMENTO-A-CANCELAR")->set(s, "0100000000");
        SessionItem::find("MESA-LECTURA")->set(s, "B08");
    }
}

// What drawing one form on the demo installation gave.
struct Drawing {
    QImage picture;
    std::vector<std::string> shown;      // messages
    std::vector<std::string> failures;   // procedures that threw ("Error interno ...")
};

// How a form is drawn: at a fixed scale, or as on a workstation screen of
// the given size; `inspect` looks at the form's window once it is drawn.
struct DrawOptions {
    double scale = 1.6;
    QSize screen;   // when set: the workstation's factor for this screen, full screen
    std::function<void(Form&, FormView&)> inspect;
};

inline Drawing draw(std::unique_ptr<Form> form, const DrawOptions& how = {}) {
    DemoInstallation& inst = installation();
    Session session;
    FixedClock clock(DateTime{2024, 3, 5, 12, 30, 0, 0});
    PathResolver paths(inst.dir);
    RecordingRunner commands;

    Drawing out;
    Form* target = form.get();
    int opened = 0;
    QtHostOptions options;
    options.scale = how.screen.isEmpty() ? how.scale : 0;
    options.screen = how.screen;
    options.fullScreen = !how.screen.isEmpty();
    auto capture = [&](Form& f, FormView& v) {
        if (&f != target || !out.picture.isNull()) return;
        v.refresh();
        QCoreApplication::processEvents();
        out.picture = v.capture();
        if (how.inspect) how.inspect(f, v);
    };
    options.modalHook = [&](Form& f, FormView& v) {
        if (++opened > 50) throw std::runtime_error("more than 50 forms opened");
        capture(f, v);   // returning leaves the form: the runtime takes it off
    };
    options.beforeClose = capture;   // forms that do their work on opening
    options.messageHook = [&](const Message& m) {
        out.shown.push_back(m.text);
        return m.buttons == MsgButtons::YesNo ? m.defaultAnswer : MsgAnswer::Ok;
    };
    QtHost host(options);
    Runtime rt(host, *inst.store, session, clock, paths, commands);
    host.attach(rt);
    logIn(rt);
    prepareFor(target->programName(), session);

    rt.openForm(std::move(form));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    out.failures = host.failures();
    return out;
}

inline std::vector<std::string> formNames() {
    registerAllForms();
    return FormRegistry::instance().names();
}

} // namespace ludramek::qt::screens
