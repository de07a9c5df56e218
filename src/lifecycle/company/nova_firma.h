#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/schema/creation.h"

namespace tarvo {

class TDM_firma;

// A company row just saved in `firma` ("Potvrdi unos" of the company list) and what to do next.
struct PotvrdaFirme {
    int id = 0;
    std::string naziv;
    int godina = 0;
    std::string orgTip = "PRED";  // "PRED", "UDR" or "SDT": chooses the default rows
    bool nova = false;            // a new company, not an edited one
    bool kreirajBaze = true;      // "nakon potvrde unosa kreiraj baze i tabele"
};

// What the steps after the save did not manage; the company row stays saved.
struct PotvrdaRezultat {
    CreationReport creation;            // databases and tables, when they were created
    std::vector<std::string> failures;  // registrations and first parameters
    bool ok() const { return failures.empty() && creation.ok(); }
};

// The lowest id of a company of this name (compared as the catalogue compares names), if there is one.
std::optional<int> firmaPoNazivu(TDM_firma& catalogue, const std::string& naziv);

// Adds a company to `firma` with its current year; returns the id the database assigned.
// Throws std::invalid_argument for an empty or too long name or a bad year, db::DbError.
int dodajFirmu(TDM_firma& catalogue, const std::string& naziv, int godina);

// After the company row is saved: registers the four databases of its year (role name + "_" + id + "_" +
// year, status "tekuca"; an edited company whose year changed gets that year's names, an existing
// registration is renamed only when the user agrees). A new company with `kreirajBaze` then gets its
// databases with every table and the default rows of its type, and its first parameters: type, name,
// "xxxxxxxxxxxx" as JIB, the business year and month 1. The catalogue connection stays on its database.
PotvrdaRezultat potvrdiFirmu(TDM_firma& catalogue, const PotvrdaFirme& firma);

// A whole new company at once (headless): its databases with their tables, default rows and first
// parameters are made first, then the company and its registrations appear in the catalogue in one
// transaction; a kill at any moment leaves no half-made company, and what it made is removed by the next
// new company or the next start. Returns the new id, or 0 (nothing made) with the failures in `rezultat`.
int napraviNovuFirmu(TDM_firma& catalogue, const std::string& naziv, int godina, const std::string& orgTip,
                     PotvrdaRezultat& rezultat);

}  // namespace tarvo
