/*
 * Builds fixed 40-column records for the customer display and passes them on through a file and
 * batch programs. The record functions lay texts at numbered columns over a row of blanks;
 * integerPart and cents drop the sign and the high digits, so an amount cannot outgrow its field.
 * showRecord then resets the display, writes the record and starts the program that shows it, in
 * that order.
 */
#include "devices/pole_display.h"
#include "data/lineseq.h"
#include <optional>
#include <string>

namespace ludramek {

namespace {

constexpr size_t kWidth = 40;

// The integer part cut to its last `n` digits, right-aligned in n positions,
// leading zeros as blanks and the units digit always shown.
std::string integerPart(const Decimal& v, int n) {
    // The high digits must go first: they keep the length within n, and the unsigned subtraction
    // below would wrap otherwise. With n = 7, 1234.50 gives three blanks and "1234".
    std::string digits = std::to_string(static_cast<long long>(v.abs().dropHighDigits(n).truncated(0).units()));
    return std::string(size_t(n) - digits.size(), ' ') + digits;
}

std::string cents(const Decimal& v) {
    // Cut, not rounded: 12.759 gives "75".
    const long long c = static_cast<long long>(v.abs().truncated(2).unitsAt(2) % 100);
    return std::string(1, char('0' + c / 10)) + char('0' + c % 10);
}

// A byte that a display line may carry: control characters become blanks.
char shown(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u < 0x20 || u == 0x7f) ? ' ' : c;
}

// Columns count from 1. Text beyond the end is dropped, so the record keeps its width.
void place(std::string& record, size_t column, std::string_view text) {
    for (size_t i = 0; i < text.size() && column - 1 + i < record.size(); ++i)
        record[column - 1 + i] = shown(text[i]);
}

std::optional<std::string> showRecord(const PoleDisplay& display, const std::string& record) {
    display.commands.run({"RVISOR.BAT"}, true);
    // A file that could not be written is not shown either.
    const FileOutcome written = writeInstallationFile(display.paths, kPoleDisplayFile, linesText({record}, kWidth));
    if (!written) return "No se pudo escribir " + fileAndCause(kPoleDisplayFile, written) + "!";
    display.commands.run({"VISOR.BAT"}, false);
    return std::nullopt;
}

} // namespace

void poleDisplayMessage(const PoleDisplay& display) {
    display.commands.run({"RVISOR.BAT"}, true);
    display.commands.run({"MENSAJE.BAT"}, true);
}

std::string poleLineRecord(std::string_view description, const Decimal& unitPriceWithVat,
                           const Decimal& quantity, const Decimal& orderTotal, bool quantityLayout) {
    std::string r(kWidth, ' ');
    const std::string price = integerPart(unitPriceWithVat, 7);
    if (quantityLayout) {
        // Whole units, last two digits: 125 shows as 25 and 0.250 as 00.
        const long long units = static_cast<long long>(quantity.abs().truncated(0).units() % 100);
        place(r, 1, "CANT:");
        place(r, 7, std::string(1, char('0' + units / 10)) + char('0' + units % 10));
        place(r, 10, "PVP:");
        // Blanks were set before this cut, so 1005.00 shows "005" and not "  5".
        place(r, 15, price.substr(4, 3));
    } else {
        place(r, 1, "(");
        place(r, 2, integerPart(orderTotal, 7).substr(3, 4));
        place(r, 6, ",");
        place(r, 7, cents(orderTotal));
        place(r, 9, ")");
        place(r, 14, price.substr(3, 4));
    }
    // Both layouts end the price's whole part at column 17, so the comma and cents are shared.
    place(r, 18, ",");
    place(r, 19, cents(unitPriceWithVat));
    place(r, 21, description.substr(0, 20));
    return r;
}

std::string poleTotalRecord(const Decimal& amount) {
    std::string r(kWidth, ' ');
    place(r, 1, integerPart(amount, 9));
    place(r, 10, ",");
    place(r, 11, cents(amount));
    place(r, 21, "TOTAL A CANCELAR...:");
    return r;
}

std::optional<std::string> poleDisplayLine(const PoleDisplay& display, std::string_view description,
                                           const Decimal& unitPriceWithVat, const Decimal& quantity,
                                           const Decimal& orderTotal) {
    return showRecord(display,
                      poleLineRecord(description, unitPriceWithVat, quantity, orderTotal, display.quantityLayout));
}

std::optional<std::string> poleDisplayTotal(const PoleDisplay& display, const Decimal& amount) {
    return showRecord(display, poleTotalRecord(amount));
}

} // namespace ludramek
