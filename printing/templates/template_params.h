// The one document-template engine lays out every printed document: the
// non-fiscal document, its reprint from the history files, the pre-bill, the
// kitchen ticket and the voided-line ticket. What differs between them is a
// row of parameters (TemplateParams); the rows below are the system's.
//
// A template set is three text files in "DATA\": a header, an item block
// repeated once per document item, and a footer, named stem + set code +
// ".TXT" (DATA\ENCABEZAD01.TXT). Their lines are literal text with field
// placeholders (@nnnTww, @nnn) and printer sequences (|nnn): see
// line_expansion.h.
//
// What the engine does not decide stays with the printing form: which cash
// box gives the set code and the line counts, the copies, the output file's
// name, the print command and the ticket counter.
#pragma once
#include <array>
#include <initializer_list>
#include <string_view>

namespace ludramek::printing {

// The control-byte table (TABLA-CARACTERES): the codes of a printer sequence
// that give their own byte. Every other code gives the byte 00, so a
// sequence can produce neither "@" nor "|".
class ControlCodes {
public:
    constexpr ControlCodes(std::initializer_list<int> codes) {
        for (int c : codes)
            if (c > 0 && c < 256) listed_[size_t(c)] = true;
    }
    // The same table without `codes`.
    constexpr ControlCodes without(std::initializer_list<int> codes) const {
        ControlCodes out = *this;
        for (int c : codes)
            if (c > 0 && c < 256) out.listed_[size_t(c)] = false;
        return out;
    }
    // The byte for a group's code (000 to 999).
    constexpr char byteFor(int code) const {
        return code > 0 && code < 256 && listed_[size_t(code)] ? char(code) : '\0';
    }

private:
    std::array<bool, 256> listed_{};
};

// One part of a template set.
struct TemplatePart {
    std::string_view stem;  // "ENCABEZAD": the file is DATA\<stem><set code>.TXT
    int area;               // lines the part can print (the item part: all items' lines)
    int load;               // lines kept from the file (the item block's lines)
};

struct TemplateParams {
    TemplatePart header;
    TemplatePart items;
    TemplatePart footer;
    int templateWidth;  // characters read from each template line
    int lineWidth;      // characters of a line while fields are inserted
    int scanWidth;      // last position looked at for placeholders
    int outputWidth;    // most characters a written line keeps
    int fieldCount;     // entries of the field table, numbered from 1
    int fieldWidth;     // characters of each entry
    ControlCodes controlCodes;
    // Footer lines whose expansion begins with "NOSEIMPRIME" (an unused
    // payment line) are left out.
    bool dropNoPrintFooters;
    // Bytes laid over the start of the first header line of every copy.
    std::string_view banner;
    // Shown when the line counts do not fit the areas (nothing is written).
    std::string_view sizeMessage;
};

inline constexpr ControlCodes kDocumentControlCodes{1,  3,  4,  5,  6,  7,  8,  9,  12,  14,  15,  16, 18,
                                                    27, 29, 32, 33, 48, 49, 71, 86, 114, 128, 129, 139};
inline constexpr ControlCodes kKitchenControlCodes = kDocumentControlCodes.without({9, 129, 139});
inline constexpr ControlCodes kVoidedTicketControlCodes = kKitchenControlCodes.without({29, 86});

inline constexpr std::string_view kDocumentSizeMessage = "Tamaños del documento inválidos!";
inline constexpr std::string_view kTicketSizeMessage = "Tamaño del documento inválido!";
// Expanded footer lines beginning with this are dropped where the row says so.
inline constexpr std::string_view kNoPrintMark = "NOSEIMPRIME";

// The non-fiscal document of an invoice.
inline constexpr TemplateParams kDocumentParams{
    {"ENCABEZAD", 20, 20}, {"RENGLONES", 200, 2}, {"PIEPAGINA", 20, 20},
    80, 200, 250, 250, 1200, 50, kDocumentControlCodes, true, {}, kDocumentSizeMessage};
// The same document printed from the history files: every footer line printed.
inline constexpr TemplateParams kHistoryParams = [] {
    TemplateParams p = kDocumentParams;
    p.items.area = 50;
    p.fieldCount = 600;
    p.dropNoPrintFooters = false;
    return p;
}();
// The pre-bill of a table's open order: as the history document, with a
// header of fifteen lines.
inline constexpr TemplateParams kPreBillParams = [] {
    TemplateParams p = kHistoryParams;
    p.header.area = 15;
    return p;
}();
// A kitchen printer's ticket.
inline constexpr TemplateParams kKitchenParams{
    {"ENCABEZADCOM", 15, 15}, {"RENGLONESCOM", 50, 2}, {"PIEPAGINACOM", 20, 20},
    80, 150, 150, 150, 600, 150, kKitchenControlCodes, false, {}, kTicketSizeMessage};
// The ticket announcing a removed line to its kitchen printer: the kitchen's
// templates under a banner (double height "* ANULACION *", then font B).
inline constexpr TemplateParams kVoidedTicketParams = [] {
    TemplateParams p = kKitchenParams;
    p.controlCodes = kVoidedTicketControlCodes;
    p.banner = "\x1B\x21\x10* ANULACION *\x1B\x21\x01";
    return p;
}();

} // namespace ludramek::printing
