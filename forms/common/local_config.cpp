/*
 * Fills a fixed 35-byte item in the session from a text file of keyword lines, and reads single
 * settings back out of it by offset and width. Loading writes the defaults first, then lets each
 * line overwrite its own slot, so a setting the file does not mention keeps its default.
 */
#include "forms/common/local_config.h"
#include "app/runtime.h"
#include "data/layouts/empresas.h"
#include "data/lineseq.h"
#include "data/paths.h"
#include <cstring>

namespace ludramek {

namespace {
constexpr size_t kLineWidth = 80;

struct Keyword {
    std::string_view text;     // compared over its own length, from column 1
    int valueColumn;           // 1-based column of the value's first character
    localconfig::Slot target;
};

// Each value column is the keyword's length plus 2, which skips one separator: "USUARIO:" is 8
// long and its value starts in column 10.
constexpr Keyword kKeywords[] = {
    {"UTILIZA VISOR DE PRECIOS:", 27, localconfig::VISOR},
    {"CAJA POR DEFECTO:", 19, localconfig::CAJA_POR_DEFECTO},
    {"BLOQUEADO IMPRIMIR:", 21, localconfig::BLOQUEADO_IMPRIMIR},
    {"USUARIO:", 10, localconfig::USUARIO},
    {"COMPARTIR FISCAL:", 19, localconfig::COMPARTIR_FISCAL},
};
} // namespace

void setLocalConfigDefaults(Item<35>& cfg) {
    // The four characters cover offsets 0 to 3 and the rest becomes blanks, so the last byte, at
    // offset 34, has to be set afterwards.
    cfg = "N00N";
    cfg.data()[localconfig::COMPARTIR_FISCAL.offset] = 'N';
}

void applyLocalConfigLine(Item<35>& cfg, std::string_view line) {
    std::string buffer(line.substr(0, kLineWidth));
    // Padding guarantees that the value cut below has its slot's full width, so the copy never
    // runs short. "USUARIO:" alone stores 30 blanks.
    buffer.resize(kLineWidth, ' ');
    for (const Keyword& k : kKeywords) {
        if (buffer.compare(0, k.text.size(), k.text) != 0) continue;
        std::string value = buffer.substr(size_t(k.valueColumn - 1), size_t(k.target.width));
        // The first character is kept as read, so a line without a value gives " 0", not "00".
        if (k.target.offset == localconfig::CAJA_POR_DEFECTO.offset) {
            // The code's second character is made a digit from its low four
            // bits: "5" and a blank read as "50".
            value[1] = char(0x30 | (static_cast<unsigned char>(value[1]) & 0x0F));
        }
        std::memcpy(cfg.data() + k.target.offset, value.data(), value.size());
    }
}

void applyLocalConfigLines(Item<35>& cfg, const std::vector<std::string>& lines) {
    setLocalConfigDefaults(cfg);
    for (const std::string& line : lines) applyLocalConfigLine(cfg, line);
}

bool usesLocalConfiguration(const Session& s) {
    return s.empresaLoaded && s.regEmpPar.sw(layout::EMPRESAS::USA_CONFIGURACION_LOCAL) == 1;
}

void loadLocalConfiguration(Runtime& rt) {
    Session& s = rt.session();
    // Done before any return, so the item is valid even when the file is not used.
    setLocalConfigDefaults(s.configuracionLocal);
    if (!usesLocalConfiguration(s)) return;
    const std::optional<std::filesystem::path> file = rt.paths().resolve(kLocalConfigPath);
    auto lines = file ? readLines(*file, kLineWidth) : std::nullopt;
    if (!lines) {
        rt.message(std::string("No se pudo leer la configuración local ") + kLocalConfigPath + "!");
        return;
    }
    applyLocalConfigLines(s.configuracionLocal, *lines);
}

// Returns a view, not a copy: it must not outlive the session.
std::string_view localField(const Session& s, localconfig::Slot slot) {
    return s.configuracionLocal.view().substr(size_t(slot.offset), size_t(slot.width));
}

bool localYes(const Session& s, localconfig::Slot slot) { return localField(s, slot) == "S"; }

} // namespace ludramek
