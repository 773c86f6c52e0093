#include "devices/scale.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/decimal.h"
#include "data/layouts/cajas.h"
#include "data/lineseq.h"
#include "data/paths.h"
#include <string>

namespace ludramek {

namespace C = layout::CAJAS;

namespace {
constexpr size_t kRecordWidth = 20;
constexpr int kWeightDigits = 5;
}

std::optional<Decimal> weightOfLine(std::string_view line) {
    if (line.size() < size_t(kWeightDigits)) return std::nullopt;
    long long units = 0;
    for (int i = 0; i < kWeightDigits; ++i) {
        const char c = line[size_t(i)];
        if (c < '0' || c > '9') return std::nullopt;
        units = units * 10 + (c - '0');
    }
    return Decimal(units, 3);
}

bool readScale(Runtime& rt) {
    Session& s = rt.session();
    const int box = int(s.reg07Par.num(C::CAJA).toInt());
    std::optional<Decimal> weight;
    if (box >= 1 && box <= 3) {
        const std::string n = "0" + std::to_string(box);
        const auto file = rt.paths().resolve("BALANZA" + n + "\\PESO.TXT");
        if (file) writeLines(*file, {});
        for (int attempt = 0; file && attempt < kScaleAttempts && !weight; ++attempt) {
            rt.commands().run({"PESAJE" + n + ".BAT"}, true, kScaleRunBound);
            const auto lines = readLines(*file, kRecordWidth);
            if (!lines || lines->empty()) continue;
            const std::string& first = lines->front();
            if (first.find_first_not_of(' ') == std::string::npos) continue;   // nothing yet
            weight = weightOfLine(first);
            if (!weight) break;   // something that is not a weight: no use asking again
        }
    }
    if (!weight) {
        rt.message("Balanza no entrega peso!");
        return false;
    }
    s.cantidadDefecto = *weight;
    return true;
}

} // namespace ludramek
