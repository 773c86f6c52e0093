/*
 * Builds the calendar window and keeps the date it shows a real one while the user steps through
 * the months. The shown date lives in the calendar control itself, read by day, month and year and
 * changed through setMonth and setYear. The answer is separate: it is filled with the caller's
 * date on opening and replaced only by pick, so stepping the calendar does not alter it.
 */
#include "forms/common/date_picker.h"

#include "app/runtime.h"
#include "data/clock.h"
#include <algorithm>
#include <string>

namespace ludramek {

namespace {

constexpr const char* kCalendar = "Calendario";

} // namespace

FormDef DatePickerForm::definition() {
    FormDef d;
    d.name = "frmFecha";
    d.title = "Calendario";
    d.width = 5400;
    d.height = 5700;

    ControlDef back;
    back.name = "cmMesAnterior";
    back.caption = "<";
    back.left = 240; back.top = 120; back.width = 960; back.height = 720;
    back.fontSize = 18; back.bold = true;
    back.tabIndex = 1;
    d.controls.push_back(back);

    // Copying the back button keeps the size, top and font of both arrows the same; a change to
    // `back` above therefore reaches this one too.
    ControlDef forward = back;
    forward.name = "cmMesSiguiente";
    forward.caption = ">";
    forward.left = 4080;
    forward.tabIndex = 2;
    d.controls.push_back(forward);

    ControlDef cal;
    cal.name = kCalendar;
    cal.kind = ControlKind::Calendar;
    cal.caption = kCalendarNames;
    cal.left = 240; cal.top = 960; cal.width = 4800; cal.height = 3360;
    cal.fontSize = 12;
    cal.back = colors::White;
    cal.tabIndex = 0;
    d.controls.push_back(cal);

    ControlDef leave;
    leave.name = "btnSalir";
    leave.caption = "&Salir";
    leave.tooltip = "Presione para salir";
    leave.left = 3360; leave.top = 4440; leave.width = 1680; leave.height = 840;
    leave.fontSize = 12; leave.bold = true;
    leave.isDefault = true;
    leave.shortcut = "Alt+S";
    leave.tabIndex = 3;
    d.controls.push_back(leave);
    return d;
}

DatePickerForm::DatePickerForm() : Called(definition()) {
    onForm(Event::Opened, [this] { opening(); });
    on(kCalendar, Event::Click, [this](EventArgs&) { pick(); });
    // Escape on the calendar leaves too, without a date.
    on(kCalendar, Event::KeyPress, [this](EventArgs& a) { escapeCloses(a); });
    on("cmMesAnterior", Event::Click, [this](EventArgs&) { stepMonth(-1); });
    on("cmMesSiguiente", Event::Click, [this](EventArgs&) { stepMonth(+1); });
    on("cmMesAnterior", Event::KeyPress, [this](EventArgs& a) { escapeCloses(a); });
    on("cmMesSiguiente", Event::KeyPress, [this](EventArgs& a) { escapeCloses(a); });
    on("btnSalir", Event::KeyPress, [this](EventArgs& a) { escapeCloses(a); });
    on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
}

int DatePickerForm::day() const { return c(kCalendar).day; }
int DatePickerForm::month() const { return c(kCalendar).month; }
int DatePickerForm::year() const { return c(kCalendar).year; }

void DatePickerForm::setMonth(int month) {
    Control& cal = c(kCalendar);
    cal.month = std::clamp(month, 1, 12);
    // The day is clamped after the month is stored, since the limit depends on it: 31 January 2024
    // moved to February becomes 29. The lost days do not come back, so a further step shows 29
    // March.
    cal.day = std::clamp(cal.day, 1, daysInMonth(cal.year, cal.month));
}

void DatePickerForm::setYear(int year) {
    Control& cal = c(kCalendar);
    cal.year = std::clamp(year, 1, 9999);
    // Only 29 February is affected by a change of year: moved from 2024 to 2025 it becomes 28.
    cal.day = std::clamp(cal.day, 1, daysInMonth(cal.year, cal.month));
}

// The calendar starts on the caller's date when it is a real date, else on
// today's.
void DatePickerForm::opening() {
    Control& cal = c(kCalendar);
    // The caller's text is answered as it came, even when it is no real date: "00000000" goes back
    // unchanged although the calendar shows today.
    answer().date = request().date;
    if (const auto given = parseDate(request().date.view())) {
        cal.year = given->year;
        cal.month = given->month;
        cal.day = given->day;
    } else {
        DateTime now = rt().clock().now();
        cal.year = now.year;
        cal.month = now.month;
        cal.day = now.day;
    }
    setFocus(kCalendar);
}

void DatePickerForm::pick() {
    answer().date = dateText({year(), month(), day()});
    close();
}

// One month back or forward; on a change of year the year is set before the month.
void DatePickerForm::stepMonth(int delta) {
    int m = month() + delta;
    int y = year();
    if (m < 1) {
        // Stepping back from January 2024 gives m = 0, so the year becomes 2023 and m 12. At this
        // point the calendar is still on January, or on December going forward; both have 31 days,
        // so the change of year cuts no day.
        setYear(y - 1);
        m = 12;
    } else if (m > 12) {
        setYear(y + 1);
        m = 1;
    }
    setMonth(m);
    // The focus leaves the arrow, so pressing Enter after a step closes with the caller's date,
    // not with the month shown.
    setFocus("btnSalir");
}

void DatePickerForm::escapeCloses(EventArgs& a) {
    if (a.keyCode == keys::Escape) close();
}

} // namespace ludramek
