// How a payment settles, the one rule of the document payment and of the
// receivables payment: when the cash alone (kind 1) is over what is due, the
// excess is change and every other payment goes (its amount becomes 0, the
// received total is the cash); otherwise there is no change and, where the
// payment takes tips, whatever the kinds 1 to 8 pay beyond what is due and
// its charges is tip. What is still missing is what is due plus its charges
// less what was received, never below 0.
//
// `charges` (the IGTF of the payments) are owed on top of `due` but never
// make cash change: the cash is compared with `due` alone, and a payment
// dropped for the cash takes its charges with it.
//
// Where the two payments differ the rule takes a parameter: a document's
// payment counts an excess as tip, a receivable's has no tip; a receivable's
// received total keeps only its low 9 integer digits (each addition cut, as
// the screen's received sum holds no more), a document's is not cut.
#pragma once
#include "data/decimal.h"

#include <optional>
#include <vector>

namespace ludramek {

// The payment kinds the rules name: cash and the two foreign currencies.
inline constexpr int kCashKind = 1;
inline constexpr int kCurrency1Kind = 7;
inline constexpr int kCurrency2Kind = 8;

// One payment: its kind (1 cash, 2 cheque, 3 debit, 4 credit, 5 voucher,
// 6 other, 7 and 8 the foreign currencies; any other counts only in the
// received total) and its amount.
struct Tendered {
    int kind = 0;
    Decimal amount{0, 2};
};

struct ChangeRule {
    bool tipFromExcess = false;            // an excess over what is due is tip
    std::optional<int> receivedDigits;     // integer digits the received total keeps
};

inline constexpr ChangeRule kDocumentPayment{.tipFromExcess = true, .receivedDigits = std::nullopt};
inline constexpr ChangeRule kReceivablePayment{.tipFromExcess = false, .receivedDigits = 9};

struct Settlement {
    bool cashAlonePays = false;    // the cash is over what is due: the other payments went
    bool dropped = false;          // a payment with an amount was dropped for the cash
    std::vector<Decimal> amounts;  // per payment, in order, after dropping
    Decimal received{0, 2}, change{0, 2}, tip{0, 2}, missing{0, 2};
};

Settlement settle(const std::vector<Tendered>& paid, const Decimal& due, const Decimal& charges,
                  const ChangeRule& rule);

} // namespace ludramek
