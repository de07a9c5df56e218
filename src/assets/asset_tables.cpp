/*
 * Opens, filters and closes the fixed-asset window's datasets on one connection, and supplies the
 * editors that guard their saves. FixedAssetTables owns the rates, register and changes datasets
 * plus the register helper. otvori opens the three datasets and then filters the changes to the
 * current asset. Before each save, AssetEditor and ChangeEditor read the current asset through
 * tekuceSredstvo and fill NOT NULL columns left empty. AssetEditor also keeps the changes table in
 * step when an asset is deleted or the tables are loaded from file.
 */
#include "assets/asset_tables.h"

#include "assets/depreciation.h"
#include "data/company_year/tdatamodule1.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "journal/field_values.h"
#include "journal/tables/table_file.h"
#include "util/sqltext.h"

namespace tarvo::assets {
namespace {

bool isEmptyValue(const db::Value& value) {
    return value.isNull() || value.asString().find_first_not_of(' ') == std::string::npos;
}

// A control left empty must not write NULL into a NOT NULL column: the single-row insert would fail.
// Numbers become 0 (a supplier 0 means none), texts "" (an account "" means none).
void fillNotNullColumns(db::Dataset& dataset) {
    for (const db::Column& column : dataset.columns()) {
        // Auto-increment and key columns are skipped, so an empty key is never turned into 0 or
        // "".
        if (!column.notNull || column.autoIncrement || column.primaryKey) continue;
        const db::Value value = dataset.field(column.name);
        // Numeric columns take 0 when null or all spaces. Text columns keep blanks and are
        // replaced by "" only when null.
        if (column.isNumeric() && isEmptyValue(value)) dataset.setField(column.name, "0");
        else if (!column.isNumeric() && value.isNull()) dataset.setField(column.name, "");
    }
}

}  // namespace

// The datasets are only built here, not opened. The lookups show the supplier name and code, the
// account name and the rate description beside each asset, keyed on partnerid, kontoid and
// revalId.
FixedAssetTables::FixedAssetTables(TDataModule1& data)
    : data_(data),
      reval_stope_(db::Dataset::table(data.MyConnection2(), "reval_stope")),
      // Inventory numbers in their numeric order (2 before 10), as the register is kept.
      osnovnosredstvo_(db::Dataset::query(data.MyConnection2(), "select * from osnovnosredstvo order by id+0, id",
                                          "osnovnosredstvo")),
      os_promjena_(db::Dataset::table(data.MyConnection2(), "os_promjena")),
      register_(data.MyConnection2(), data.db_fin) {
    reval_stope_.setIndexFields("id");
    // Changes sort by date, then by id among changes on the same date.
    os_promjena_.setIndexFields("datumPromjene;id");
    osnovnosredstvo_.addLookupField("nazivDobavljaca", "partnerid", data.MyTable_partner(), "id", "naziv");
    osnovnosredstvo_.addLookupField("parId2", "partnerid", data.MyTable_partner(), "id", "id2");
    osnovnosredstvo_.addLookupField("nazivKonta", "kontoid", data.MyTable_konto(), "id", "naziv");
    osnovnosredstvo_.addLookupField("revStOpis", "revalId", reval_stope_, "id", "opis");
}

void FixedAssetTables::otvori() {
    // An already open table is refreshed rather than reopened, so otvori can be called again after
    // a bulk operation.
    for (db::Dataset* table : {&reval_stope_, &osnovnosredstvo_, &os_promjena_}) {
        if (table->isOpen()) table->refresh();
        else table->open();
    }
    // The filter is rebuilt after opening because the register's current row may now be a
    // different asset.
    filterPromjenaOS();
}

void FixedAssetTables::zatvori() {
    // Closed in the reverse order of opening.
    for (db::Dataset* table : {&os_promjena_, &osnovnosredstvo_, &reval_stope_}) table->close();
}

void FixedAssetTables::filterPromjenaOS() {
    if (!os_promjena_.isOpen()) return;
    std::optional<std::string> osid;
    // While a new asset is being inserted, even into an empty register, the unsaved row still
    // supplies its id.
    if (osnovnosredstvo_.isOpen() && (!osnovnosredstvo_.isEmpty() || osnovnosredstvo_.state() == db::Dataset::State::Insert)) {
        const db::Value id = osnovnosredstvo_.field("id");
        if (!id.isNull()) osid = id.asString();
    }
    // Compared in memory, the way the server compares the key: no inventory number reaches SQL text here.
    os_promjena_.setFilter([osid](const db::Dataset& changes) {
        // With no asset, or a null id, the filter rejects every row and the changes grid stays
        // empty.
        return osid && db::sameText(changes.asString("osid"), *osid);
    });
}

AssetFacts FixedAssetTables::tekuceSredstvo() const {
    AssetFacts facts;
    // Closed, or empty and not inserting: the facts stay blank and undated, which refusalForAsset
    // reports as a blank id.
    if (!osnovnosredstvo_.isOpen() || (osnovnosredstvo_.isEmpty() && osnovnosredstvo_.state() != db::Dataset::State::Insert))
        return facts;
    facts.id = osnovnosredstvo_.asString("id");
    facts.status = osnovnosredstvo_.asString("status");
    facts.datumZadnjePromjeneStatusa = dateOf(osnovnosredstvo_.field("datumZadnjePromjeneStatusa"));
    facts.datumPocetkaUpotrebe = dateOf(osnovnosredstvo_.field("datumPocetkaUpotrebe"));
    facts.datumPrijema = dateOf(osnovnosredstvo_.field("datumPrijema"));
    return facts;
}

// The register grid shows these eleven columns, the lookup nazivDobavljaca among them.
AssetEditor::AssetEditor(FixedAssetTables& tables, UserPrompt& prompt)
    : TableEditor(tables.osnovnosredstvo(), tables.data().MyConnection2(), prompt,
                  tables::TableEditorSetup{kAssetsCaption,
                                           {"id", "naziv", "nomenklatBroj", "datumPocetkaUpotrebe", "nabavnaVrijednost",
                                            "amstopa", "otpisanaVrijednost", "amortizacija", "status", "kontoid",
                                            "nazivDobavljaca"},
                                           "PREGLED OSNOVNIH/STALNIH SREDSTAVA"}),
      tables_(tables) {}

void AssetEditor::newRecordDefaults() {
    // The register proposes the next inventory number; the id input stays editable while the asset
    // is being inserted.
    dataset().setField("id", tables_.registar().sljedeciInventurniBroj());
    dataset().setField("status", kStatusUUpotrebi);
    // Supplier 0 and account "" are the values meaning none, the same ones fillNotNullColumns
    // writes.
    dataset().setField("partnerid", "0");
    dataset().setField("kontoid", "");
}

std::optional<tables::SaveRefusal> AssetEditor::refusalBeforeSave() {
    db::Dataset& assets = dataset();
    // A start of use left empty takes the date of receipt.
    if (isEmptyValue(assets.field("datumPocetkaUpotrebe")) && !isEmptyValue(assets.field("datumPrijema")))
        assets.setField("datumPocetkaUpotrebe", assets.field("datumPrijema"));
    // The start-of-use fill-in runs first, so this rule already sees the date of receipt.
    if (auto refusal = refusalForAsset(tables_.tekuceSredstvo())) return refusal;
    if (inserting()) {
        // On insert the server counts rows with the same id, escaped and quoted. For example, a
        // new asset numbered 12 while 12 is already saved is refused with the focus on id.
        const long long existing = connection()
                                       .scalar("select count(*) from " + tables_.registar().table("osnovnosredstvo") +
                                               " where id=\"" + escapeSqlString(assets.asString("id")) + "\"")
                                       .asInt();
        if (existing > 0) return tables::SaveRefusal{kProvjeriteInventurniBroj, "id"};
    }
    // Runs only after every rule passed, so a refused save leaves the row's empty fields as typed.
    fillNotNullColumns(assets);
    return std::nullopt;
}

void AssetEditor::snimiTabeluUFajl() {
    try {
        // The changes are written to their own file before the register's save. If that fails, the
        // register is not saved at all.
        tables::saveTable(connection(), tables::locateTable(connection(), "os_promjena"),
                          tables::tableFilePath("os_promjena", ""));
    } catch (const std::exception&) {
        prompt().message("GREŠKA - tabela OS_PROMJENA!");
        return;
    }
    TableEditor::snimiTabeluUFajl();
}

void AssetEditor::ucitajTabeluIzFajla() {
    // Nothing is loaded unless the user confirms the replacement.
    if (!prompt().ask(kOprezUcitavanje)) return;
    try {
        const tables::TableLoadResult changes = tables::loadTable(
            connection(), tables::locateTable(connection(), "os_promjena"), tables::tableFilePath("os_promjena", ""));
        // A failed load of the changes stops before the register is replaced.
        if (!changes.ok()) {
            prompt().message(changes.message());
            return;
        }
    } catch (const std::exception& error) {
        prompt().message(std::string("GREŠKA!\n") + error.what());
        return;
    }
    TableEditor::ucitajTabeluIzFajla();
    try {
        // The changes dataset is reopened to read the replaced table. A failure is reported, and
        // the filter still runs.
        tables_.os_promjena().close();
        tables_.os_promjena().open();
    } catch (const db::DbError& error) {
        report(error);
    }
    tables_.filterPromjenaOS();
}

void AssetEditor::afterDelete(const std::string& key) {
    // The register deletes the deleted asset's changes by its key. The changes dataset is then
    // refreshed and refiltered, so none of them stays shown.
    tables_.registar().brisiPromjene(key);
    tables_.os_promjena().refresh();
    tables_.filterPromjenaOS();
}

ChangeEditor::ChangeEditor(FixedAssetTables& tables, UserPrompt& prompt)
    : TableEditor(tables.os_promjena(), tables.data().MyConnection2(), prompt,
                  tables::TableEditorSetup{"PROMJENE NA SREDSTVU:",
                                           {"datumPromjene", "opis", "iznos", "otpisanaVrijednost", "amortizacija",
                                            "revalDug", "revalPot"},
                                           {}}),
      tables_(tables) {}

// A new change takes the current asset's inventory number, which is what the filter matches on.
void ChangeEditor::newRecordDefaults() { dataset().setField("osid", tables_.tekuceSredstvo().id); }

std::optional<tables::SaveRefusal> ChangeEditor::refusalBeforeSave() {
    // The change's date is checked against the asset's status date and date of receipt before the
    // empty columns are filled.
    if (auto refusal = refusalForChange(tables_.tekuceSredstvo(), dateOf(dataset().field("datumPromjene"))))
        return refusal;
    fillNotNullColumns(dataset());
    return std::nullopt;
}

std::unique_ptr<tables::TableEditor> revalStopeEditor(FixedAssetTables& tables, UserPrompt& prompt) {
    // The rates table gets the base editor with an empty column list and no save rules of its own.
    return std::make_unique<tables::TableEditor>(tables.reval_stope(), tables.data().MyConnection2(), prompt,
                                                 tables::TableEditorSetup{kRevalStopeCaption, {}, {}});
}

}  // namespace tarvo::assets
