// The report files of the system (REPORTES\VPRODUCTOS.TXT, CI-00000012.TXT,
// CONTEO.TXT ...): text files of 42-position lines, Windows-1252, written
// line by line with an advancing.
//
// How a report builder uses it:
//   1. ReportHeading::make before anything else (every heading of one file
//      shows the same date and time);
//   2. ReportFile::create;
//   3. write(line, n) for each line: n - 1 empty lines, then the line;
//   4. finish(), which puts the file in place and says whether every line
//      reached it. A report that could not be written is told with its
//      cause by its form and not printed.
//
// Bytes: every written line is exactly 42 bytes (a shorter text is filled
// with blanks, a longer one cut), an empty line is nothing; each ends with
// CR LF. A build that writes no line leaves an empty file.
//
// Amounts and quantities are edited with editNumber (data/picture.h) and
// DecimalMark::Point: report files group thousands with "," and show "."
// before the decimals.
#pragma once
#include "data/decimal.h"
#include "data/safe_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ludramek::printing {

inline constexpr int kReportWidth = 42;

// One line being laid out: kReportWidth blanks that texts are put into by
// position (1-based); whatever passes the end of the line is cut.
class ReportLine {
public:
    ReportLine() : text_(size_t(kReportWidth), ' ') {}
    ReportLine& put(int position, std::string_view text);
    const std::string& text() const { return text_; }
    operator std::string_view() const { return text_; }

private:
    std::string text_;
};

class ReportFile {
public:
    // Starts the report file `at`, written whole under a temporary name and
    // put in place over its name by finish() (data/safe_file.h: never
    // through a link or into anything but a regular file; an older file of
    // that name stays until then). False when it cannot be started.
    bool create(OpenedName at);
    // The same for `file`, its folder taken as it is.
    bool create(const std::filesystem::path& file);
    // ESCRIBIR-AVANZANDO: `advancing` - 1 empty lines, then `line` (control
    // bytes are the caller's business: blankControls in data/text1252.h).
    void write(std::string_view line, int advancing = 1);
    // Ends the file and puts it in place. Done when it was created, every
    // line was written and it stands under its name; else what failed.
    [[nodiscard]] FileOutcome finish();

private:
    // Lines are handed to the file this many bytes at a time.
    static constexpr size_t kBuffered = 64 * 1024;
    void flush();
    std::optional<StagedFile> out_;
    std::string buffer_;
};

// The values of a report's heading block, prepared once per build.
struct ReportHeading {
    std::string numeroEmpresa;  // "001": "00" + the company's one-digit code
    std::string nombreEmpresa;  // the first 30 characters of the company's name
    std::string fecha;          // FECHA-SISTEMA as DD/MM/YYYY
    std::string hora;           // the clock as HH:MM:SS

    // `codigoEmpresa` and `nombre` from the company record, `fechaSistema`
    // YYYYMMDD, `horaActual` HHMMSScc.
    static ReportHeading make(std::string_view codigoEmpresa, std::string_view nombre,
                              std::string_view fechaSistema, std::string_view horaActual);

    // LINEA-EMPRESA: 3-5 the number, 7-36 the name.
    std::string companyLine() const;
    // 3-12 the fiscal id's label, 14-25 the fiscal id.
    static std::string fiscalIdLine(std::string_view etiquetaRif, std::string_view rif);
    // LINEA-FECHA-HORA: "Fecha:" 3-8, the date 10-19, "Hora:" 22-26, the time 28-35.
    std::string dateTimeLine() const;
};

// 40 dashes from position 3.
std::string reportRule();

} // namespace ludramek::printing
