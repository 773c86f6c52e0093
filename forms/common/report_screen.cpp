/*
 * Lays out the report selection screens and gives their controls a common behaviour. The row
 * methods add controls to def at the running top, then move top down and take the next tab
 * numbers, so the order of calls sets both the place on the screen and the tab order.
 * printerAndButtons has to come last, because it fixes the form's height. The free functions work
 * on the finished form: its keys, pictures, chosen options, and typed dates and close numbers.
 */
#include "forms/common/report_screen.h"

#include "app/form_keys.h"
#include "app/picture_path.h"
#include "app/calls/common.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/calendar.h"
#include "data/clock.h"

#include <cctype>

namespace ludramek {

namespace {

// The columns fit inside the frame width: the widest box ends at 2160 + 4800 = 6960, the frame at
// 240 + 7200 = 7440. With the same margin on the right the form is 7680 wide.
constexpr int kLeft = 240, kLabelWidth = 1800, kBoxLeft = 2160, kRow = 480, kWidth = 7200;

// Index 0 is for a control that stands alone; the elements of an option array are numbered from 1.
ControlDef control(const std::string& name, ControlKind kind, int left, int top, int width, int height,
                   const std::string& caption = "", int index = 0) {
    ControlDef d;
    d.name = name;
    d.kind = kind;
    d.left = left;
    d.top = top;
    d.width = width;
    d.height = height;
    d.caption = caption;
    d.index = index;
    return d;
}

} // namespace

ReportScreenLayout::ReportScreenLayout(const std::string& name, const std::string& title) {
    def.name = name;
    def.title = title;
    def.width = kWidth + 2 * kLeft;
}

void ReportScreenLayout::cashBox() {
    def.controls.push_back(control("CmStatic14", ControlKind::Static, kLeft, top, kLabelWidth, 360, "Caja:"));
    ControlDef box = control("cmbCaja", ControlKind::Combo, kBoxLeft, top, 4800, 360);
    box.tooltip = "Seleccione la caja";
    box.tabIndex = tab++;
    def.controls.push_back(box);
    top += kRow;
}

void ReportScreenLayout::check(const std::string& name, const std::string& caption) {
    ControlDef d = control(name, ControlKind::Check, kBoxLeft, top, 3600, 360, caption);
    d.tabIndex = tab++;
    def.controls.push_back(d);
    top += kRow;
}

void ReportScreenLayout::cashBoxAndSource() {
    // The order of these captions fixes the numbers that chosenOption gives back, so a new source
    // belongs at the end.
    cashBox();
    options("CmOrigenReporte", "Origen Reporte", "optOrigenReporte",
            {"Caja Abierta", "Histórico x Cierre", "Histórico x Fecha"});
}

void ReportScreenLayout::options(const std::string& frame, const std::string& caption, const std::string& name,
                                 std::initializer_list<const char*> captions) {
    // With three captions the frame is 360 * 3 + 360 = 1440 high. The last option starts 1020
    // below the frame's top and ends at 1350, inside it, and top moves by 1560, which leaves a gap
    // of 120 before the next row.
    const int rows = int(captions.size());
    def.controls.push_back(control(frame, ControlKind::Frame, kLeft, top, kWidth, 360 * rows + 360, caption));
    int i = 1;
    for (const char* text : captions) {
        ControlDef o = control(name, ControlKind::Option, kLeft + 240, top + 300 + 360 * (i - 1), 4000, 330, text, i);
        o.tabIndex = tab++;
        def.controls.push_back(o);
        ++i;
    }
    top += 360 * rows + 480;
}

void ReportScreenLayout::textRow(const std::string& label, const std::string& caption, const std::string& box,
                                 int maxLength) {
    def.controls.push_back(control(label, ControlKind::Label, kLeft, top, kLabelWidth, 360, caption));
    ControlDef t = control(box, ControlKind::TextBox, kBoxLeft, top, 2400, 360);
    t.maxLength = maxLength;
    t.tabIndex = tab++;
    def.controls.push_back(t);
    top += kRow;
}

void ReportScreenLayout::ranges() {
    // textRow moves top, so the starting row is kept to place the buttons beside their boxes and
    // to lay the date group over the close group. Each group takes two rows, 960 in all, so what
    // follows lies below either one.
    const int start = top;
    textRow("lblCierreDesde", "Desde Cierre:", "txtCierreDesde", 8);
    textRow("lblCierreHasta", "Hasta Cierre:", "txtCierreHasta", 8);
    for (const char* b : {"btnConsultarCierreDesde", "btnConsultarCierreHasta"}) {
        // Character 18 is the first after "btnConsultarCierre": 'D' (Desde) puts the button on the
        // first row, 'H' (Hasta) one kRow lower.
        ControlDef d = control(b, ControlKind::Button, kBoxLeft + 2520, start + (b[18] == 'D' ? 0 : kRow), 480, 360);
        d.tooltip = b[18] == 'D' ? "Presione para consultar cierre inicial" : "Presione para consultar cierre final";
        def.controls.push_back(d);
    }
    top = start;   // the date group takes the same place: only one is shown
    dateRows();
}

void ReportScreenLayout::dateRows() {
    const int start = top;
    textRow("lblFechaDesde", "Desde Fecha:", "txtFechaDesde", 10);
    textRow("lblFechaHasta", "Hasta Fecha:", "txtFechaHasta", 10);
    for (const char* b : {"btnFechaDesde", "btnFechaHasta"}) {
        // Here the deciding letter is character 8, just after "btnFecha". A renamed button needs
        // its position checked again.
        ControlDef d = control(b, ControlKind::Button, kBoxLeft + 2520, start + (b[8] == 'D' ? 0 : kRow), 480, 360);
        d.tooltip = "Presione para buscar fecha";
        def.controls.push_back(d);
    }
}

void ReportScreenLayout::lookUpButton(const std::string& name, const std::string& tooltip, const std::string& box) {
    // Add the text box before its button: if no control has that name, the button lands on the
    // next free row. top does not move, since the button shares a row.
    int row = top;
    for (const ControlDef& d : def.controls)
        if (d.name == box) row = d.top;
    ControlDef b = control(name, ControlKind::Button, kBoxLeft + 2520, row, 480, 360);
    b.tooltip = tooltip;
    def.controls.push_back(b);
}

void ReportScreenLayout::printerAndButtons() {
    def.controls.push_back(control("CmStatic13", ControlKind::Static, kLeft, top, kLabelWidth, 360, "Impresora:"));
    ControlDef printers = control("cmbImpresora", ControlKind::Combo, kBoxLeft, top, 4800, 360);
    printers.tooltip = "Seleccione la impresora";
    printers.tabIndex = tab++;
    def.controls.push_back(printers);
    top += kRow + 120;
    const struct {
        const char* name;
        const char* caption;
        const char* tooltip;
    } buttons[] = {{"btnPreliminar", "&Preliminar", "Presione para preliminar"},
                   {"btnImprimir", "&Imprimir", "Presione para imprimir"},
                   {"btnSalir", "&Salir", "Presione para salir"}};
    int left = kLeft;
    for (const auto& b : buttons) {
        ControlDef d = control(b.name, ControlKind::Button, left, top, 2280, 900, b.caption);
        d.tooltip = b.tooltip;
        d.tabIndex = tab++;
        def.controls.push_back(d);
        // The step of 2460 leaves 180 between buttons 2280 wide, and the third ends at 240 + 4920
        // + 2280 = 7440, level with the frames' right edge.
        left += 2460;
    }
    top += 1140;
    // The height is taken from top as it stands now, so rows added later would fall outside it.
    def.height = top + 480;
}

int chosenOption(Form& form, const std::string& name, int count) {
    // Starting from 1 gives a usable answer when nothing is selected; if several elements were
    // set, the highest would win.
    int chosen = 1;
    for (int i = 1; i <= count; ++i)
        if (form.c(name, i).value) chosen = i;
    return chosen;
}

void bindReportScreenKeys(Form& form, std::vector<std::pair<std::string, std::string>> enterMoves,
                          std::vector<std::string> escapeCloses) {
    for (const auto& [from, to] : enterMoves) {
        const std::string target = to;
        // The index is settled when the keys are bound, so the target controls must already exist.
        // An option array is entered at element 1, a single control at 0.
        const int targetIndex = form.array(to).empty() ? 0 : 1;
        // The target is captured by value because enterMoves is gone once this function returns,
        // while the handler runs later.
        form.on(from, Event::KeyPress, [&form, target, targetIndex](EventArgs& a) {
            if (a.keyCode == keys::Enter) form.setFocus(target, targetIndex);
            else if (a.keyCode == keys::Escape) form.close();
        });
    }
    for (const auto& name : escapeCloses)
        form.on(name, Event::KeyPress, [&form](EventArgs& a) {
            if (a.keyCode == keys::Escape) form.close();
        });
}

void setReportButtonPictures(Form& form) {
    const struct {
        const char* control;
        const char* file;
    } pictures[] = {{"btnSalir", "SALIRP.BMP"},           {"btnConsultarCierreDesde", "BUSCAR.BMP"},
                    {"btnConsultarCierreHasta", "BUSCAR.BMP"}, {"btnFechaDesde", "CALENDAR.BMP"},
                    {"btnFechaHasta", "CALENDAR.BMP"},      {"btnImprimir", "IMPRESOR.BMP"},
                    {"btnConsultarDesde", "BUSCAR.BMP"},    {"btnConsultarHasta", "BUSCAR.BMP"},
                    {"btnPreliminar", "MONITOR.BMP"}};
    for (const auto& p : pictures)
        if (form.has(p.control)) form.c(p.control).picture = campoPicture(form.rt(), p.file);
}

std::string typedDateKey(const std::string& text) {
    // The size test comes first, so the indexing and substr calls below stay inside the text.
    // Characters after the tenth are ignored.
    if (text.size() < 10 || text[2] != '/' || text[5] != '/') return "";
    // "05/03/2024" becomes "20240305"; with the year first, comparing keys as text follows the
    // order of dates.
    const std::string key = text.substr(6, 4) + text.substr(3, 2) + text.substr(0, 2);
    return parseDate(key) ? key : "";
}

long typedCloseNumber(const std::string& text) {
    long n = 0;
    bool digits = false;
    for (char ch : text) {
        if (ch == ' ') continue;
        if (!std::isdigit(static_cast<unsigned char>(ch))) return 0;
        // Cutting at each digit keeps the last eight, "123456789" giving 23456789, and n * 10 + 9
        // never passes 999999999, which fits a 32-bit long. Blanks are skipped wherever they
        // stand, while any other character makes the whole text 0.
        n = (n * 10 + (ch - '0')) % 100000000;
        digits = true;
    }
    return digits ? n : 0;
}

void pickReportDate(Form& form, const std::string& box) {
    const std::string key = typedDateKey(form.c(box).text);
    const DatePickerCall::Request asked{.date = key.empty() ? std::string(8, '0') : key};
    const auto picked = form.rt().call<DatePickerCall>(asked);
    // When the calendar returns nothing, the date it was asked with is used, so a valid date in
    // the box comes back as the same day. Text that is not a date is not restored.
    const auto chosen = parseDate((picked ? picked->date : asked.date).view());
    form.c(box).text = chosen ? showDate(dateText(*chosen)) : "";
}

} // namespace ludramek
