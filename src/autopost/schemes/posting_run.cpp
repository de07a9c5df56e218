/*
 * Holds the state of one posting run: the views read from the books, the current view with its
 * document kind, the filter, the extracted documents and the keys chosen from them. Calls go in
 * the order aktiviraj, optionally setCurrentView, test, primijeniTest and then kontiraj; kontiraj
 * extracts on its own when no choice was applied. Changing the view or extracting again clears the
 * choice, so every extracted row counts until a new choice is applied. Database and input errors
 * go to the prompt and come back as false, nullopt or a failed result.
 */
#include "autopost/schemes/posting_run.h"

#include "autopost/schemes/scheme_rules.h"
#include "data/catalogue/firma.h"
#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/schema/table_sets.h"
#include "journal/voucher_entry.h"
#include "util/user_prompt.h"

namespace tarvo::autopost {
namespace {

std::string joined(const std::vector<std::string>& keys, const char* separator) {
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "" : separator) + key;
    return text;
}

}  // namespace

const char* AutomatskoKontiranje::helpText() {
    return "Izraz mogu da čine podizrazi razdvojeni znakom ';' koji se\r\n interpretira kao logičko 'ili'.\r\n\r\n"
           "Podizrazima se može osim jedinstvene vrijednosti definisati\r\n i interval ukoliko sadrže znak ':' koji "
           "bi se trebao naći\r\n između dvije jedinstvene vrijednosti, manje lijevo od znaka ':'\r\n i veće desno od "
           "njega.\r\n\r\nPRIMJER: uslov 10;13;20:23 će obuhvatiti brojeve 10,13,20,21,22,23";
}

AutomatskoKontiranje::AutomatskoKontiranje(VoucherEntry& entry, SchemePostingContext context, UserPrompt& prompt)
    : entry_(entry), context_(std::move(context)), prompt_(prompt) {
    // The view fields of izvorni_ are filled by setCurrentView; the voucher id is 0 when no
    // voucher is open.
    izvorni_.finDatabase = context_.firma.db_fin;
    izvorni_.voucherId = entry_.voucherId().value_or(0);
}

bool AutomatskoKontiranje::aktiviraj(const Date& today) {
    filter_.from = today;
    filter_.to = today;
    try {
        views_ = readViews(context_.connection, context_.firma.db_fin);
    } catch (const db::DbError& error) {
        prompt_.message(error.what());
        views_.clear();
        return false;
    }
    if (views_.empty()) {
        current_.reset();
        return true;
    }
    // An open voucher selects the view of its type. Otherwise type 0 is looked up, and without a
    // match the last view becomes current.
    const long long vnalid = entry_.isVoucherOpen() ? entry_.headerValue("vnalid").asInt() : 0;
    setCurrentView(viewOfType(vnalid).value_or(views_.size() - 1));
    return true;
}

const PostingView* AutomatskoKontiranje::currentView() const { return current_ ? &views_.at(*current_) : nullptr; }

std::optional<std::size_t> AutomatskoKontiranje::viewOfType(long long vnalid) const {
    for (std::size_t i = 0; i < views_.size(); ++i)
        if (views_[i].vnalid == vnalid) return i;
    return std::nullopt;
}

void AutomatskoKontiranje::setCurrentView(std::size_t index) {
    current_ = index;
    const PostingView& view = views_.at(index);
    kind_ = kindOf(view.atributvrste);
    filter_.kinds.clear();
    if (kind_ && context_.readGlobal) {
        try {
            // The kinds stored as the default for the kind's table; a failed read leaves the kinds
            // empty after a message.
            filter_.kinds = context_.readGlobal("DefVr_" + kind_->table);
        } catch (const std::exception& error) {
            prompt_.message(error.what());
        }
    }
    izvorni_.viewId = view.id;
    izvorni_.viewSql = view.upit;
    extracted_ = false;
    chosenKeys_.reset();
    edokIds_.clear();
}

void AutomatskoKontiranje::postaviKaoStandard() {
    // Stores the current kinds as the default that setCurrentView reads back. Only a view with a
    // document kind and a writer can store one.
    if (!kind_ || !context_.writeGlobal) return;
    try {
        context_.writeGlobal("DefVr_" + kind_->table, filter_.kinds);
    } catch (const std::exception& error) {
        prompt_.message(error.what());
    }
}

