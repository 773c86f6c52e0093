/*
 * Drives the date picker through a headless host and checks the date it shows, the control that
 * has the focus and the date it answers. Each test opens a call with a caller's date, acts on the
 * window, and compares. The calendar is read from the live window, while the answer is read from
 * the call and so can be checked after the form has closed.
 */
#include "forms/common/date_picker.h"

#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>
#include <optional>

namespace ludramek {
namespace {

constexpr const char* kForm = "FRMFECHA";

class DatePickerTest : public ::testing::Test {
protected:
    // Emplacing replaces the previous call, which lets one test open the form several times; the
    // tests close the window before they open the next.
    void open(const char* callersDate) { call.emplace(fx, DatePickerCall::Request{.date = callersDate}); }
    std::string_view picked() const { return call->answer().date.view(); }
    bool isOpen() const { return fx.host.find(kForm) != nullptr; }
    // Reads the topmost window, so it may be used only while the picker is open.
    const Control& calendar() const { return fx.host.top()->c("Calendario"); }
    std::string shown() const {
        char t[16];
        std::snprintf(t, sizeof t, "%02d/%02d/%04d", calendar().day, calendar().month, calendar().year);
        return t;
    }
    testing::Fixture fx;
    std::optional<testing::CallUnderTest<DatePickerCall>> call;
};

TEST_F(DatePickerTest, StartsOnTheCallersDateOrToday) {
    open("20231115");
    EXPECT_EQ(shown(), "15/11/2023");
    fx.host.click("btnSalir");
    open("00000000");   // an empty date box: today's month
    // The expected day is what the fixture's clock gives as today.
    EXPECT_EQ(shown(), "05/03/2024");
    EXPECT_NE(calendar().def().caption.find("Dom,Lun,Mar,Mie,Jue,Vie,Sab"), std::string::npos);
    EXPECT_NE(calendar().def().caption.find("Septiembre"), std::string::npos);
}

TEST_F(DatePickerTest, ClickingADayAnswersIt) {
    open("20240305");
    // This one call sets the date and raises the click, which is why the form is expected to be
    // closed right after it.
    fx.host.setDate("Calendario", 1, 2, 2025);   // a click on 1 February 2025
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(picked(), "20250201");
}

TEST_F(DatePickerTest, MonthButtonsStepAcrossYears) {
    const struct {
        const char* start;
        const char* button;
        int presses;
        const char* shown;
    } cases[] = {
        {"20240115", "cmMesAnterior", 1, "15/12/2023"},
        {"20231215", "cmMesSiguiente", 1, "15/01/2024"},
        {"20240710", "cmMesSiguiente", 12, "10/07/2025"},
        {"20240710", "cmMesAnterior", 12, "10/07/2023"},
        {"20240131", "cmMesSiguiente", 1, "29/02/2024"},   // the day stays inside the month
        {"20250331", "cmMesAnterior", 1, "28/02/2025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.button);
        open(c.start);
        // Twelve presses forward from July 2024 pass from December to January once and end in July
        // 2025, so the year has to change exactly once.
        for (int i = 0; i < c.presses; ++i) fx.host.click(c.button);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(fx.host.top()->focused()->name(), "btnSalir");
        fx.host.click("btnSalir");
        EXPECT_FALSE(isOpen());
        // The answer must still be the start date, however far the calendar was moved before
        // leaving.
        EXPECT_EQ(picked(), c.start);
    }
}

TEST_F(DatePickerTest, LeavingWithoutAClickKeepsTheCallersDate) {
    // Escape is handled control by control, so each control that can hold the focus has a case of
    // its own.
    const struct {
        const char* how;
        std::function<void(HeadlessHost&)> leave;
    } cases[] = {
        {"Salir", [](HeadlessHost& h) { h.click("btnSalir"); }},
        {"Escape on <", [](HeadlessHost& h) { h.focus("cmMesAnterior"); h.key(keys::Escape); }},
        {"Escape on >", [](HeadlessHost& h) { h.focus("cmMesSiguiente"); h.key(keys::Escape); }},
        {"Escape on Salir", [](HeadlessHost& h) { h.focus("btnSalir"); h.key(keys::Escape); }},
        {"Escape on the calendar", [](HeadlessHost& h) { h.focus("Calendario"); h.key(keys::Escape); }},
        {"Enter on the focused Salir", [](HeadlessHost& h) { h.focus("btnSalir"); h.key(keys::Enter); }},
        {"window close box", [](HeadlessHost& h) { h.closeWindow(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // With a date that is not real the calendar shows today, so a way out that wrongly
        // answered the shown date would fail the comparison with the zeros.
        open("00000000");
        c.leave(fx.host);
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(picked(), "00000000");
    }
}

} // namespace
} // namespace ludramek
