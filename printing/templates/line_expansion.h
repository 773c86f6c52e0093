// Expansion of one template line (EXPANDIR-LINEA). Everything in a template
// line is literal text except three placeholders:
//
//   @nnnTww  field nnn, type T, width ww (7 characters):
//            A  the field's first ww characters;
//            N  the last ww characters of its positions 1 to 14 (an edited
//               number without its sign position; wider than 14: blanks first);
//            B, O  as A and N, but only on the selected copy; on any other
//               copy the line ends before the placeholder.
//            A width of 00 (or two blanks) removes the placeholder.
//   @nnn     any other character after the digits (small letters too): the
//            field without its trailing blanks (one blank when it is all
//            blank); the character that follows stays.
//   |nnn     printer sequence nnn (1 to 12): its groups of three digits at
//            positions 1, 5, ..., 37, up to the first group of three blanks,
//            become bytes through the row's control-byte table (a code it does
//            not list gives 00); groups that are not digits are skipped. A
//            number outside 1 to 12 or a sequence without a group stays text.
//
// On item lines the caller's field offset (10 x (item - 1)) is added to every
// field number; numbers never wrap, and a number outside the table reads as
// a blank field. An "@" not followed by three digits stays text.
//
// Only template text is expanded: a value once inserted, or the bytes of a
// sequence, are never scanned again, so a name holding "@001A05" or "|001"
// prints exactly so.
//
// Widths: text that a field insertion would push past the row's line width
// is dropped; a sequence may push the line past it (up to the output width).
#pragma once
#include "printing/templates/field_table.h"
#include "printing/templates/printer_sequences.h"
#include "printing/templates/template_params.h"

#include <string>
#include <string_view>

namespace ludramek::printing {

struct Expansion {
    const TemplateParams& params;
    const FieldTable& fields;
    const PrinterSequences& sequences;
    int fieldOffset = 0;   // added to every field number: 10 x (item - 1) on item lines
    int copy = 1;          // the copy being written, from 1
    int selectedCopy = 0;  // the copy on which B and O fill (0: none)
};

// The expanded line: at least the row's line width (blank padded), at most
// its output width.
std::string expandLine(std::string_view templateLine, const Expansion& with);

} // namespace ludramek::printing
