#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/copy_to_all.h"

namespace tarvo {

class TDM_firma;
class TFirma;
namespace db {
class Connection;
}

// One text field of the company details: its group, label and local parameter.
struct DetaljPolje {
    std::string_view grupa;
    std::string_view labela;
    std::string_view kljuc;
};
// The text fields in window order (the tick box `firma_uPDVsistemu` and `OrganizacioniTip` are apart).
const std::vector<DetaljPolje>& detaljiPolja();
// The six accountant keys in the order they are copied.
const std::vector<std::string_view>& racunovodjaKljucevi();

// "Tip org." of the details: 0 enterprise, 1 association, 2 sole trader, read from `OrganizacioniTip`.
int tipOrganizacijeIndeks(std::string_view organizacioniTip);
// The tick of "firma je u sistemu PDV-a": on unless the stored value is "ne" in any case.
bool uSistemuPdv(std::string_view stored);

using DetaljiVrijednosti = std::map<std::string, std::string>;

// The company details of a company year, kept as local parameters of its pr database.
class DetaljiFirme {
public:
    // Throws std::invalid_argument for a name that is not a database name.
    DetaljiFirme(db::Connection& connection, std::string prDatabase);

    // Every text field, the tick ("da"/"ne") and the type, with the four workbook patterns (their defaults
    // when empty). Throws db::DbError when the parameters cannot be read.
    DetaljiVrijednosti ucitaj();
    // "AŽURIRAJ": stores every value given and sets the company's organisation type ("PRED" for an
    // enterprise, "UDR" otherwise: the year-end forms know only those two) and its workbook paths.
    // Throws db::DbError naming the first key that was not stored.
    void snimi(const DetaljiVrijednosti& values, TFirma& firma);

private:
    db::Connection& connection_;
    std::string table_;
};

// "kopiraj podatke o računovođi u ostale firme": the six accountant fields into the pr database of every
// company of the year, through the one copy-to-all mechanism; only existing parameter rows change.
// Values are escaped. The status shows "OK ... baza \"name\"" or "GREŠKA! ... baza \"name\"" per database.
CopyToAllResult kopirajRacunovodju(TDM_firma& catalogue, int godina, const DetaljiVrijednosti& values,
                                   const std::function<void(const std::string&)>& status = {});

// "preuzmi podatke iz završnog obračuna (excel) prošle godine": the fields found in the sheet "UnosPod" of
// the previous year's input workbook (rows 3 to 18 of columns F and AB on), for an enterprise or for an
// association. A run of cells gives one character each, joined. Nothing is stored. The share of the
// majority owner, written as a fraction by the forms of years after 2013, comes back in percent.
// Throws workbook::WorkbookError for a missing or unreadable workbook or sheet.
DetaljiVrijednosti preuzmiIzZavrsnogObracuna(const std::filesystem::path& workbook, bool enterprise, int sourceYear);

}  // namespace tarvo
