// The VAT character that starts each printed line's item command, as every
// family that writes one takes it: each rate in force and the exempt rate,
// on an invoice and on a credit note, printed from the open period and
// reprinted from the history.
#include "forms/fiscal/fiscal_print.h"
#include "forms/fiscal/testing/fiscal.h"

#include "data/layouts/historico_r.h"
#include "data/layouts/historico_t.h"

namespace ludramek::fiscaltest {
namespace {

namespace T = layout::FACTURAS_T;
namespace R = layout::FACTURAS_R;

class TaxCharacters : public FiscalForms {
protected:
    // The sample invoice with one line, PIZZA at `rate`, in the files of
    // `source` only.
    void placeDocument(FiscalSource source, const char* rate) {
        const PF::FiscalDocument d = PF::testing::sampleDocument();
        for (const FileDef* def : {&T::def, &R::def, &layout::HISTORICO_T::def, &layout::HISTORICO_R::def}) {
            auto file = fx.rt.store().connect(*def);
            file->open(OpenMode::InputOutput);
            file->remove(Record(*def, std::string(d.header.bytes())));
            for (const Record& line : d.lines) file->remove(Record(*def, std::string(line.bytes())));
            file->close();
        }
        const bool history = source == FiscalSource::History;
        const Record line = PF::testing::sampleLine(1, "P01", "PIZZA", "1.000", "10.00", rate, "X");
        fx.write(Record(history ? layout::HISTORICO_T::def : T::def, std::string(d.header.bytes())));
        fx.write(Record(history ? layout::HISTORICO_R::def : R::def, std::string(line.bytes())));
    }

    // The written command file's line of the PIZZA item.
    std::string itemLine(const std::string& windowsPath) {
        std::istringstream in(file(windowsPath));
        for (std::string line; std::getline(in, line);)
            if (line.find("PIZZA") != std::string::npos) return line;
        return "<no item line>";
    }
};

TEST_F(TaxCharacters, EveryFamilyRateAndKindFromTheOpenPeriodAndTheHistory) {
    // The sample rates: TASA-1 16.00, TASA-2 8.00, TASA-3 31.00, exempt.
    const char* const rates[] = {"16.00", "8.00", "31.00", "0.00"};
    const struct {
        const char* form;
        PF::Family family;
        const char* invoice;   // the characters of the four rates, in that order
        const char* credit;
        const char* creditMark;
    } families[] = {
        {"frmImprimirBixolon", PF::Family::Bixolon, "!#\" ", "1320", "d"},
        {"frmImprimirPP9", PF::Family::PP9, "!#\" ", "1320", "d"},
        {"frmImprimirDT230", PF::Family::DT230, "!#2 ", "1320", "d"},
        {"frmImprimirBmc", PF::Family::Bmc, "1320", "1320", ""},
    };
    for (const FiscalSource source : {FiscalSource::Current, FiscalSource::History}) {
        for (const auto& f : families) {
            templates("01", f.family);
            templates("DT", f.family);   // the credit notes' set of the PP9 and DT 230 families
            for (size_t r = 0; r < 4; ++r) {
                placeDocument(source, rates[r]);
                for (const bool credit : {false, true}) {
                    SCOPED_TRACE(std::string(f.form) + (source == FiscalSource::History ? " history" : "") +
                                 " rate " + rates[r] + (credit ? " credit note" : " invoice"));
                    print(fiscalPrintingForm(f.form, source), "0100000042", credit ? "2" : "1");
                    ASSERT_TRUE(messages().empty()) << messages().front();
                    const std::string expected = credit ? f.creditMark + std::string(1, f.credit[r])
                                                        : std::string(1, f.invoice[r]);
                    EXPECT_EQ(itemLine(credit ? "DOCUMENTOS\\01-00000042.NCR" : "DOCUMENTOS\\01-00000042.FAC")
                                  .substr(0, expected.size()),
                              expected);
                }
            }
        }
    }
}

} // namespace
} // namespace ludramek::fiscaltest
