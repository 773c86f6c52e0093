// The scale of a cash box that sells by weight. The installation's batch file
// "PESAJE0n.BAT" (cash boxes 01 to 03) drives the scale and leaves the weight
// as the first line of "BALANZA0n\PESO.TXT": five digits, two whole and three
// decimals ("01250" is 1,250).
#pragma once
#include "app/command.h"
#include "data/decimal.h"
#include "data/paths.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

// How many times the batch file is run while the weight file stays empty, and
// how long each run may take.
inline constexpr int kScaleAttempts = 3;
inline constexpr std::chrono::seconds kScaleRunBound{10};

// The weight a first line carries: its first five characters as digits
// (anything after them is not read); empty when they are not five digits.
std::optional<Decimal> weightOfLine(std::string_view line);

// What one look at the weight file finds: whether a first line that is not
// blank was delivered, the weight it carries (empty: not a weight), and how
// many bytes of the file were read. A missing file, or anything but a regular
// file in its place, delivers nothing.
struct WeightAnswer {
    bool delivered = false;
    std::optional<Decimal> weight;
    size_t bytesRead = 0;
};
WeightAnswer readWeightAnswer(const std::filesystem::path& file);

// What a weighing gives: the weight, none (no scale for this cash box,
// nothing delivered, not five digits), or, when the weight file could not
// be emptied (a link or anything but a regular file in its place, a name
// leading out of the installation, data/safe_file.h; a full disk, no
// permission), nothing at all: no earlier weight is read from it, the batch
// file is not run, and `refused` says so for the cashier, naming the file and
// the cause ("No se pudo vaciar BALANZA01\PESO.TXT: es un enlace!").
struct Weighing {
    std::optional<Decimal> weight;
    std::string refused;
};

// LEERBALANZA's weighing for cash box `cashBox` (CAJAS.CAJA): empties the
// weight file, runs the batch file (again while no weight comes, at most
// kScaleAttempts times) and reads the weight.
Weighing weighOnScale(CommandRunner& commands, const PathResolver& paths, int cashBox);

} // namespace ludramek
