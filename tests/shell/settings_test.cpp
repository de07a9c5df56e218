/*
 * Tests SettingsForm, setOstalePar and the two settings-copy functions against company databases
 * built by the test catalogue, without any window. Loading creates the missing keys with their
 * defaults. Saving validates every changed field first and then writes only the fields whose text
 * differs from the loaded text. checkSettingText judges each kind of field, and setOstalePar turns
 * stored text into AppliedSettings, falling back to defaults and collecting warnings.
 * copySavedSetting and writeSettingIntoAllCompanies carry a single key into the other companies'
 * databases through the prompt's questions.
 */
#include <gtest/gtest.h>

#include "company_databases.h"
#include "shell/settings/applied_settings.h"
#include "shell/settings/settings_copy.h"
#include "shell/settings/settings_form.h"

using namespace tarvo;
using namespace tarvo::shell;

namespace {

// Three company databases, with the years 2024, 2024 and 2023; the form edits the first one's
// parameters.
class Settings : public ::testing::Test {
protected:
    test::TestCatalogue catalogue;
    test::CompanyDatabases companies{catalogue, {2024, 2024, 2023}};
    ParameterTable parameters = companies.parameters(0);
    SettingsForm form{parameters};
};

TEST_F(Settings, LoadingCreatesTheMissingKeysWithTheirDefaultsOnce) {
    // The value is stored before the load, so the load must keep it instead of overwriting it with
    // the default.
    companies.store(0, "kontoBlagajna", "2051");
    form.load();
    // 35 keys have a creation default; "prelazniTransRnPovratSredstavaGD" is longer than the key column
    // and gets a shortened key of its own, never the account's "prelazniTransRnPovratSredstava".
    EXPECT_EQ(companies.rowCount(0), 35);
    EXPECT_EQ(form.text("prelazniTransRnPovratSredstavaGD"), "da");
    EXPECT_EQ(companies.stored(0, "prelazniTransRnPovratSredstava"), "20093");
    EXPECT_EQ(companies.stored(0, "prelazniTransRnPovratSredstaGD"), "da");
    EXPECT_EQ(form.text("kontoBlagajna"), "2051") << "a stored value is kept";
    EXPECT_EQ(companies.stored(0, "kontrolaSaldaKonta"), "DA");
    EXPECT_EQ(companies.stored(0, "aktivaKontoRLike"), "^0|^1|^2|^88");
    EXPECT_EQ(companies.stored(0, "kontaSaldaNula"), "") << "empty defaults are rows too";
    EXPECT_EQ(companies.stored(0, "kontoSintetickiDobavljacGD"), "da");
    // "<nema>" is what stored() returns for a key with no row.
    EXPECT_EQ(companies.stored(0, "porezNaDobit%"), "<nema>") << "read-only fields stay absent";
    EXPECT_EQ(companies.stored(0, "Tarvo_stavke_indexi"), "<nema>");
    // Right after a load, every field equals its loaded text.
    EXPECT_FALSE(form.changed());

    // A second form over the same parameters must find every key already present and create
    // nothing.
    SettingsForm again(parameters);
    again.load();
    EXPECT_EQ(companies.rowCount(0), 35);
}

TEST_F(Settings, SavesOnlyTheChangedFields) {
    form.load();
    form.setText("porezNaDobit%", "12");
    EXPECT_TRUE(form.changed());
    // The key was loaded empty, so clearing it again restores the loaded text and the form counts
    // as unchanged.
    form.setText("porezNaDobit%", "");
    EXPECT_FALSE(form.changed()) << "typing the old value back";

    // Changed behind the window's back: an unchanged field must not overwrite it.
    companies.store(0, "kontoBlagajna", "9999");
    form.setText("porezNaDobit%", "12");
    // Only a field whose text differs from its loaded text is written, so the 9999 stored
    // meanwhile survives.
    const SettingsSaveResult result = form.save();
    EXPECT_TRUE(result.ok()) << result.message();
    // writtenKeys lists exactly the keys the save wrote, here just one.
    EXPECT_EQ(result.writtenKeys, std::vector<std::string>{"porezNaDobit%"});
    EXPECT_EQ(companies.stored(0, "porezNaDobit%"), "12");
    EXPECT_EQ(companies.stored(0, "kontoBlagajna"), "9999");
    EXPECT_FALSE(form.changed());
}

TEST_F(Settings, RefusesNumbersThatAreNotAndWritesNothingThen) {
    form.load();
    form.setText("kontoBlagajna", "2052");
    // One invalid field makes the whole save fail, so the valid kontoBlagajna change is not
    // written either.
    form.setText("sifraNalogaZaIzvode", "6a");
    const SettingsSaveResult result = form.save();
    ASSERT_FALSE(result.ok());
    // The message names the field by its label, not by its key.
    EXPECT_NE(result.message().find("Šifra naloga za izvode"), std::string::npos) << result.message();
    EXPECT_EQ(companies.stored(0, "kontoBlagajna"), "2050");
    // The failed save leaves the edit pending in the form.
    EXPECT_TRUE(form.changed("kontoBlagajna"));
}

// Concatenates `text` `times` times and returns an empty string for zero or fewer.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Covers whole numbers with surrounding spaces, empty text, fractions where a whole number is
// required, non-positive company numbers, decimal commas and the text length limit.
TEST(SettingsText, ChecksEachKindOfField) {
    struct Case {
        const char* key;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"sifraNalogaZaIzvode", "6", true},        {"sifraNalogaZaIzvode", " 12 ", true},
        {"sifraNalogaZaIzvode", "6a", false},      {"sifraNalogaZaIzvode", "", false},
        {"virmZaokDec", "1.5", false},             {"kontaFirmaBr", "", true},
        {"kontaFirmaBr", "3", true},               {"kontaFirmaBr", "0", false},
        {"kontaFirmaBr", "-3", false},             {"porezNaDobit%", "10,5", true},
        {"porezNaDobit%", "deset", false},         {"kontoBlagajna", "bilo šta", true},
        {"kontoBlagajna", repeated("č", 100), true}, {"kontoBlagajna", std::string(101, 'x'), false},
    };
    // findSettingsField is dereferenced directly, so each key in the table must be a known field.
    // An empty result from checkSettingText means the text is accepted.
    for (const Case& c : cases)
        EXPECT_EQ(checkSettingText(*findSettingsField(c.key), c.text).empty(), c.accepted) << c.key << " " << c.text;
}