std::optional<TFMultiIzborModel> AutomatskoKontiranje::vrsteDokumenata() {
    if (!kind_) return std::nullopt;
    try {
        // With no kinds typed the flag is 0, so no row starts selected. Kinds "10;20:21" give each
        // row the flag (id in (10) or id between 20 and 21).
        const std::string expression = kindCondition(filter_.kinds, "id").value_or("0");
        const std::optional<std::string> database = databaseOfTable(kind_->table, context_.firma);
        const std::string table = requireTableName(kind_->table);
        // The kind table is qualified with its database only when databaseOfTable finds one.
        const db::ResultSet rows = context_.connection.query(
            "select *," + expression + " as stavkaOdabrana from " +
            (database ? requireDatabaseName(*database) + "." + table : table) + " order by id");
        TFMultiIzborModel list;
        list.ucitaj(rows);
        return list;
    } catch (const std::exception& error) {
        prompt_.message(error.what());
        return std::nullopt;
    }
}

void AutomatskoKontiranje::primijeniVrste(const TFMultiIzborModel& chosen) { filter_.kinds = joined(chosen.odabrani(), ";"); }

bool AutomatskoKontiranje::izdvojiDokumente() {
    const PostingView* view = currentView();
    if (!view) return false;
    // Refreshed so that the lines of the voucher open now do not count as processing its
    // documents.
    izvorni_.voucherId = entry_.voucherId().value_or(0);
    try {
        documents_ = context_.connection.query(
            documentsStatement(*view, filter_, context_.firma, context_.workDatabase, izvorni_.voucherId));
    } catch (const std::exception& error) {
        prompt_.message(error.what());
        extracted_ = false;
        return false;
    }
    // A new extraction drops any earlier choice, which makes every extracted row count as chosen.
    chosenKeys_.reset();
    edokIds_.clear();
    return true;
}

std::optional<TFMultiIzborModel> AutomatskoKontiranje::test() {
    if (!izdvojiDokumente()) return std::nullopt;
    TFMultiIzborModel list;
    list.setujKolone(currentView()->koloneZaPregled);
    list.setAutomatski(automatski_);
    try {
        list.ucitaj(documents_);
    } catch (const std::exception& error) {
        prompt_.message(error.what());
        return std::nullopt;
    }
    list.izaberiSve();
    return list;
}

void AutomatskoKontiranje::primijeniTest(const TFMultiIzborModel& chosen) {
    const std::vector<std::string> keys = chosen.odabrani();
    edokIds_ = joined(keys, ",");
    keyColumn_ = chosen.keyColumn();
    chosenKeys_ = std::set<std::string>(keys.begin(), keys.end());
    // Only an applied choice marks the documents as extracted, so kontiraj will not extract again
    // and lose the choice.
    extracted_ = true;
}

std::vector<std::size_t> AutomatskoKontiranje::chosenRows() const {
    std::vector<std::size_t> rows;
    // With no choice applied, every row is taken; a choice whose key column is missing from the
    // documents takes none. Keys {"7","9"} over rows with keys 7, 8 and 9 give rows 0 and 2.
    const std::optional<std::size_t> key = chosenKeys_ ? documents_.columnIndex(keyColumn_) : std::nullopt;
    for (std::size_t r = 0; r < documents_.size(); ++r)
        if (!chosenKeys_ || (key && chosenKeys_->count(documents_.at(r, *key).asString()))) rows.push_back(r);
    return rows;
}

EntryResult AutomatskoKontiranje::kontiraj(PostingCount* count) {
    const PostingView* view = currentView();
    // Refused without a current view or a voucher in the entry.
    if (!view || !entry_.voucherId()) return EntryResult::refused();
    // Without an applied choice the documents are extracted now, and all of them are posted.
    if (!extracted_ && !izdvojiDokumente()) return EntryResult::failed("izdvajanje dokumenata nije uspjelo");
    std::vector<SchemeLine> schemeLines;
    try {
        schemeLines = readSchemeLines(context_.connection, context_.firma.db_fin, view->id);
    } catch (const db::DbError& error) {
        prompt_.message(error.what());
        return EntryResult::failed(error.what());
    }
    return postDocuments(entry_, context_, *view, documents_, chosenRows(), schemeLines, prompt_, count);
}

}  // namespace tarvo::autopost
