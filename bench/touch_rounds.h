// The rounds of a restaurant's day, touch by touch, on the demonstration's
// records, as a workstation's screen takes them:
//   waiter   the waiter (2222) logs in, opens a free table, orders three
//            products by code, sends them to the kitchen, orders one more,
//            and moves a sent line to another table with the supervisor's
//            key (3333), then goes back to the map;
//   cashier  the cashier (1111) logs in, opens a free table, orders two
//            products, invoices them (the customer dialog, a customer on
//            file), pays them in bolívares, and prints the X close of the
//            cash box with the supervisor's key.
// Each round is one run of the program: the installation is opened anew
// (its store connected) before its first touch, as a workstation starts.
// touch_rounds_bench runs them and counts what each touch costs.
#pragma once
#include "app/headless.h"

#include <functional>
#include <string>
#include <vector>

namespace ludramek::bench {

// One touch of a person at the screen (typing a code counts as one), the
// form it leaves on top and the message box it leaves waiting for an
// answer, if any (its text's beginning): the round fails when another form
// is on top, or a message box waits where none should or another does.
struct Touch {
    std::string name;
    std::function<void(HeadlessHost&)> act;
    std::string form;
    std::string message = {};
};

struct Round {
    std::string name;
    std::vector<Touch> touches;
};

// The waiter's round number `n` (from 0): each on a table of its own and
// another table for the line moved (at most kMostWaiterRounds).
Round waiterRound(int n);
inline constexpr int kMostWaiterRounds = 6;
// The cashier's round, on a table none of the waiter's rounds takes.
Round cashierRound();

} // namespace ludramek::bench
