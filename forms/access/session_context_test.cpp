/*
 * Starts the access form on a store filled from JSON and looks at what buildSessionContext left in
 * the session, along with the logo shown and the messages. Parameter tables cover the picture
 * folder, the VAT period chosen and the local configuration file, and one plain test covers a
 * missing company. The VAT periods are laid around 5 March 2024, the day that counts as today
 * here.
 */
#include "data/layouts/tasasiva.h"
#include "forms/testing/access.h"
#include "forms/common/local_config.h"
#include "forms/access/session_context.h"

namespace ludramek::accesstest {
namespace {

namespace T = layout::TASASIVA;

TEST(SystemDate, TwentyBeforeTheClocksTwoDigitYear) {
    for (auto [t, expected] : {std::pair{DateTime{2024, 3, 5}, "20240305"}, std::pair{DateTime{2000, 1, 1}, "20000101"},
                               std::pair{DateTime{2099, 12, 31}, "20991231"}})
        EXPECT_EQ(systemDate(FixedClock(t)), expected);
}

// `tamanoCampo` is the position after the folder, counted from 1, where the logo's name begins.
struct Folder {
    const char* name;
    std::string folder;
    int tamanoCampo;
    std::string picture;
};

class PictureFolder : public AccessTest, public ::testing::WithParamInterface<Folder> {};

// No separator is added: a folder without a closing backslash gives "C:\IMAGENESLOGO256.BMP".
TEST_P(PictureFolder, LogoIsWrittenRightAfterTheFolder) {
    const Folder& c = GetParam();
    nlohmann::json company = {{"CODIGO", "1"}, {"CARPETA-IMAGENES", c.folder}};
    install(nlohmann::json{{"EMPRESAS", {company}}}.dump());
    start();
    EXPECT_EQ(fx.session.tamanoCampo, c.tamanoCampo);
    EXPECT_EQ(fx.session.campo.trimmed(), c.picture);
    EXPECT_EQ(fx.host.top()->c("CmImage1").picture, c.picture);
    EXPECT_EQ(fx.host.top()->focused()->name(), "txtClave");
}

// The inner blank counts: "C:\MIS FOTOS\" is 13 characters long and gives 14. In the last case 75
// characters leave room for 5 more in a field of 80, so LOGO256.BMP is cut to LOGO2.
INSTANTIATE_TEST_SUITE_P(
    Folders, PictureFolder,
    ::testing::Values(
        Folder{"Plain", "C:\\IMAGENES", 12, "C:\\IMAGENESLOGO256.BMP"},
        Folder{"InnerBlankKeepsTheWholeFolder", "C:\\MIS FOTOS\\", 14, "C:\\MIS FOTOS\\LOGO256.BMP"},
        Folder{"Empty", "", 1, "LOGO256.BMP"},
        Folder{"NoRoomLeftCutAtEighty", std::string(75, 'F'), 76, std::string(75, 'F') + "LOGO2"}),
    [](const auto& info) { return std::string(info.param.name); });

struct VatCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> periods;   // DESDE, HASTA
    std::string loaded;                                         // DESDE of REG-IVA-PAR
};

class VatRateInForce : public AccessTest, public ::testing::WithParamInterface<VatCase> {};

TEST_P(VatRateInForce, FirstPeriodInKeyOrderHoldingToday) {
    nlohmann::json rows = nlohmann::json::array();
    // Gives successive periods 10.00, 11.00 and so on, so the rows differ in rate as well as in
    // dates.
    int rate = 10;
    for (const auto& [desde, hasta] : GetParam().periods)
        rows.push_back({{"DESDE", desde}, {"HASTA", hasta}, {"TASA-1", std::to_string(rate++) + ".00"}});
    install(nlohmann::json{{"TASASIVA", rows}}.dump());
    // A record whose key is blank sorts before "00000000" and is never in force.
    Record blank(T::def);
    blank.put(T::DESDE.offset, std::string(8, ' '));
    // By its dates alone the record would match, since blanks sort before today and this text
    // after it. What keeps it out is that loadVatRate starts at "00000000".
    blank.setText(T::HASTA, "99999999");
    fx.write(blank);
    start();
    // For the case with no period in force, "00000000" is what REG-IVA-PAR held before, left
    // unchanged.
    EXPECT_EQ(fx.session.regIvaPar.text(T::DESDE), GetParam().loaded);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Periods, VatRateInForce,
    ::testing::Values(
        VatCase{"OverlapTakesTheEarlierStart", {{"20240101", "20241231"}, {"20240301", "20240331"}}, "20240101"},
        VatCase{"StartsTodayAfterOneEndedYesterday", {{"20240201", "20240304"}, {"20240305", "20240331"}},
                "20240305"},
        VatCase{"EndsToday", {{"20230101", "20240305"}}, "20230101"},
        VatCase{"StartsTomorrowLeavesRatesAtZero", {{"20240306", "20241231"}}, "00000000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccessTest, MissingCompanyLoadsNothingOfItsOwnAndShowsNoMessage) {
    install(R"({"EMPRESAS": []})");
    // The file names cash box 05, yet "00" is expected: the switch that lets it be read is in the
    // company record, which is missing.
    fx.writeFile(kLocalConfigPath, "CAJA POR DEFECTO: 05\r\n");
    start();
    EXPECT_FALSE(fx.session.empresaLoaded);
    EXPECT_EQ(fx.session.tamanoCampo, 1);
    EXPECT_TRUE(fx.session.campo.blank());
    EXPECT_EQ(fx.host.top()->c("CmImage1").picture, "");
    EXPECT_EQ(localField(fx.session, localconfig::CAJA_POR_DEFECTO), "00");
    // A missing company does not hold back the VAT rate, which loadVatRate reads by itself.
    EXPECT_EQ(fx.session.regIvaPar.text(T::DESDE), "20240101");
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

struct LocalFile {
    const char* name;
    int companySwitch;
    bool fileThere;
    std::string cashBox;
    std::vector<std::string> messages;
};

class LocalConfigAtStart : public AccessTest, public ::testing::WithParamInterface<LocalFile> {};

TEST_P(LocalConfigAtStart, ReadOnlyWhenTheCompanySaysSo) {
    const LocalFile& c = GetParam();
    install(nlohmann::json{{"EMPRESAS", {{{"CODIGO", "1"}, {"USA-CONFIGURACION-LOCAL", c.companySwitch}}}}}.dump());
    if (c.fileThere) fx.writeFile(kLocalConfigPath, "CAJA POR DEFECTO: 05\r\nCOMPARTIR FISCAL: S\r\n");
    // Queued for the message about a file that cannot be read; the other two cases show none.
    fx.host.answerNext(MsgAnswer::Ok);
    start();
    EXPECT_EQ(localField(fx.session, localconfig::CAJA_POR_DEFECTO), c.cashBox);
    EXPECT_EQ(usesLocalConfiguration(fx.session), c.companySwitch == 1);
    EXPECT_EQ(messages(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LocalConfigAtStart,
    ::testing::Values(
        LocalFile{"SwitchOn", 1, true, "05", {}},
        LocalFile{"SwitchOff", 0, true, "00", {}},
        LocalFile{"SwitchOnFileMissing", 1, false, "00",
                  {"No se pudo leer la configuración local C:\\CONFIGKOVRA\\LUDRAMEK.CFG!"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ludramek::accesstest
