// The details taken from last year's input workbook read back what the year-end fill wrote there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "lifecycle/company/detalji_firme.h"
#include "util/paths.h"
#include "yearend/workbook/workbook.h"
#include "yearend/year_end_workbook.h"

using namespace tarvo;

namespace {

// Each run copies the shipped workbook into a temporary folder named after the process id, under a
// name that carries the year 2015, so parallel runs never write to the same file.
class DetailsImport : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("tarvo-detalji-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        workbook = folder / "ZO_PRED_2015.xlsm";
        const std::filesystem::path shipped = findShippedFile("zavrsni/default/ZO_PRED_2024.xlsm");
        // An empty path means the shipped workbook was not found, and the test stops here.
        ASSERT_FALSE(shipped.empty());
        // Overwriting lets a leftover file from an earlier run with the same process id be
        // replaced instead of making the copy fail.
        std::filesystem::copy_file(shipped, workbook, std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The company's data as the year-end fill of that year writes them into "UnosPod".
    void fill(const std::map<std::string, std::string>& details, int year) {
        // Keys that are not in the map yield an empty string.
        const CompanyParameter parameter = [&details](std::string_view key) {
            const auto found = details.find(std::string(key));
            return found == details.end() ? std::string() : found->second;
        };
        workbook::Workbook book(workbook);
        // Only the UnosPod list of the year-end lists is written. Saving puts it on disk, where
        // preuzmiIzZavrsnogObracuna reads it back.
        writeCells(book, "UnosPod", yearEndLists(parameter, "PRED", year, {}).unosPod);
        book.save();
    }

    std::filesystem::path folder;
    std::filesystem::path workbook;
};

}  // namespace

TEST_F(DetailsImport, TheEnterpriseFieldsComeBackAsTheyWereWrittenWithTheShareInPercent) {
    // The share is written with a decimal comma, "51,5", and must come back in exactly that form.
    const std::map<std::string, std::string> details = {
        {"racunovodja_ime", "Ana Anić"},     {"racunovodja_brDozvole", "D-123"},  {"racunovodja_brTelefona", "033 123"},
        {"racunovodja_adresa", "Titova 1"},  {"racunovodja_JMB", "0101990170001"}, {"imeFirme", "\"ABC\" d.o.o."},
        {"JIB_JMB", "4200000000001"},        {"ostatakAdrese", "71000 Sarajevo"}, {"ulica", "Zmaja od Bosne 2"},
        {"vrstaDjelatnosti_staraSifra", "52110"}, {"vrstaDjelatnosti_novaSifra", "4711"}, {"opcina", "077"},
        {"firma_kanton", "KS"},              {"firma_vecinskiVlasnik", "Ana Anić"}, {"firma_procenatVV", "51,5"},
        {"nazivBanka1", "Banka A"},          {"racunBanka1", "1234567890123456"}, {"vrstaDjelatnosti", "Trgovina"},
        {"nazivBanka2", "Banka B"},          {"racunBanka2", "6543210987654321"}, {"firma_kantUredPU", "Sarajevo"},
        {"nazivBanka3", "Banka C"},          {"racunBanka3", "1111222233334444"}, {"firma_brPoslJed", "2"},
    };
    fill(details, 2015);
    const DetaljiVrijednosti imported = preuzmiIzZavrsnogObracuna(workbook, true, 2015);
    // Every key written must be present in the result and equal to what was written; extra keys in
    // the result are not checked.
    for (const auto& [key, value] : details) {
        ASSERT_TRUE(imported.count(key)) << key;
        EXPECT_EQ(imported.at(key), value) << key;
    }
}

TEST_F(DetailsImport, AMissingWorkbookOrSheetIsAWorkbookError) {
    // Neither file exists in the folder: a missing .xlsm and a missing .xls must both throw
    // WorkbookError rather than return empty details.
    EXPECT_THROW(preuzmiIzZavrsnogObracuna(folder / "nema.xlsm", true, 2015), workbook::WorkbookError);
    EXPECT_THROW(preuzmiIzZavrsnogObracuna(folder / "stari.xls", true, 2015), workbook::WorkbookError);
}
