// What the report selection screens (sales by document, sales by product)
// share: their controls' layout, their option groups, keys, pictures, date
// boxes and close-number boxes.
#pragma once
#include "app/form.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ludramek {

// Builds a selection screen's definition from top to bottom.
struct ReportScreenLayout {
    ReportScreenLayout(const std::string& name, const std::string& title);
    // "Caja:" cmbCaja.
    void cashBox();
    // A check box on a row of its own.
    void check(const std::string& name, const std::string& caption);
    // The date group alone: txtFechaDesde/Hasta, their labels and calendars.
    void dateRows();
    // cashBox(), and the frame CmOrigenReporte with optOrigenReporte
    // 1 "Caja Abierta", 2 "Histórico x Cierre", 3 "Histórico x Fecha".
    void cashBoxAndSource();
    // The close group (txtCierreDesde/Hasta, their labels and look-up
    // buttons) and the date group (txtFechaDesde/Hasta, labels, calendars).
    void ranges();
    // A frame with an option-button array; the first option selected.
    void options(const std::string& frame, const std::string& caption, const std::string& name,
                 std::initializer_list<const char*> captions);
    // A text box with its label on one row.
    void textRow(const std::string& label, const std::string& caption, const std::string& box, int maxLength);
    // A look-up button beside text box `box` (placed on the box's row).
    void lookUpButton(const std::string& name, const std::string& tooltip, const std::string& box);
    // "Impresora:" cmbImpresora, and btnPreliminar, btnImprimir, btnSalir.
    void printerAndButtons();

    FormDef def;
    int top = 240;
    int tab = 0;
};

// The position (1..count) of the selected element of an option array; 1 when
// none is selected. The screens record it when the focus leaves the group.
int chosenOption(Form& form, const std::string& name, int count);

// Enter in the first control of each pair moves the focus to the second;
// Escape in those and in `escapeCloses` closes the screen without a report.
void bindReportScreenKeys(Form& form, std::vector<std::pair<std::string, std::string>> enterMoves,
                          std::vector<std::string> escapeCloses);

// The buttons' pictures from the company's picture folder.
void setReportButtonPictures(Form& form);

// A date box's DD/MM/YYYY as the YYYYMMDD key the walks compare; a text that
// is not a date gives "" (which lists nothing).
std::string typedDateKey(const std::string& text);
// A close-number box's value (its last eight digits); 0 when not a number.
long typedCloseNumber(const std::string& text);

// The calendar for date box `box`: opens on the box's date; a chosen day
// fills the box as DD/MM/YYYY, leaving the calendar keeps it.
void pickReportDate(Form& form, const std::string& box);

} // namespace ludramek
