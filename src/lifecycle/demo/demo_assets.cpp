/*
 * Inserts a fixed list of demo fixed assets, and two changes to them, into `osnovnosredstvo` and
 * `os_promjena` of the connection's current database. Every date depends on the business year: an
 * asset starts `yearsBack` years before `godina`, and its useful life ends ten years after its
 * start. Only assets whose status is not the default get a status-change date, which falls in the
 * business year. Asset ids are the 1-based positions in the list, and the two changes refer to
 * them.
 */
#include "lifecycle/demo/demo_assets.h"

#include <cstdio>
#include <string>

#include "data/db/connection.h"
#include "util/sqltext.h"

namespace tarvo::demo {
namespace {

struct DemoAsset {
    const char* naziv;
    const char* kontoid;
    int partnerid;
    int yearsBack;  // put into use this many years before the business year
    // Month and day of the start of use, in the year `godina - yearsBack`.
    int month, day;
    const char* nabavna;
    const char* stopa;
    // Written off up to the business year: depends only on the years of use, not on the year itself.
    const char* otpisana;
    const char* status = "u_upotrebi";
    // Zero means there is no status change; the date is then written as null.
    int statusMonth = 0, statusDay = 0;
};

// The twelve entries fill kDemoAssets. The tenth entry, for example, becomes id 10, status
// "rashodovano", with a change date of 30 September of the business year.
const DemoAsset kAssets[kDemoAssets] = {
    {"Upravna zgrada, Zmaja od Bosne 12", "0210", 3, 8, 3, 1, "480000.00", "1.30", "48360.00"},
    {"Skladište Rajlovac", "0211", 7, 5, 6, 15, "215000.00", "2.50", "24187.50"},
    {"Viljuškar Linde H25", "0220", 12, 3, 4, 10, "38500.00", "14.30", "14681.33"},
    {"Dostavno vozilo VW Caddy", "0223", 18, 2, 9, 20, "42900.00", "15.50", "8311.88"},
    {"Putničko vozilo Škoda Octavia", "0223", 18, 4, 2, 5, "36800.00", "15.50", "21865.33"},
    {"Server Dell PowerEdge T150", "0221", 21, 1, 11, 12, "7450.00", "20.00", "124.17"},
    {"Računari za knjigovodstvo (5 kom.)", "0221", 21, 0, 2, 14, "6250.00", "20.00", "0.00"},
    {"Laserski štampač HP LaserJet", "0221", 21, 6, 5, 3, "1250.00", "20.00", "1250.00"},
    {"Kancelarijski namještaj", "0222", 25, 2, 7, 1, "9800.00", "10.00", "1388.33"},
    {"Telefonska centrala", "0224", 9, 7, 1, 18, "4300.00", "10.00", "2974.17", "rashodovano", 9, 30},
    {"Klima uređaji (3 kom.)", "0229", 30, 0, 5, 22, "5400.00", "12.50", "0.00"},
    {"Regali za skladište", "0231", 12, 3, 3, 11, "12600.00", "10.00", "3465.00", "otudjeno", 4, 15},
};

// Zero-pads and quotes the date for the SQL text: (2024, 3, 1) gives "2024-03-01" including the
// double quotes.
std::string dateText(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return std::string("\"") + text + "\"";
}

}  // namespace

void writeDemoAssets(db::Connection& connection, int godina) {
    std::string values;
    for (int i = 0; i < kDemoAssets; ++i) {
        const DemoAsset& a = kAssets[i];
        // For the first asset with `godina` 2024, yearsBack 8 gives a start year of 2016.
        const int year = godina - a.yearsBack;
        const std::string start = dateText(year, a.month, a.day);
        // Only the two assets that are not "u_upotrebi" have a status month.
        const std::string statusDate = a.statusMonth ? dateText(godina, a.statusMonth, a.statusDay) : "null";
        // Builds one row per asset, in the order of the column list below. For the first asset in
        // 2024 this gives nomenklatBroj "0210-1" and document "UF-10/16". Only the name is
        // escaped; the other texts are fixed in the list above.
        values += std::string(values.empty() ? "" : ",\n") + "(\"" + std::to_string(i + 1) + "\",\"" +
                  a.kontoid + "-" + std::to_string(i + 1) + "\",\"" + escapeSqlString(a.naziv) + "\"," +
                  std::to_string(a.partnerid) + ",\"UF-" + std::to_string(10 + i) + "/" + std::to_string(year % 100) +
                  "\"," + start + "," + dateText(year + 10, a.month, a.day) + "," + start + "," + a.nabavna + ",\"" +
                  a.status + "\"," + statusDate + ",\"\",\"" + a.kontoid + "\"," + a.stopa + "," + a.otpisana + ",1)";
    }
    // All assets go into one multi-row insert, so either every row is written or the statement
    // fails as a whole.
    connection.execute(
        "insert into osnovnosredstvo (id, nomenklatBroj, naziv, partnerid, brojDokumenta, datumPrijema, vijekTrajanja,"
        " datumPocetkaUpotrebe, nabavnaVrijednost, status, datumZadnjePromjeneStatusa, napomena, kontoid, amstopa,"
        " otpisanaVrijednost, revalId) values\n" + values);
    // The changes refer to assets 1 and 4 by id, so they depend on the order of kAssets. One is
    // dated in the previous year and one in the business year.
    connection.execute("insert into os_promjena (osid, datumPromjene, opis, iznos, otpisanaVrijednost) values"
                       " (\"1\"," + dateText(godina - 1, 8, 5) + ",\"Sanacija krova\",28500.00,123.50),"
                       " (\"4\"," + dateText(godina, 3, 10) + ",\"Ugradnja hladnjaka\",6200.00,0.00)");
}

}  // namespace tarvo::demo
