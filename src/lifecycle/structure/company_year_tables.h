#pragma once
#include <functional>
#include <string>

namespace tarvo {

namespace db {
class Connection;
}

namespace lifecycle {

inline constexpr const char* kKreiranjeUspjesno = "KREIRANJE BAZE PODATAKA USPJEŠNO ZAVRŠENO!";

// "Kreiraj bazu podataka": the company year's fin and pr databases, the pr database's partner, izvjestaj,
// defiz and parametar, and every fin table of the application's list, each statement logged before it
// runs. Every statement is conditional, so a second run changes nothing. No default rows are loaded.
// The first statement the server rejects stops the run (db::DbError); the success line is then not logged.
void kreirajBazuPodataka(db::Connection& pr, db::Connection& fin, const std::string& dbPr, const std::string& dbFin,
                         const std::function<void(const std::string&)>& log);

}  // namespace lifecycle
}  // namespace tarvo
