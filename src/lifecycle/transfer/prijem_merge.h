#pragma once
#include <istream>

namespace tarvo {

namespace db {
class Connection;
}

// What a receive keeps when the existing data are not deleted first.
enum class PrijemBezBrisanja {
    Zamijeni,  // "zamijeniti podatke kod kojih su isti ključevi"
    Zadrzi,    // "ostaviti stare podatke u slučaju istog ključa"
    Dodaj,     // "zanemari ključeve (sve samo dodaj)": rows get new auto-increment ids; a row whose key is
               // no counter (an account code) is added only when the key is new
};

// Loads the rows of a dump into the connection's current database without dropping a table: tables the
// database lacks are created, existing ones keep their structure, and the rows go in by `mode`, all in one
// transaction, so a failing row leaves every table as it was (db::DbError). The dump is read twice.
void mergeDump(db::Connection& connection, std::istream& dump, PrijemBezBrisanja mode);

}  // namespace tarvo
