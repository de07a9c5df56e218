#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "data/catalogue/firma.h"
#include "data/db/result_set.h"
#include "lifecycle/transfer/prenos_definitions.h"

namespace tarvo {

class CompanyLease;
class TDM_firma;
namespace db {
class Connection;
}

// A transfer from a company's year into the year after it, by a stored definition (the core of the
// transfer window): preview the queries on the old year, build the script, run it on the new year.
class Prenos {
public:
    // `vrsta`: "stanje" (opening balances) or "ostalo".
    Prenos(TDM_firma& catalogue, TFirma staraFirma, std::string vrsta);

    const TFirma& staraFirma() const { return stara_; }
    const TFirma& novaFirma() const { return nova_; }
    const std::string& vrsta() const { return vrsta_; }
    // " - POČETNA STANJA" or " - OSTALE VRSTE PRENOSA", then the company and both years.
    std::string captionSuffix() const;
    std::vector<PrenosDefinition> definicije();

    // "GENERIŠI PREGLED": runs the definition's queries on the old year's database of its role.
    void generisiPregled(const PrenosDefinition& definition);
    // The rows of query 1 to 4; nothing where the definition has no table.
    const std::array<std::optional<db::ResultSet>, 4>& pregled() const { return pregled_; }

    // "PRIPREMI UPITE": the script from the preview, built anew each time. Tables without rows are left
    // out, and so are the linked tables when table 1 has no row. False when no query has rows.
    bool pripremiUpite();
    const std::string& skripta() const { return skripta_; }
    bool mozeAzurirati() const { return ready_; }

    // "AŽURIRAJ NA OSNOVU UPITA": runs the script on the new year in one transaction on a connection of its
    // own. A transfer of vouchers (the opening balance) replaces in that transaction the vouchers it made
    // before (same type, number and description), so a refresh after a correction in the old year never
    // doubles them; another voucher of the type is in the way and refuses the run. Any other transfer is
    // refused when table 1's first row is already in the new year. Opening balances are written under the
    // company's lease (refused while another workstation holds it): `held` when the caller has it already
    // (the new year), else one is taken for the run. Throws db::DbError; afterwards the script cannot run
    // again.
    void azuriraj(const CompanyLease* held = nullptr);

    // "KREIRAJ FAJL ZA PRENOS SA UPITIMA ZA AŽURIRANJE": the previewed rows as insert statements into the
    // definition's tables, saved as "test_dumpa.sql" in the family folder.
    std::filesystem::path kreirajFajl();

private:
    std::string oldDatabase() const;
    std::string newDatabase() const;
    std::string insertBlock(size_t table, bool linked) const;
    void refuseRepeatedRun(db::Connection& connection) const;
    bool isVoucherTransfer() const;
    void replaceEarlierVouchers(db::Connection& connection) const;

    TDM_firma& catalogue_;
    TFirma stara_;
    TFirma nova_;
    std::string vrsta_;
    std::optional<PrenosDefinition> definition_;
    std::array<std::optional<db::ResultSet>, 4> pregled_;
    std::string skripta_;
    bool ready_ = false;
};

// The opening balances of one role ("finansije", "materijal", "prodaja", "opl") from the company's year
// into the year after it, as the new-year procedure runs them without a window (under its lease, `held`).
// Throws db::DbError with the reason.
void prenesiPocetnoStanje(TDM_firma& catalogue, const TFirma& staraFirma, const std::string& vbNaziv,
                          const CompanyLease* held = nullptr);

}  // namespace tarvo
