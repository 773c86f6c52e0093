// Message boxes on a real X display without a window manager, as a
// workstation shows them: every text whole, wrapped between words, the box
// sized to its text and wholly on the screen, answered by a tap.
#include "app/qt/testing/demo_run.h"
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace ludramek::qt::real {
namespace {

// The box's size against its text: no wider than the screen, and not much
// wider than its text needs (icon, margins and buttons aside).
struct BoxSize {
    QSize box, label;
};

BoxSize sizeOfBox(WindowDriver& d) {
    return d.onScreen([] {
        BoxSize s;
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return s;
        s.box = box->frameGeometry().size();
        for (const QLabel* l : box->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty()) s.label = l->size();
        return s;
    });
}

// The wrong key at the log-in, then the longest messages of the day (the
// X and Z closes), each answered with a tap on its button; the driver's
// checks find any text cut or any box off the screen.
TEST(RealWindowMessages, ShowTheirWholeTextWrappedOnTheScreen) {
    DemoRun demo("messages");
    const std::vector<std::string> texts = {
        "Espere Finalizar Reporte y Presione Aceptar para Imprimir Auditorias!",
        "Mesas Abiertas o Facturas no Cobradas!",
        "Está Seguro de realizar el CORTE Z de la Impresora?",
        "Conteo actualizado correctamente!",
        "Problemas con CAJAS: sin conexión con el servidor de datos! La mesa S01 quedó reabierta y su factura "
        "anulada. La nota de crédito del documento 0100000042 no llegó a la impresora fiscal: se enviará al entrar "
        "de nuevo.",
        // Longer than the screen is wide: it must break between words.
        "No se pudo imprimir el documento en la impresora de la caja: revise que esté encendida, que tenga "
        "papel y que el cable esté conectado, y vuelva a intentarlo desde la consulta de documentos.",
    };
    std::vector<BoxSize> sizes;
    demo.run([&](WindowDriver& d) {
        d.waitForm("FRMACCESO");
        d.type("9999");
        d.key("Return");
        d.answer("Aceptar", "Usuario no existe o está desactivado!");
        d.waitForm("FRMACCESO");
        for (const std::string& text : texts) {
            d.later([&demo, text] { demo.rt.message(text); });
            d.waitMessage();
            sizes.push_back(sizeOfBox(d));
            d.snapshot("message-" + std::to_string(sizes.size()));
            d.answer("Aceptar", text);
        }
        d.click("btnSalir");
    });
    EXPECT_TRUE(demo.driver.problems().empty());
    ASSERT_EQ(sizes.size(), texts.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_LE(sizes[i].box.width(), 1024) << texts[i];
        // Sized to its text: the text takes most of the box's width.
        EXPECT_GE(sizes[i].label.width() * 2, sizes[i].box.width()) << texts[i];
    }
    EXPECT_GT(sizes.back().label.height(), sizes.front().label.height()) << "the long text is not wrapped";
}

} // namespace
} // namespace ludramek::qt::real