// Each invalid stored value falls back to its default and adds one warning. A valid value such as
// 27 is taken as it is and adds none.
TEST_F(Settings, ABadStoredValueFallsBackToTheDefault) {
    companies.store(0, "sifraNalogaZaIzvode", "6a");
    companies.store(0, "virmZaokDec", "");
    companies.store(0, "sifraNalogaZaUlazneFakture", "27");
    companies.store(0, "kontaFirmaBr", "abc");
    TFirma firma = companies.firma(0);
    const AppliedSettings applied = setOstalePar(parameters, firma);
    // "6a" is not a number, so the default 6 is used.
    EXPECT_EQ(applied.sifraNalogaZaIzvode, 6);
    // An empty stored value also falls back, here to 1.
    EXPECT_EQ(applied.virmZaokDec, 1);
    EXPECT_EQ(applied.sifraNalogaZaUlazneFakture, 27);
    EXPECT_EQ(applied.kontoPrefix, "");
    // Three warnings, in the order kontaFirmaBr, virmZaokDec, sifraNalogaZaIzvode.
    ASSERT_EQ(applied.warnings.size(), 3u);
    EXPECT_NE(applied.warnings[0].find("kontaFirmaBr"), std::string::npos);
    EXPECT_NE(applied.warnings[1].find("virmZaokDec"), std::string::npos);
    EXPECT_NE(applied.warnings[2].find("sifraNalogaZaIzvode"), std::string::npos);
}

TEST_F(Settings, AppliesTheOrganisationTypeAndTheBorrowedTables) {
    TFirma firma = companies.firma(0);
    AppliedSettings applied = setOstalePar(parameters, firma);
    // "preduzece" stored under OrganizacioniTip gives the code "PRED" on the company.
    EXPECT_EQ(firma.orgTip, "PRED");
    EXPECT_EQ(companies.stored(0, "OrganizacioniTip"), "preduzece");
    EXPECT_EQ(companies.stored(0, "ZOPreduzecaUlazniObrazac"), TFirma::kZoUlazniObrazac) << "filled when empty";
    EXPECT_TRUE(applied.kontrolaSaldaKonta);

    parameters.setParam("OrganizacioniTip", "udruzenje");
    parameters.setParam("ZOUdruzenjaIzlazniObrazac", "c:\\kelma\\zavrsni\\udr.xlsm");
    parameters.setParam("kontaFirmaBr", "3");
    parameters.setParam("partneriFirmaBr", "4");
    parameters.setParam("kontrolaSaldaKonta", "ne");
    // The predicate answers whether a database exists. Only databases whose names start with
    // "finansije_3_" pass here.
    applied = setOstalePar(parameters, firma, [](const std::string& database) {
        return database.starts_with("finansije_3_");
    });
    EXPECT_EQ(firma.orgTip, "UDR");
    EXPECT_EQ(firma.zoIzlazniObrazac, "c:\\kelma\\zavrsni\\udr.xlsm");
    // Worked prefix: kontaFirmaBr 3 and the year 2024 give the database "finansije_3_2024", and
    // the account tables are then addressed with that name and a dot.
    EXPECT_EQ(applied.kontoPrefix, "finansije_3_2024.");
    EXPECT_EQ(applied.partnerPrefix, "") << "a company without a database keeps the own partners";
    EXPECT_FALSE(applied.kontrolaSaldaKonta);
    ASSERT_EQ(applied.warnings.size(), 1u);
    // partneriFirmaBr 4 points at "prodaja_4_2024", which the predicate rejects, so the partners
    // stay local and a warning names the missing database.
    EXPECT_NE(applied.warnings[0].find("prodaja_4_2024"), std::string::npos) << applied.warnings[0];
}

