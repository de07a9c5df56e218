#include "asset_company.h"

namespace tarvo::test {

// Sets up a fresh demo company under a unique id for kYear, with twelve vouchers. Its database
// names are looked up in the catalogue, and the data module connects to it as the program does. A
// temporary folder is made for the test and removed in TearDown. The helpers read and rewrite the
// fixed-asset tables through the company's finance connection.
void AssetCompany::SetUp() {
    ASSERT_TRUE(catalogue.connected);
    options.fid = uniqueCompanyId();
    options.godina = kYear;
    options.vouchers = 12;
    demo = createDemoCompany(catalogue.dm, options);
    // ASSERT inside SetUp ends the test and reports the first failure of the demo build.
    ASSERT_TRUE(demo.ok()) << (demo.report.failures.empty() ? "" : demo.report.failures.front());
    firma = TFirma(options.fid, options.naziv, kYear);
    catalogue.dm.GetBazeFirme(firma);
    data.setServer(catalogue.dm.connectionParams());
    data.copyFrom(firma);
    ASSERT_TRUE(data.srediKonekciju());
    folder = std::filesystem::temp_directory_path() / uniqueName("os");
    std::filesystem::create_directories(folder);
}

void AssetCompany::TearDown() { std::filesystem::remove_all(folder); }

std::string AssetCompany::snapshot() {
    std::string text;
    for (const char* sql : {"select * from osnovnosredstvo order by id", "select * from os_promjena order by id",
                            "select * from reval_stope order by id"}) {
        const db::ResultSet rows = fin().query(sql);
        for (const db::Row& row : rows.rows()) {
            // NULL is written as "NULL" and every value is followed by "|", so an empty string and
            // NULL give different snapshots.
            for (const db::Value& value : row) text += (value.isNull() ? "NULL" : value.asString()) + "|";
            text += "\n";
        }
        text += "--\n";
    }
    return text;
}

double AssetCompany::amortizacija(const std::string& id) {
    return fin().scalar("select amortizacija from osnovnosredstvo where id='" + id + "'").asDouble();
}

void AssetCompany::replaceAssets(const std::vector<std::string>& values) {
    // Changes go first, then the assets they belong to.
    fin().execute("delete from os_promjena");
    fin().execute("delete from osnovnosredstvo");
    for (const std::string& row : values)
        fin().execute("insert into osnovnosredstvo (id, naziv, datumPocetkaUpotrebe, nabavnaVrijednost, amstopa,"
                      " otpisanaVrijednost, status, datumZadnjePromjeneStatusa, partnerid, kontoid) values (" + row +
                      ", 0, '')");
}

}  // namespace tarvo::test
