// Bump-bar tickets: a kitchen printer whose record has IMPRESORAS.BUMPBAR 1
// gets its tickets as XML files in the folder IMPRESORAS.DESTINO, laid out
// by four templates common to every cash box: DATA\BUMPBARENC.TXT (header),
// BUMPBARREN.TXT (written once per line), BUMPBARPIE.TXT (footer) and
// BUMPBARCON.TXT (read, never written). Each keeps at most 20 lines; the
// line template's block is as many of its first lines as it has non-blank
// ones. Only "@" placeholders are expanded: "|nnn" stays text.
//
// Fields: 1 cash box and ticket number (10), 2 and 7 the printer's name,
// 3 "1", 4 "0", 5 blank, 6 the user, 8 "00", 9 the table, 10 and 11 the
// waiter's code and name, 12 the order number; line n (base b = 100 +
// 10 (n - 1)): b+1 product, b+2 "1", b+3 description, b+4 blank, b+5
// quantity, b+6 group mark, b+7 line number, b+8 printer name. Values are
// escaped for XML text.
#pragma once
#include "data/paths.h"
#include "data/record.h"
#include "printing/kitchen/ticket_fields.h"
#include "printing/templates/template_params.h"
#include "printing/templates/template_set.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek::kitchen {

inline constexpr std::string_view kBumpBarSizeMessage = "Tamaño del documento Bump Bar inválido!";

// The bump-bar row of the template engine.
inline constexpr printing::TemplateParams kBumpBarParams{
    {"BUMPBARENC", 20, 20}, {"BUMPBARREN", 1000, 20}, {"BUMPBARPIE", 20, 20},
    80, 150, 150, 150, 600, 150, printing::ControlCodes{}, false, {}, kBumpBarSizeMessage};

struct BumpBarTemplates {
    printing::TemplateSet set;
    int headerLines = 0;
    int blockLines = 0;  // the line template's non-blank lines
    int footerLines = 0;
};
BumpBarTemplates loadBumpBarTemplates(const PathResolver& paths);

// `text` with &, <, >, " and ' written as XML entities.
std::string xmlEscaped(std::string_view text);

// The file of a bump-bar ticket: the destination folder as written (its
// used length; it ends with its own separator), the cash box, "-", the
// number, ".XML": "C:\BUMP\" + "01" + "00000042" gives C:\BUMP\01-00000042.XML.
// nullopt when the destination is blank.
std::optional<std::string> bumpBarFileName(std::string_view destino, std::string_view caja,
                                           std::string_view numero8);

struct BumpBarHeader {
    std::string caja, numero8, printerName, userName, mesa, waiterCode, waiterName, orderNumber;
};
// Fills `t` (cleared first) from the header values and the ticket's lines.
void fillBumpBarFields(printing::FieldTable& t, const BumpBarHeader& h, const LineLayout& l,
                       const std::vector<Record>& lines, bool quantityDecimals);

} // namespace ludramek::kitchen