class SettingsCopy : public Settings {
protected:
    // The copy context is built from the catalogue's connection and names, the open company's
    // database name and the shared prompt.
    SettingsCopyContext context() { return {catalogue.connection(), catalogue.names, companies.companies[0].pr, catalogue.prompt}; }
};

TEST_F(SettingsCopy, CtrlSSavesFirstThenCopiesTheStoredRow) {
    form.load();
    form.setText("kontoBlagajna", "2051");
    // Two queued "yes" answers; the first question asked is the copy question checked below.
    catalogue.prompt.answers = {true, true};
    // The form is saved first, and then the stored row of this single key is copied into the other
    // companies.
    const auto result = copySavedSetting(form, "kontoBlagajna", context());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(catalogue.prompt.questions.front(),
              "Da li želite da ovaj parametar kopirate u tekuće godine svih ostalih firmi?");
    EXPECT_EQ(result->failures(), 0u);
    EXPECT_EQ(companies.stored(0, "kontoBlagajna"), "2051");
    EXPECT_EQ(companies.stored(1, "kontoBlagajna"), "2051");
    EXPECT_EQ(companies.stored(2, "kontoBlagajna"), "2051");
    // Only the one key is copied, so the other companies get no row for other settings.
    EXPECT_EQ(companies.stored(1, "kontrolaSaldaKonta"), "<nema>") << "only the one key";
    EXPECT_FALSE(form.changed());
}

TEST_F(SettingsCopy, CtrlSAnsweredNoSavesNothing) {
    form.load();
    form.setText("kontoBlagajna", "2051");
    catalogue.prompt.answers = {false};
    // A "no" answer ends the call with no result, before anything is written.
    EXPECT_FALSE(copySavedSetting(form, "kontoBlagajna", context()).has_value());
    EXPECT_EQ(companies.stored(0, "kontoBlagajna"), "2050");
    EXPECT_TRUE(form.changed());
}

// The read-only key was never saved in the open company, so there is no stored row to copy and the
// call is refused.
TEST_F(SettingsCopy, CtrlSOnAReadOnlyFieldNeverSavedIsRefused) {
    form.load();
    companies.store(1, "porezNaDobit%", "17");
    catalogue.prompt.answers = {true, true};
    EXPECT_FALSE(copySavedSetting(form, "porezNaDobit%", context()).has_value());
    EXPECT_EQ(companies.stored(1, "porezNaDobit%"), "17") << "the other companies keep their row";
}

class WriteEverywhere : public ::testing::Test {
protected:
    test::TestCatalogue catalogue;
    // The third argument is true, and with it the write into the third company fails, as the test
    // below expects.
    test::CompanyDatabases companies{catalogue, {2024, 2023, 2022}, true};
    ParameterTable parameters = companies.parameters(0);
    SettingsForm form{parameters};
};

TEST_F(WriteEverywhere, WritesTheUnsavedValueIntoEveryCompanyAndGoesOnAfterAFailure) {
    form.load();
    form.setText("porezNaDobit%", "15");
    std::vector<std::string> status;
    const SettingsCopyContext context{catalogue.connection(), catalogue.names, companies.companies[0].pr,
                                      catalogue.prompt};
    const CopyToAllResult result = writeSettingIntoAllCompanies(
        form, "porezNaDobit%", "15", context, [&](const std::string& line) { status.push_back(line); });

    EXPECT_EQ(companies.stored(0, "porezNaDobit%"), "15") << "the open company too";
    EXPECT_EQ(companies.stored(1, "porezNaDobit%"), "15");
    // One failure is counted, and the loop still goes on to report every company.
    EXPECT_EQ(result.failures(), 1u);
    ASSERT_EQ(status.size(), 3u);
    const auto& c = companies.companies;
    // A status line shows the company id, the year and the database, followed by "...OK!" or
    // "...GREŠKA!".
    EXPECT_EQ(status[0], "FIRMA:" + std::to_string(c[0].id) + " GODINA:2024 BAZA:" + c[0].pr + "...OK!");
    EXPECT_EQ(status[2], "FIRMA:" + std::to_string(c[2].id) + " GODINA:2022 BAZA:" + c[2].pr + "...GREŠKA!");
    ASSERT_FALSE(catalogue.prompt.messages.empty());
    EXPECT_TRUE(catalogue.prompt.messages.back().starts_with("PRENOS PARAMETRA ZAVRŠEN!"));

    // The loaded parameters are read again after the writes, so the new value is visible without a
    // new load.
    EXPECT_EQ(parameters.getParam("porezNaDobit%"), "15") << "the loaded parameters are read again";
    // The form itself was never saved, so it still shows the value as unsaved.
    EXPECT_TRUE(form.changed("porezNaDobit%")) << "the window still shows it unsaved";
}

}  // namespace
