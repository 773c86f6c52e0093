/*
 * Opens an installation by checking its folder, resolving and checking the data folder, opening
 * the store and choosing a clock, in that order. The first step that fails puts a message in
 * Spanish in the error text and yields nullptr, so an object is built only from parts that opened.
 * The file also turns date and time digits into a checked DateTime.
 */
#include "app/installation.h"

#include <cctype>

namespace ludramek {

namespace fs = std::filesystem;

Installation::Installation(const fs::path& dir, std::unique_ptr<Store> s, std::unique_ptr<Clock> c)
    : folder(dir), paths(dir), store(std::move(s)), clock(std::move(c)), commands(paths) {
    // A borrowed pointer to the clock owned above; the cast gives nullptr for another kind of
    // clock.
    fixedClock = dynamic_cast<FixedClock*>(clock.get());
}

Installation::~Installation() = default;

std::unique_ptr<Installation> Installation::open(const fs::path& dir, std::optional<DateTime> fixedTime,
                                                 std::string& error) {
    // With an error code, a folder that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "No existe la carpeta de la instalación: " + dir.string();
        return nullptr;
    }
    // Absolute, so a later change of the working directory does not matter, and "a/../b" is
    // reduced to "b".
    const fs::path absolute = fs::absolute(dir, ec).lexically_normal();
    const std::optional<fs::path> dataFolder = PathResolver(absolute).dataFolder();
    if (!dataFolder) {
        error = "La carpeta de datos está fuera de la instalación: " + (absolute / "DATA").string();
        return nullptr;
    }
    const fs::path& data = *dataFolder;
    if (!fs::is_directory(data, ec)) {
        error = "No existe la carpeta de datos: " + data.string();
        return nullptr;
    }
    std::unique_ptr<Store> store;
    try {
        store = Store::openFolder(data);
    } catch (const StoreFailure& e) {
        // Whole as it is: it names the data folder's file and its cause.
        error = e.what();
        return nullptr;
    } catch (const std::exception& e) {
        error = "No se pudo abrir los datos de " + data.string() + ": " + e.what();
        return nullptr;
    }
    if (!store) {
        error = "No se pudo abrir los datos de " + data.string();
        return nullptr;
    }
    std::unique_ptr<Clock> clock;
    if (fixedTime) clock = std::make_unique<FixedClock>(*fixedTime);
    else clock = std::make_unique<SystemClock>();
    return std::make_unique<Installation>(absolute, std::move(store), std::move(clock));
}

namespace {

// The cast matters: isdigit is undefined for negative char values, which accented letters can
// have.
bool digits(const std::string& s, size_t n) {
    if (s.size() != n) return false;
    for (char ch : s)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

// Expects digits already checked, since stoi throws on other text; "08" gives 8.
int number(const std::string& s, size_t at, size_t len) { return std::stoi(s.substr(at, len)); }

} // namespace

std::optional<DateTime> parseDateTime(const std::string& yyyymmdd, const std::string& hhmmss) {
    const std::optional<Date> date = parseDate(yyyymmdd);
    if (!date) return std::nullopt;
    if (!digits(hhmmss, 6) && !digits(hhmmss, 8)) return std::nullopt;
    DateTime t;
    t.year = date->year;
    t.month = date->month;
    t.day = date->day;
    t.hour = number(hhmmss, 0, 2);
    t.minute = number(hhmmss, 2, 2);
    t.second = number(hhmmss, 4, 2);
    // "14305907" gives 14:30:59 and 7 hundredths; "143059" gives 0 hundredths.
    t.hundredth = hhmmss.size() == 8 ? number(hhmmss, 6, 2) : 0;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

} // namespace ludramek
