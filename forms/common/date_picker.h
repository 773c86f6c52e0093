// frmFecha: picks a date from a month calendar. A click on a day answers it
// as YYYYMMDD and closes; "<" and ">" step the calendar one month; Salir,
// Escape and the window's close box answer the caller's date.
#pragma once
#include "app/calls/common.h"
#include "app/form.h"

namespace ludramek {

// Day and month names the calendar shows, kept in the control's caption as
// two comma-separated lines: day names (Sunday first), then month names.
inline constexpr const char* kCalendarNames =
    "Dom,Lun,Mar,Mie,Jue,Vie,Sab\n"
    "Enero,Febrero,Marzo,Abril,Mayo,Junio,Julio,Agosto,Septiembre,Octubre,Noviembre,Diciembre";

class DatePickerForm : public Called<DatePickerCall> {
public:
    DatePickerForm();
    static FormDef definition();

    // The calendar's operations: its current day, month and year, and
    // setting the month or the year shown (the day is kept within the month).
    int day() const;
    int month() const;
    int year() const;
    void setMonth(int month);
    void setYear(int year);

private:
    void opening();
    void pick();
    void stepMonth(int delta);
    void escapeCloses(EventArgs& a);
};

} // namespace ludramek
