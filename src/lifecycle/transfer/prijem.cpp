/*
 * Receives dump files into a company's databases, one per role, after an optional safety archive
 * of the company year. Roles are taken in pr, fin, mat, op order. A failing role adds its message
 * and clears ok, but the remaining roles still run. A failed safety archive stops the receive
 * before any file is opened.
 */
#include "lifecycle/transfer/prijem.h"

#include <fstream>

#include "data/catalogue/dm_firma.h"
#include "data/db/connection.h"
#include "data/db/dump.h"
#include "data/db/error.h"

namespace tarvo {

// Indexed like request.files, so a role's index picks its caption for error messages.
const std::array<std::string, 4>& prijemCaptions() {
    static const std::array<std::string, 4> captions{"Rulenbaro..", "Tarvo.........", "Kvedo........", "Zelu.........."};
    return captions;
}

PrijemResult izvrsiPrijem(TDM_firma& catalogue, const TFirma& firma, const PrijemRequest& request,
                          const ArchiveDatabases& archive, const ArchiveLog& log) {
    PrijemResult result;
    // A missing log becomes a no-op, so the archiver can always be handed one.
    const ArchiveLog write = log ? log : [](const std::string&) {};
    if (request.arhivirati) {
        ArchiveRequest safety;
        safety.company = std::pair{firma.id, firma.godina};
        safety.force = true;
        safety.folder = request.archiveFolder;
        const ArchiveResult archived = CatalogueArchiver(catalogue, archive).novaArhiva(safety, write);
        // An archive that reports success but made nothing also stops the receive, because there
        // would be no copy to go back to.
        if (!archived.ok() || archived.made.empty()) {
            result.messages.push_back("Sigurnosna arhiva nije napravljena, prijem nije izvršen!");
            for (const std::string& error : archived.errors) result.messages.push_back(error);
            return result;
        }
    }
    result.ok = true;
    for (DbRole role : {DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op}) {
        // Shifts the role's value down by one to index files and captions, which are both in pr,
        // fin, mat, op order.
        const size_t index = static_cast<size_t>(role) - 1;
        const std::filesystem::path& file = request.files[index];
        if (file.empty()) continue;
        try {
            std::ifstream in(file, std::ios::binary);
            if (!in) throw db::DbError("Ne mogu otvoriti fajl " + file.string());
            // Checked before connecting, so a role without a database fails with its own message
            // instead of a connection error.
            if (firma.db(role).empty()) throw db::DbError("Firma nema bazu podataka za ovaj modul");
            db::ConnectionParams params = catalogue.connectionParams();
            params.database = firma.db(role);
            db::Connection connection(params);
            if (request.obrisati) db::restoreDump(connection, in);
            else mergeDump(connection, in, request.bezBrisanja);
        } catch (const db::DbError& e) {
            result.ok = false;
            result.messages.push_back(prijemCaptions()[index] + " - Greška!\n" + e.what());
        }
    }
    // Added even when a role failed; ok tells the two cases apart.
    result.messages.push_back("Prijem podataka završen!");
    return result;
}

}  // namespace tarvo
