#pragma once
// A demo company year in a catalogue of the test's own, archive databases and an archive folder of its own.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/catalogue/firma.h"
#include "lifecycle/archive/archive_databases.h"
#include "lifecycle/archive/catalogue_archive.h"
#include "lifecycle/demo/demo_books.h"
#include "test_catalogue.h"

namespace tarvo::test {

class ArchiveFixture {
public:
    explicit ArchiveFixture(int vouchers = 60);
    ~ArchiveFixture();

    // Table name -> CHECKSUM TABLE of every base table of a database.
    std::map<std::string, std::string> checksums(const std::string& database);
    // A request for the demo company year into the fixture's folder.
    ArchiveRequest request(ArchiveKind kind, bool replace = false) const;
    ArchiveResult archive(ArchiveKind kind, bool replace = false, bool force = false);
    // An earlier archive of the company year: its row and a file that says which it is.
    int fakeArchive(const std::string& status, const std::string& datum);
    // Catalogue ids of the company year's archives of a kind, ascending.
    std::vector<int> catalogued(const std::string& status);

    TestCatalogue catalogue;
    ArchiveDatabases archiveDbs;
    std::filesystem::path folder;
    TFirma firma;
    std::vector<std::string> log;
    DemoCompanyReport demo;
};

}  // namespace tarvo::test
