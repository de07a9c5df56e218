/*
 * Builds the catalogue's company list and one company's database registrations as table windows,
 * each a TableEditor over a data set that it owns. OwnedDataset is listed as a base before
 * TableEditor, so the data set is constructed first and already exists when the editor is given
 * `rows`. Before a save, each editor checks the current row and returns a refusal that names the
 * field to fix. BazaEditor also fills in `fid` and `status` for new rows, and it shows each role's
 * name through a lookup into `vbaze`.
 */
#include "lifecycle/company/firma_tables.h"

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/identifiers.h"
#include "util/strings.h"

namespace tarvo {
namespace {

// The catalogue's database name goes through requireDatabaseName before it is joined into SQL
// text.
std::string catalogueTable(TDM_firma& catalogue, const char* table) {
    return requireDatabaseName(catalogue.names().ex) + "." + table;
}

// Accepts only four-digit values, from 1000 to 9999: 2024 passes, while 99 and 20240 are refused.
bool isYear(const db::Value& value) {
    const long long year = value.asInt();
    return year >= 1000 && year <= 9999;
}

}  // namespace

FirmaEditor::FirmaEditor(TDM_firma& catalogue, UserPrompt& prompt)
    : OwnedDataset{db::Dataset::query(catalogue.MyConnection1(),
                                      "select * from " + catalogueTable(catalogue, "firma") + " order by id",
                                      catalogueTable(catalogue, "firma"))},
      TableEditor(rows, catalogue.MyConnection1(), prompt, {kCaption, {"id", "naziv", "tgodina"}, {}}) {}

// A name made only of spaces counts as empty. The name is checked before the year, so only the
// first problem found is reported.
std::optional<tables::SaveRefusal> FirmaEditor::refusalBeforeSave() {
    if (trimmed(rows.asString("naziv")).empty()) return tables::SaveRefusal{"Naziv firme nije upisan!", "naziv"};
    if (!isYear(rows.field("tgodina")))
        return tables::SaveRefusal{"Tekuća poslovna godina mora biti četverocifren broj!", "tgodina"};
    return std::nullopt;
}

BazaEditor::BazaEditor(TDM_firma& catalogue, UserPrompt& prompt, int fid)
    : OwnedDataset{db::Dataset::query(catalogue.MyConnection1(),
                                      "select * from " + catalogueTable(catalogue, "baza") + " where fid=" +
                                          std::to_string(fid) + " order by id",
                                      catalogueTable(catalogue, "baza"))},
      TableEditor(rows, catalogue.MyConnection1(), prompt,
                  {kCaption, {"id", "fid", "naziv", "vbid", "vbNaziv", "godina", "status", "host"}, {}}),
      fid_(fid),
      vbaze_(db::Dataset::query(catalogue.MyConnection1(),
                                "select * from " + catalogueTable(catalogue, "vbaze") + " order by id")) {
    // Opened before the lookup field is added, so that `vbNaziv` can take its text from `vbaze_`
    // rows by matching `vbid` to `id`.
    vbaze_.open();
    rows.addLookupField("vbNaziv", "vbid", vbaze_, "id", "naziv");
}

// A new registration belongs to the company this editor was opened for and starts as the current
// one.
void BazaEditor::newRecordDefaults() {
    rows.setField("fid", db::Value(std::to_string(fid_)));
    rows.setField("status", db::Value("tekuca"));
}

std::optional<tables::SaveRefusal> BazaEditor::refusalBeforeSave() {
    // The name reaches SQL whenever the company is opened: only names a database can have.
    if (!isValidCataloguedName(rows.asString("naziv")))
        return tables::SaveRefusal{"Neispravan naziv baze podataka: \"" + rows.asString("naziv") + "\"", "naziv"};
    if (!isYear(rows.field("godina"))) return tables::SaveRefusal{"Godina mora biti četverocifren broj!", "godina"};
    const std::string status = rows.asString("status");
    // Compared exactly, so "Tekuca" or "tekuca " with a trailing space is refused.
    if (status != "tekuca" && status != "stara" && status != "arhiva")
        return tables::SaveRefusal{"Status je \"tekuca\", \"stara\" ili \"arhiva\"!", "status"};
    return std::nullopt;
}

}  // namespace tarvo
