/*
 * Runs the start-up steps that need no window. connectCatalogue comes first, then autoSelect when
 * the command line names a company, then openCompany, and FormCloseQuery runs at the end. A
 * failing step shows its message through the shared UserPrompt and sets terminating_, so callers
 * check terminating() rather than catch an exception. Only openCompany creates the voucher entry,
 * so entry() is usable only after it has returned true.
 */
#include "shell/startup/session.h"

#include "data/catalogue/server_setup.h"
#include "data/db/error.h"
#include "data/schema/own_indexes.h"

namespace tarvo {

const char* Session::tableOpenFailureMessage() {
    return "Neke tabele ne mogu da otvorim! Aplikacija neće biti pokrenuta.\r\n"
           "Uđite u Grel, odaberite opciju \"ostalo\"\r\n"
           "pa \"kreiraj sve baze i sve tabele za sve firme\"\r\n"
           "pa opciju \"u tekućim i prethodnim godinama\"";
}

// commandLine_ is declared before catalogue_, so it has already been moved in when catalogue_
// reads commandLine_.host. The working database gets the work name from `names`.
Session::Session(UserPrompt& prompt, CommandLine commandLine, db::ConnectionParams server, CatalogueNames names)
    : prompt_(prompt),
      commandLine_(std::move(commandLine)),
      data_(prompt),
      catalogue_(prompt, commandLine_.host, std::move(server), names),
      working_(prompt, names.work) {}

// Only a failed connection stops the start. Problems reported by prepareServer are shown, but the
// method still returns true.
bool Session::connectCatalogue() {
    if (!catalogue_.srediKonekciju()) {
        terminating_ = true;
        return false;
    }
    CreationReport report = prepareServer(catalogue_);
    if (!report.ok()) prompt_.message(report.message());
    return true;
}

// Returns no company and marks the run as terminating in two cases: the command-line id is not in
// the list, or confirm gives nothing back after the year text is set.
std::optional<TFirma> Session::autoSelect(IzborFirme& selection) {
    selection.ucitajListu();
    if (!selection.companyCodeExit(commandLine_.companyId)) {
        prompt_.message("Firma sa šifrom " + commandLine_.companyId + " ne postoji!");
        terminating_ = true;
        return std::nullopt;
    }
    selection.setYearText(commandLine_.year);
    auto firma = selection.confirm();
    if (!firma) terminating_ = true;
    return firma;
}

// company_ is set before data_ copies its names from it. The lookup tables are handed to working_
// before working_ opens its own tables.
bool Session::openCompany(const TFirma& firma) {
    company_ = firma;
    data_.copyFrom(company_);
    data_.setServer(catalogue_.connectionParams());
    if (!data_.setujBaze() || !data_.srediKonekciju() || !working_.srediKonekciju(catalogue_.connectionParams())) {
        terminating_ = true;
        return false;
    }
    try {
        // Books of a year made before the program had its own indexes get them now (once).
        addOwnIndexes(data_.MyConnection2(), data_.db_fin, "konnal");
        data_.otvoriTabele();
        working_.setLookupTables(data_.MyTable_konto(), data_.MyTable_partner(), data_.MyTable_vrstanal());
        working_.otvoriTabele();
    } catch (const std::exception&) {
        prompt_.message(tableOpenFailureMessage());
        terminating_ = true;
        return false;
    }
    // setKonnalIndex returns the order it actually applied. When that differs from the stored
    // text, the user is told, and the order applied by the second call is what working_ gets.
    const std::string index = data_.sgetParam("Tarvo_stavke_indexi", "nalogid;rbr;id");
    if (data_.setKonnalIndex(index) != index)
        prompt_.message("Neispravan redoslijed stavki \"" + index + "\": koristi se nalogid;rbr;id");
    working_.setStavkeIndexi(data_.setKonnalIndex(index));

    // The journal settings are read once, at the moment the entry is made.
    entry_ = std::make_unique<VoucherEntry>(working_, data_.MyConnection2(), booksNamesOf(data_), company_.godina,
                                            journalSettings(), prompt_);
    return true;
}

// The first reader uses the company year's parameters and the second the catalogue's; each returns
// the given default for a missing key.
JournalSettings Session::journalSettings() {
    return readJournalSettings(
        [this](const std::string& key, const std::string& value) { return data_.sgetParam(key, value); },
        [this](const std::string& key, const std::string& value) { return catalogue_.sgetParam(key, value); });
}

// The data module's connections, the working tables and the working connection are closed in that
// order.
bool Session::FormCloseQuery(bool voucherPanelVisible) {
    if (voucherPanelVisible) {
        prompt_.message("Prvo završite tj. ažurirajte nalog!");
        return false;
    }
    data_.zatvoriKonekcije();
    working_.zatvoriTabele();
    working_.MyConnection1().close();
    return true;
}

}  // namespace tarvo
