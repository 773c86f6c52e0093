// Forms that open onto data, on the real window: the order screen, the
// payment screen, the document query and the close screen each come on the
// screen as their opening filled them, never first empty (the table, the
// waiter and the date blank, no group buttons) and filled a moment later. A
// watch on the application's thread notes what each form's window holds at
// the moment it is first shown.
#include "app/qt/form_view.h"
#include "app/qt/testing/demo_run.h"
#include "app/qt/testing/demo_steps.h"
#include "app/qt/touch_button.h"
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <map>
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

// What a form's window held when it was first shown: per control ("name" or
// "name(i)") what it showed (a text, a caption, "N rows", "N items"; a
// hidden button "").
struct FirstSight {
    std::string form;
    std::map<std::string, std::string> shows;
};

class FirstSights : public QObject {
public:
    std::vector<FirstSight> seen;   // on the application's thread only

    // The last first sight of `form`.
    FirstSight last(const std::string& form) const {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->form == form) return *it;
        return {};
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* v = qobject_cast<FormView*>(o);
        if (e->type() != QEvent::Show || !v || !v->form() || v->property("firstSight").toBool()) return false;
        v->setProperty("firstSight", true);
        FirstSight sight{v->form()->programName(), {}};
        for (Control* c : v->form()->controls()) {
            const QWidget* w = v->widgetOf(c);
            std::string shown;
            if (auto* b = qobject_cast<const TouchButton*>(w)) shown = b->isHidden() ? "" : b->caption().toStdString();
            else if (auto* l = qobject_cast<const QLabel*>(w)) shown = l->text().toStdString();
            else if (auto* t = qobject_cast<const QLineEdit*>(w)) shown = t->text().toStdString();
            else if (auto* list = qobject_cast<const QTreeWidget*>(w)) shown = std::to_string(list->topLevelItemCount()) + " rows";
            else if (auto* combo = qobject_cast<const QComboBox*>(w)) shown = std::to_string(combo->count()) + " items";
            sight.shows[c->index() ? c->name() + "(" + std::to_string(c->index()) + ")" : c->name()] = shown;
        }
        seen.push_back(std::move(sight));
        return false;
    }
};

TEST(RealWindowOpening, FormsOpeningOntoDataAreFirstShownFilled) {
    DemoRun demo("opening");
    FirstSights sights;
    qApp->installEventFilter(&sights);
    const auto first = [&](WindowDriver& d, const std::string& form) {
        return d.onScreen([&] { return sights.last(form); });
    };
    demo.run([&](WindowDriver& d) {
        logIn(d, "1111");

        d.step("a free table and its waiter");
        d.click("mesa", 1);
        d.click("mesonero", 2);
        d.waitForm("FRMPEDIDOS");
        FirstSight order = first(d, "FRMPEDIDOS");
        EXPECT_EQ(order.shows["lblMesa"], "S01");
        EXPECT_EQ(order.shows["lblMesonero"], "2");
        EXPECT_EQ(order.shows["lblFecha"], "05/03/2024");
        EXPECT_EQ(order.shows["lblProximoDocumento"], "01-00000001");
        EXPECT_EQ(order.shows["Pedido(1)"], "ENTRADAS");   // the group buttons
        typeProduct(d, "D04");
        const std::string total = d.caption("lblTotal");
        d.click("BtnMesas");
        d.waitForm("FRMESCOGERMESA");

        d.step("the table again, with its order");
        d.click("mesa", 1);
        d.waitForm("FRMPEDIDOS");
        order = first(d, "FRMPEDIDOS");
        EXPECT_EQ(order.shows["ListViewPedido"], "1 rows");
        EXPECT_EQ(order.shows["lblTotal"], total);

        d.step("the payment screen");
        invoice(d, "J298765432");
        FirstSight payment = first(d, "FRMCANCELACION");
        EXPECT_EQ(payment.shows["lblMesa"], "S01");
        EXPECT_EQ(payment.shows["lblTotalFactura"], total);
        EXPECT_EQ(payment.shows["btnFormaPago(1)"], d.caption("btnFormaPago", 1));
        payInCash(d);

        d.step("the document query");
        d.click("btnOpciones");
        d.waitForm("FRMOPCIONESADICIONALES");
        d.click("btnImprimirDocumento");
        d.waitForm("FRMCONSULTADOCUMENTOS");
        EXPECT_EQ(first(d, "FRMCONSULTADOCUMENTOS").shows["ListViewDocumentos"],
                  std::to_string(d.rowCount("ListViewDocumentos")) + " rows");
        exitTo(d, "FRMOPCIONESADICIONALES");

        d.step("the close screen");
        d.click("btnCorteParcial");
        if (d.topForm() == "FRMAUTORIZACION") {
            d.type("3333");
            d.key("Return");
        }
        d.waitForm("FRMCIERRECAJA");
        FirstSight close = first(d, "FRMCIERRECAJA");
        EXPECT_EQ(close.shows["lblFecha"], "05/03/2024");
        EXPECT_EQ(close.shows["cmbCaja"], d.onScreen([&] {
            return std::to_string(demo.rt.top()->c("cmbCaja").items.size()) + " items";
        }));
        exitTo(d, "FRMOPCIONESADICIONALES");
        exitTo(d, "FRMESCOGERMESA");
        leaveSystem(d);
    });
    qApp->removeEventFilter(&sights);
    EXPECT_TRUE(demo.driver.problems().empty());
}

} // namespace
} // namespace ludramek::qt::real
