/*
 * Builds editors for the views (fpogidok), the schemes (sfkidok) and the scheme lines (dsfkidok)
 * on the data module's shared tables over MyConnection2. Each editor opens the lookup table its
 * grid reads text from. The scheme and line editors filter the shared data set by view or by
 * scheme, and their destructors clear that filter. A copy to other companies runs only when edit
 * mode has ended, a current row exists and the user confirms; a failed copy is reported and gives
 * nothing. The line editor also supplies the rule choices from its scheme's view query, the list
 * of every scheme, copying lines from another scheme, and a confirmed load from a file.
 */
#include "autopost/schemes/scheme_tables.h"

#include "autopost/schemes/scheme_copy.h"
#include "data/company_year/tdatamodule1.h"
#include "data/db/dataset.h"
#include "data/db/error.h"
#include "journal/field_values.h"
#include "util/user_prompt.h"

namespace tarvo::autopost {
namespace {

// The table a lookup column reads, so that the grid shows the looked-up text.
void openLookup(db::Dataset& table) {
    try {
        // A table that is already open may be shared with other editors, so it is left as it is.
        if (!table.isOpen()) table.open();
    } catch (const db::DbError&) {
        // The column stays empty; the editor's own table reports its trouble.
    }
}

std::vector<FinanceDatabase> targetsOf(const SchemeBooks& books) {
    // All three copy actions take their targets from this list, built from the catalogue name and
    // this company's finance database.
    return otherFinanceDatabases(books.data.MyConnection2(), books.names.ex, books.firma.db_fin);
}

}  // namespace

// The base class is built from the parameter `books` before that parameter is moved into books_.
// Base classes are initialised before members, so the parameter is still whole at that point.
ViewEditor::ViewEditor(SchemeBooks books, UserPrompt& prompt)
    : TableEditor(books.data.MyTable_fpogidok(), books.data.MyConnection2(), prompt,
                  {kCaption, {"id", "opis", "opisVrsteNaloga", "atributvrste", "koloneZaPregled", "upit"}, {}}),
      books_(std::move(books)) {
    // Opens vrstanal so that the looked-up column shows text rather than staying empty.
    openLookup(books_.data.MyTable_vrstanal());
}

std::optional<CopyToAllResult> ViewEditor::kopirajUDrugeFirme(const CopyToAllProgress& progress) {
    // During editing the user gets a message. A closed or empty data set returns nothing without
    // one.
    if (editing()) {
        prompt().message(kEditingFirst);
        return std::nullopt;
    }
    if (!dataset().isOpen() || dataset().eof()) return std::nullopt;
    if (!prompt().ask("Prikazana stavka će biti kopirana u sve ostale firme tako da će \n\rpostojeći pogledi pod istim "
                      "ID-om biti zamijenjeni.\n\r\n\r Jeste li sigurni da to želite?"))
        return std::nullopt;
    try {
        // Any std::exception raised by the copy is reported and turned into an empty result, so
        // the editor stays usable.
        return copyViewToAll(connection(), books_.firma.db_fin, dataset().asInt("id"), targetsOf(books_), progress);
    } catch (const std::exception& error) {
        report(error);
        return std::nullopt;
    }
}

SchemeEditor::SchemeEditor(SchemeBooks books, UserPrompt& prompt, std::optional<long long> viewId)
    : TableEditor(books.data.MyTable_sfkidok(), books.data.MyConnection2(), prompt,
                  {kCaption, {"id", "opis", "fpogidok_id", "opisPogleda", "uslov", "aktivna"}, {}}),
      books_(std::move(books)) {
    openLookup(books_.data.MyTable_fpogidok());
    // Without a view id, any filter another reader left on the shared data set is cleared, so all
    // schemes show.
    if (viewId) dataset().setFilter([id = *viewId](const db::Dataset& d) { return d.asInt("fpogidok_id") == id; });
    else dataset().clearFilter();
}

SchemeEditor::~SchemeEditor() { dataset().clearFilter(); }

std::optional<long long> SchemeEditor::currentScheme() const {
    // While editing, no id is given, so a copy never works from an unsaved row.
    if (!dataset().isOpen() || dataset().eof() || editing()) return std::nullopt;
    return dataset().asInt("id");
}

bool SchemeEditor::mayCopy(const char* question) {
    if (editing()) {
        prompt().message(kEditingFirst);
        return false;
    }
    // The question is asked only when a current scheme exists.
    return currentScheme() && prompt().ask(question);
}

std::optional<CopyToAllResult> SchemeEditor::kopirajKaoNovu(const CopyToAllProgress& progress) {
    if (!mayCopy("Prikazana stavka će biti kopirana u sve ostale firme tako da će \n\rbiti dodana kao nova šema, "
                 "sasvim moguće pod različitim ID-om,\n\rali će biti postavljena kao neaktivna.\n\rPripadajući detalji "
                 "šeme takođe će biti kopirani.\n\r\n\r Jeste li sigurni da to želite?"))
        return std::nullopt;
    try {
        // The dereference relies on mayCopy having just checked that a current scheme exists.
        return copySchemeAsNew(connection(), books_.firma.db_fin, *currentScheme(), targetsOf(books_), progress);
    } catch (const std::exception& error) {
        report(error);
        return std::nullopt;
    }
}

std::optional<CopyToAllResult> SchemeEditor::kopirajIZamijeni(const CopyToAllProgress& progress) {
    if (!mayCopy("Prikazana stavka će biti kopirana u sve ostale firme tako da će \n\rpostojeće stavke biti zamijenjene "
                 "ovom,\n\ra i pripadajući detalji šeme takođe će biti zamijenjeni.\n\r\n\r Jeste li sigurni da to želite?"))
        return std::nullopt;
    try {
        return copySchemeReplacing(connection(), books_.firma.db_fin, *currentScheme(), targetsOf(books_), progress);
    } catch (const std::exception& error) {
        report(error);
        return std::nullopt;
    }
}

SchemeLineEditor::SchemeLineEditor(SchemeBooks books, UserPrompt& prompt, long long schemeId)
    : TableEditor(books.data.MyTable_dsfkidok(), books.data.MyConnection2(), prompt,
                  {kCaption,
                   {"id", "sfkidok_id", "opisSheme", "adatum", "adokument", "aopis", "akontoid", "apartnerid", "aduguje",
                    "apotrazuje", "redoslijed"},
                   {}}),
      books_(std::move(books)),
      schemeId_(schemeId) {
    openLookup(books_.data.MyTable_sfkidok());
    // The scheme id is captured by value, so the filter keeps working after the constructor's
    // parameter is gone.
    dataset().setFilter([schemeId](const db::Dataset& d) { return d.asInt("sfkidok_id") == schemeId; });
}

SchemeLineEditor::~SchemeLineEditor() { dataset().clearFilter(); }

void SchemeLineEditor::newRecordDefaults() {
    // A new line belongs to this scheme and starts with order 10, the same default as
    // SchemeLine.redoslijed.
    dataset().setField("sfkidok_id", integerValue(schemeId_));
    dataset().setField("redoslijed", integerValue(10));
}

RuleChoices SchemeLineEditor::choices() {
    std::string upit;
    try {
        upit = connection()
                   .scalar("select f.upit from " + books_.firma.db_fin + ".sfkidok s join " + books_.firma.db_fin +
                           ".fpogidok f on f.id=s.fpogidok_id where s.id=" + std::to_string(schemeId_))
                   .asString();
    } catch (const db::DbError&) {
        // If the view's query cannot be read, the choices are built from an empty list instead of
        // failing.
        return ruleChoicesFor({});
    }
    return ruleChoices(connection(), books_.firma, upit);
}

std::vector<std::pair<long long, std::string>> SchemeLineEditor::schemes() {
    std::vector<std::pair<long long, std::string>> list;
    try {
        const db::ResultSet rows = connection().query("select id, opis from " + books_.firma.db_fin + ".sfkidok order by id");
        for (const db::Row& row : rows.rows()) list.emplace_back(row[0].asInt(), row[1].asString());
    } catch (const db::DbError& error) {
        // On error the failure is reported and the list comes back empty.
        report(error);
    }
    return list;
}

bool SchemeLineEditor::kopirajDetalje(std::optional<long long> source) {
    const bool copied = kopirajDetaljeIzDrugeSeme(connection(), books_.firma.db_fin, schemeId_, source, prompt());
    if (copied) {
        try {
            // The data set is refreshed only after a successful copy, so the grid shows the new
            // lines. A failed refresh is reported, but the result stays true because the copy
            // itself was done.
            dataset().refresh();
        } catch (const db::DbError& error) {
            report(error);
        }
    }
    return copied;
}

void SchemeLineEditor::ucitajTabeluIzFajla() {
    // If the user does not confirm, nothing is loaded. Otherwise the base editor's loader runs
    // unchanged.
    if (!prompt().ask(kLoadWarning)) return;
    TableEditor::ucitajTabeluIzFajla();
}

}  // namespace tarvo::autopost
