/*
 * Lays out report lines of a fixed width and gathers them in memory until enough have piled up to
 * hand to the staged file. create opens that file and empties the buffer, write appends padded
 * lines, and finish flushes what is left and puts the file in place. write returns nothing, so a
 * failure between the two shows only in what finish returns.
 */
#include "printing/reports/report_file.h"

#include "data/clock.h"

#include <cerrno>

namespace ludramek::printing {

// Replaced and inserted lengths are equal, so the line keeps its 42 columns: at position 41 only
// two are left and "ABCD" goes in as "AB".
ReportLine& ReportLine::put(int position, std::string_view text) {
    if (position < 1 || position > kReportWidth) return *this;
    const size_t at = size_t(position - 1);
    text_.replace(at, std::min(text.size(), text_.size() - at), text.substr(0, text_.size() - at));
    return *this;
}

bool ReportFile::create(OpenedName at) {
    out_.reset();
    out_.emplace(std::move(at));
    buffer_.clear();
    return out_->opened();
}

bool ReportFile::create(const std::filesystem::path& file) { return create(openName(file)); }

void ReportFile::write(std::string_view line, int advancing) {
    if (!out_ || !out_->outcome()) return;
    for (int i = 1; i < advancing; ++i) buffer_ += "\r\n";
    std::string fixed(line.substr(0, kReportWidth));
    fixed.resize(size_t(kReportWidth), ' ');
    buffer_ += fixed;
    buffer_ += "\r\n";
    if (buffer_.size() >= kBuffered) flush();
}

void ReportFile::flush() {
    out_->write(buffer_);
    buffer_.clear();
}

// Without an earlier create there is no file to flush into, hence EBADF before the first use of
// out_.
FileOutcome ReportFile::finish() {
    if (!out_) return failedWith(EBADF);
    flush();
    return out_->place(Durability::Fast);
}

ReportHeading ReportHeading::make(std::string_view codigoEmpresa, std::string_view nombre,
                                  std::string_view fechaSistema, std::string_view horaActual) {
    ReportHeading h;
    h.numeroEmpresa = "00" + std::string(codigoEmpresa.substr(0, 1));
    // An empty company code gives "00" and a blank, so the number still fills three columns.
    if (h.numeroEmpresa.size() < 3) h.numeroEmpresa += ' ';
    h.nombreEmpresa = std::string(nombre.substr(0, 30));
    h.fecha = showDate(fechaSistema);
    h.hora = showTime(horaActual);
    return h;
}

std::string ReportHeading::companyLine() const {
    return ReportLine().put(3, numeroEmpresa).put(7, nombreEmpresa).text();
}

std::string ReportHeading::fiscalIdLine(std::string_view etiquetaRif, std::string_view rif) {
    return ReportLine().put(3, etiquetaRif.substr(0, 10)).put(14, rif.substr(0, 12)).text();
}

std::string ReportHeading::dateTimeLine() const {
    return ReportLine().put(3, "Fecha:").put(10, fecha).put(22, "Hora:").put(28, hora).text();
}

std::string reportRule() { return ReportLine().put(3, std::string(40, '-')).text(); }

} // namespace ludramek::printing
