// The floor map of the table screen: for one dining area, which table sits on
// each of the 42 table buttons, with its caption (name, waiter, customer or
// time lock) and its colour (free, in use, pre-bill printed, unpaid document,
// time lock, seats in use), and whether the area's button turns yellow.
// Reading the map is separate from drawing it, so the map can be read (and
// compared) without a screen.
#pragma once
#include "app/form.h"
#include "data/record_read.h"
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class Store;
class Clock;
struct Session;

struct FloorButton {
    std::string code;            // the table code on the button (20 bytes, as stored)
    std::string caption;         // screen text, "\n" between lines
    Color back = colors::LightGrey;
    bool enabled = true;
    bool seatsInUse = false;     // a seat sub-table has an amount or an unpaid document
};

struct FloorMap {
    static constexpr int kButtons = 42;
    std::vector<FloorButton> buttons;   // in button order, at most 42
    bool areaInUse = false;             // a table in use or an unpaid document in the area
    // Tables whose time lock has expired, each as its message text, in the
    // order the tables were read.
    std::vector<std::string> expiredLocks;
    // failed() when a file the map needs could not be read (a damaged file):
    // the map then shows no table rather than tables in the wrong state.
    ReadResult read;
};

// A table under its time lock, as the map read it: until when, and its
// description.
struct FloorTimeLock {
    std::string until, hour, description;
};

// The maps a screen drew, per area, with the store's change count they were
// read at (Store::changeCount): while the count has not moved and the
// session's switches are the same, an area's map is drawn again without
// reading a record (the day's invoices above all). Only readFloorMap fills
// it; the table screen keeps one for as long as it lives.
struct FloorMapMemory {
    struct Area {
        FloorMap map;                      // without its expired locks
        std::string switches;              // the session's switches it was read with
        std::vector<FloorTimeLock> locks;  // its tables under a time lock, in read order
    };
    bool known = false;
    std::uint64_t changeCount = 0;
    std::map<std::string, Area, std::less<>> areas;
};

// Reads the map of the dining area `areaCode` (one character; empty matches
// no table), its reads in one read snapshot. Takes the switches from the
// session's company, cash-box and user records; while a table under its time
// lock is read, sets FECHA-SISTEMA from the clock. With
// `memory`, the area's map is the one kept there when nothing changed since
// it was read, and the map read is kept there otherwise.
FloorMap readFloorMap(Store& store, Session& session, const Clock& clock, std::string_view areaCode,
                      FloorMapMemory* memory = nullptr);

// The pool-table check: `inUse` true when an order line of the table has a
// description beginning "HORA ENTRADA" (the entry-time line of a pool table).
// No order-line file means no line; failed() when the lines could not be read.
ReadResult poolTableInUse(Store& store, std::string_view tableCode, bool& inUse);

// The caption of a table button from its lines (Windows-1252 text): the
// non-blank lines in order, at most 50 characters counting a two-character
// line break, as screen text.
std::string floorCaption(const std::vector<std::string>& lines);

// A table code with "S" in position 5 is a seat sub-table of a split table.
bool isSeatTable(std::string_view code);

} // namespace ludramek
