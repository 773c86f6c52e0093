/*
 * Checks how configuration lines become the 35-byte item, comparing the whole item so that a value
 * written into a neighbouring slot also shows up. A separate test checks how a one-character
 * setting is read as yes or no.
 */
#include "forms/common/local_config.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

// The 35 bytes from the five settings.
std::string item(const std::string& visor, const std::string& caja, const std::string& bloqueado,
                 const std::string& usuario, const std::string& fiscal) {
    std::string u = usuario;
    // Pads or cuts the user to exactly 30 characters, which puts the last setting at offset 34 (1
    // + 2 + 1 + 30).
    u.resize(30, ' ');
    return visor + caja + bloqueado + u + fiscal;
}

struct ConfigCase {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;
};

class LocalConfigLines : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(LocalConfigLines, FillTheItemFromFixedColumns) {
    // Starting from leftover text proves that the defaults are written over the old contents.
    Item<35> cfg("garbage from before");
    applyLocalConfigLines(cfg, GetParam().lines);
    EXPECT_EQ(cfg.str(), GetParam().expected);
}

// With "CAJA POR DEFECTO:05" the value is still cut from column 19, past the "0" in column 18.
// That yields "5" and a blank, stored as "50". The case names become part of the test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, LocalConfigLines,
    ::testing::Values(
        ConfigCase{"Defaults", {}, item("N", "00", "N", "", "N")},
        ConfigCase{"TypicalFile",
                   {"UTILIZA VISOR DE PRECIOS: S", "CAJA POR DEFECTO: 03", "BLOQUEADO IMPRIMIR: N",
                    "USUARIO: ANA PEREZ", "COMPARTIR FISCAL: S", "comentario", ""},
                   item("S", "03", "N", "ANA PEREZ", "S")},
        ConfigCase{"CashBoxOnly", {"CAJA POR DEFECTO: 05"}, item("N", "05", "N", "", "N")},
        ConfigCase{"KeywordInLowercaseIgnored", {"caja por defecto: 05"}, item("N", "00", "N", "", "N")},
        ConfigCase{"KeywordNotInColumnOneIgnored", {" CAJA POR DEFECTO: 05"}, item("N", "00", "N", "", "N")},
        ConfigCase{"NoSeparatorTakesTheFixedColumns", {"CAJA POR DEFECTO:05"}, item("N", "50", "N", "", "N")},
        ConfigCase{"SingleDigitCashBox", {"CAJA POR DEFECTO: 5"}, item("N", "50", "N", "", "N")},
        ConfigCase{"CashBoxWithoutValue", {"CAJA POR DEFECTO:"}, item("N", " 0", "N", "", "N")},
        ConfigCase{"LongUserNameCut", {"USUARIO: " + std::string(35, 'X')}, item("N", "00", "N", std::string(30, 'X'), "N")},
        ConfigCase{"LastLineWins", {"BLOQUEADO IMPRIMIR: S", "BLOQUEADO IMPRIMIR: N"}, item("N", "00", "N", "", "N")},
        ConfigCase{"LowercaseValueKept", {"UTILIZA VISOR DE PRECIOS: s"}, item("s", "00", "N", "", "N")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalConfig, OnlyACapitalSMeansYes) {
    Session s;
    for (const char* value : {"S", "s", "N", " "}) {
        // The tested value lands at offset 0, the slot read on the next line.
        s.configuracionLocal = std::string(value) + "00N";
        EXPECT_EQ(localYes(s, localconfig::VISOR), std::string(value) == "S") << value;
    }
}

} // namespace
} // namespace ludramek
