// The names the fiscal printing forms are opened by: the fiscal forms print,
// the queries reprint and annul through them.
#pragma once
#include <string>
#include <string_view>

namespace ludramek {

// Where the document to print lives.
enum class FiscalSource { Current, History };

// The printing form of a family's program name (as the model table gives
// it, "frmImprimirDT230") for a document of `source`: the name itself, or
// its history twin ("frmImprimirDT230H").
inline std::string fiscalPrintingForm(std::string_view form, FiscalSource source) {
    return std::string(form) + (source == FiscalSource::History ? "H" : "");
}

} // namespace ludramek
