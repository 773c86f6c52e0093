// The fiscal printer families. Every fiscal printing form runs the one print
// procedure (forms/fiscal/fiscal_print.h) and the one driver engine of this
// folder; what differs from one family to another is a row of the table
// below: the form's names and messages, the field table's shape and the
// values the field builder writes, the template set and how its lines are
// written, the command file's name, the interface program's command lines,
// and whether the printer's numbers are read back.
//
// A model of printer record (IMPRESORAS.MODELO) leads to its family through
// fiscal_models.h.
#pragma once
#include "printing/templates/template_params.h"
#include <string_view>

namespace ludramek::printing::fiscal {

enum class Family { Bixolon, PP9, DT230, Epson, Bmc, Bematech };

// How a printed line becomes the item fields of its slot.
enum class ItemStyle {
    TaxCharacter,  // k1: tax character, 10 price digits, 8 quantity digits, 35 of the description ("d" first on a credit note)
    TaxDigit,      // k1: tax digit, 10 price digits, 8 quantity digits, 29 of the description
    Pieces,        // no command: 7 quantity digits, 10 price digits and 4 rate digits for the template to place
    Separate,      // no command: edited quantity, price with a decimal comma, rate "16,00"
};

// The VAT character of an item command for each rate a line can carry,
// as the line's rate is tested: TASA-1, zero, TASA-3, TASA-2, the last
// test that holds deciding (so two equal rates give the later one's).
struct TaxCharacters {
    char rate1 = 0;    // TASASIVA.TASA-1
    char exempt = 0;   // a zero rate; also the service item's
    char rate3 = 0;    // TASASIVA.TASA-3
    char rate2 = 0;    // TASASIVA.TASA-2
};

// What the builder writes of the payment entries.
enum class PaymentStyle {
    Commands,   // labels, amounts, kinds and one command "2" + code + 12 digits per paid entry (090 on)
    KindText,   // field 070: the kind of the last paid entry of kinds 1 to 6
    None,
};

// How the document reaches the printer.
enum class Interface {
    SendFiles,   // the command file, then the payments file, each run and waited for
    StartOnce,   // the command file started once, not waited for
    FileOnly,    // the file is left for a component outside the system
};

struct FamilyRow {
    Family family;
    std::string_view form;            // program name as the dispatchers write it
    std::string_view caption;         // the form's caption
    std::string_view boxTitle;        // "Ludramek - <this>" on the cash box message
    std::string_view printerTitle;    // "Ludramek - <this>" on the printer message
    std::string_view documentTitle;   // title of "document missing"
    std::string_view documentMissing; // its text

    // The field table and what the builder writes into it.
    int fieldWidth;                   // 60 or 50 characters per field (600 fields)
    int amountWidth;                  // edited amounts: 15 (ZZZ,ZZZ,ZZ9.99-) or 18 (ZZ,ZZZ,ZZZ,ZZ9.99-)
    ItemStyle items;
    TaxCharacters invoiceTax;         // VAT characters of an invoice's item commands (TaxCharacter, TaxDigit)
    TaxCharacters creditTax;          // ... and of a credit note's
    PaymentStyle payments;
    bool paymentCodes;                // fields 080, 070/071 "CREDITO" of an account sale
    bool referenceAmount;             // field 082: the total in reference units
    bool currency2Amount;             // field 013: the total in currency 2
    bool creditNoteFields;            // fields 080 to 083 of a credit note (printer, number, date, time)
    bool dateTimeParts;               // fields 084 to 089: day, month, year, hours, minutes, seconds
    bool priceWindowBySubmodel;       // IMPRESORAS.SUBMODELO "11"/"12" move the 10 price digits
    bool serviceItem;                 // the service charge becomes one more item
    bool serviceOption255;            // ... unless CAJAS.OPCION-FISCAL-255 of the document's cash box is 1
    bool blankSecondDescriptionOneLine;  // a line without DESCRIPCION-2 prints one template line per item
    bool taxTextTotal;                // field 033 as its 13 digits (else edited)
    bool serviceAmountDigits;         // field 032 as "0" + 7 whole + 2 decimal digits (else edited)
    int customerAddressSplit;         // 40: fields 056/057 hold address 1-40 and 41-80; 0: 056 holds the field's width
    int customerNameSplit;            // fields 076/077: 40, -1 = EMPRESAS.ANCHO-BMC, 0 = not written

    // The template set and the lines written.
    std::string_view creditSetCode;   // "" = the document's cash box, else this code for credit notes
    int creditHeaderLines;            // 0 = CAJAS.LINEAS-ENCABEZADO; else a credit note's header lines
    bool creditMarkLine;              // a credit note's header starts with the line "D"
    int lineWidth;                    // characters of every written line (trailing blanks kept)
    bool footerToPayments;            // footer lines starting with a digit go to the payments file (15)
    printing::ControlCodes controlCodes;

    // The output file and the interface.
    bool bematechFile;                // "BM" + cc + "\BEMAFI32.CMD" instead of DOCUMENTOS\cc-nnnnnnnn.ext
    Interface interface;
    std::string_view program;         // "BIXOLON.EXE", "FISCAL.EXE", "BMC.EXE"
    int programField;                 // width of the program field of the send line (16 or 15)
    bool readBack;                    // the printer's numbers read back when REG-07-PAR asks for it
};

// The control codes of the fiscal forms; BMC and Epson have the code 2 besides.
inline constexpr printing::ControlCodes kFiscalControlCodes{1,  3,  4,  5,  6,  7,  8,  9,   12,  14,  15, 16,
                                                            18, 27, 32, 33, 48, 49, 71, 114, 128, 129, 139};
inline constexpr printing::ControlCodes kFiscalControlCodesWithStx{1,  2,  3,  4,  5,  6,  7,   8,   9,   12,  14, 15,
                                                                   16, 18, 27, 32, 33, 48, 49, 71, 114, 128, 129, 139};

// The row of a family.
const FamilyRow& family(Family f);
// Every row, in the order of the enum.
const FamilyRow* families(size_t& count);

// Most lines a part of the template set holds, and most items of a document.
inline constexpr int kHeaderCapacity = 15;
inline constexpr int kItemBlockCapacity = 2;
inline constexpr int kItemLinesCapacity = 50;
inline constexpr int kFooterCapacity = 20;
inline constexpr int kFieldCount = 600;

// The template engine's parameters for a family's templates.
printing::TemplateParams templateParams(const FamilyRow& row);

} // namespace ludramek::printing::fiscal
