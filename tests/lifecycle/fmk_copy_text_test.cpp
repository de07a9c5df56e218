// The four code-page choices, and the refresh of the copy, which never touches the package's own folder.
#include <gtest/gtest.h>

#include <fstream>

#include "lifecycle/fmkimport/fmk_copy.h"
#include "lifecycle/fmkimport/fmk_text.h"
#include "test_server.h"
#include "util/files.h"

namespace tarvo::fmkimport {
namespace {

namespace fs = std::filesystem;

// Each case converts raw bytes in one code page to the expected UTF-8 text, and the caption of
// each choice must map back to that same choice.
TEST(FmkText, EachCodePageChoiceConvertsAsTheWindowSays) {
    struct Case {
        FmkKodnaStrana kodnaStrana;
        const char* raw;
        const char* utf8;
    };
    const Case cases[] = {
        {FmkKodnaStrana::Mix437i852, "\xA6\x9F[ab\\", "ŽčŠabĐ"},
        {FmkKodnaStrana::Ascii437, "[\\]^@{|}~`", "ŠĐĆČŽšđćčž"},
        {FmkKodnaStrana::Cp852, "\xA6\xD0[", "Žđ["},
        {FmkKodnaStrana::NeZnam, "[\xE8", "Šč"},
    };
    for (const Case& c : cases) {
        // The trace names the failing case by its caption.
        SCOPED_TRACE(captionOf(c.kodnaStrana));
        EXPECT_EQ(fmkTextToUtf8(c.raw, c.kodnaStrana), c.utf8);
        EXPECT_EQ(kodnaStranaOf(captionOf(c.kodnaStrana)), c.kodnaStrana);
    }
    // A caption that is not one of the four choices gives no code page at all.
    EXPECT_EQ(kodnaStranaOf("1250"), std::nullopt);
}

class FmkCopy : public ::testing::Test {
protected:
    // Sets up a package under SIGMA in a unique temporary folder. It holds a year folder's table,
    // a current NALOG with an archived one under 2011, a code table, and a text file that is not a
    // table.
    FmkCopy() : root(fs::temp_directory_path() / test::uniqueName("fmkcopy")) {
        put(root / "SIGMA/FIN/11/PARAMS.DBF", "novi");
        put(root / "SIGMA/FIN/KUM1/NALOG.DBF", "novi");
        put(root / "SIGMA/FIN/KUM1/2011/NALOG.DBF", "prosla");
        put(root / "SIGMA/SIF1/KONTO.DBF", "novi");
        put(root / "SIGMA/SIF1/citaj.txt", "nije tabela");
    }
    // Removes the whole tree, the copy included.
    ~FmkCopy() override { fs::remove_all(root); }
    static void put(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // Binary mode writes the text byte for byte.
        std::ofstream(file, std::ios::binary) << text;
    }
    // Every file below a folder with its content, to show that nothing of it changed.
    static std::vector<std::string> contents(const fs::path& folder) {
        std::vector<std::string> all;
        // Paths are made relative to the folder and then sorted, so two listings compare equal
        // whatever order the iteration took.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                all.push_back(fs::relative(entry.path(), folder).string() + "=" + readFileToString(entry.path()));
        std::sort(all.begin(), all.end());
        return all;
    }
    std::string log;
    // Each message is appended to log on a line of its own, so a failing assertion can print it.
    std::function<void(const std::string&)> logger() {
        return [this](const std::string& text) { log += text + "\n"; };
    }
    fs::path root;
};

TEST_F(FmkCopy, RefreshReplacesTheCopysTablesAndKeepsItsOtherFiles) {
    // The copy starts with a stale table and an index that the refresh must remove, and a note
    // that it must keep.
    put(root / "kopija/FIN/KUM1/STARA.DBF", "stara");
    put(root / "kopija/FIN/KUM1/stari.ntx", "stari");
    put(root / "kopija/FIN/KUM1/biljeska.txt", "ostaje");
    // The original's listing is taken first, so the check below proves that the refresh wrote
    // nothing into the original.
    const auto original = contents(root / "SIGMA");
    ASSERT_TRUE(refreshCopy(root / "SIGMA", root / "kopija", companyFolders(1, {"FIN"}, true), logger())) << log;
    EXPECT_EQ(contents(root / "SIGMA"), original);
    // The expected copy has the package's tables, including the archived year, and keeps
    // biljeska.txt. STARA.DBF, stari.ntx and the original's citaj.txt are absent from it.
    EXPECT_EQ(contents(root / "kopija"),
              (std::vector<std::string>{"FIN/11/PARAMS.DBF=novi", "FIN/KUM1/2011/NALOG.DBF=prosla",
                                        "FIN/KUM1/NALOG.DBF=novi", "FIN/KUM1/biljeska.txt=ostaje",
                                        "SIF1/KONTO.DBF=novi"}));
}

// A copy location that equals the original, lies inside it, contains it, or is empty must be
// refused before anything is deleted.
TEST_F(FmkCopy, RefusesLocationsThatMeetAndDeletesNothing) {
    const auto original = contents(root / "SIGMA");
    const struct {
        const char* name;
        fs::path copy;
    } cases[] = {
        {"same", root / "SIGMA"},
        {"same, written differently", root / "SIGMA/FIN/../"},
        {"copy inside the original", root / "SIGMA/SIF1"},
        {"original inside the copy", root},
        {"none", fs::path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared for each case, so the message check sees only that case's output.
        log.clear();
        EXPECT_FALSE(refreshCopy(root / "SIGMA", c.copy, companyFolders(1, {"FIN"}, true), logger()));
        EXPECT_NE(log.find("Lokacija kopije FMK"), std::string::npos) << log;
        EXPECT_EQ(contents(root / "SIGMA"), original);
    }
    // A missing original is refused as well, and the copy folder is never created.
    EXPECT_FALSE(refreshCopy(root / "nema", root / "kopija", companyFolders(1, {"FIN"}, true), logger()));
    EXPECT_FALSE(fs::exists(root / "kopija"));
}

}  // namespace
}  // namespace tarvo::fmkimport
