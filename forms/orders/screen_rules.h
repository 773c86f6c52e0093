// Which of the order screen's buttons can be used, whether the product box
// takes typing, and whether the decree-2602 button, the totals and the price
// button are shown: thirteen fixed rules over the user's rights, the company,
// cash-box and workstation switches, applied in order at every opening (a
// later rule wins where two set the same state). No other procedure of the
// screen changes these states.
#pragma once
#include <string>
#include <vector>

namespace ludramek {

class Form;
struct Session;

enum class ControlState { Enabled, Shown, Editable };

struct RuleTarget {
    const char* control;
    ControlState state;
};

struct ScreenRule {
    int number;
    // Whether the rule applies at all (rule 2 only with the local
    // configuration in force); nullptr: always.
    bool (*applies)(const Session&);
    bool (*condition)(const Session&);
    std::vector<RuleTarget> targets;
    bool valueWhenHolds;    // the state the targets get when the condition holds
};

const std::vector<ScreenRule>& orderScreenRules();

// Applies every rule to the screen's controls.
void applyOrderScreenRules(const Session& s, Form& screen);

} // namespace ludramek
