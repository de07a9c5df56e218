/*
 * Reads the financial views from the finance database's fpogidok table into PostingView values. It
 * also works out, from a view's fields, whether its amounts are rounded and which table and column
 * hold a document's kind. readViews is the only function here that queries the database;
 * isContributionView and kindOf work on the values it returns.
 */
#include "autopost/schemes/posting_view.h"

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::autopost {

std::vector<PostingView> readViews(db::Connection& connection, const std::string& finDatabase) {
    const db::ResultSet rows =
        connection.query("select opis, atributvrste, id, vnalid, upit, koloneZaPregled from " +
                         requireDatabaseName(finDatabase) + ".fpogidok order by id");
    std::vector<PostingView> views;
    // atributvrste is stored trimmed, so kindOf and the callers that compare it see it without
    // surrounding spaces.
    for (std::size_t r = 0; r < rows.size(); ++r)
        views.push_back({rows.at(r, "id").asInt(), rows.at(r, "opis").asString(), rows.at(r, "vnalid").asInt(),
                         rows.at(r, "upit").asString(), trimmed(rows.at(r, "atributvrste").asString()),
                         rows.at(r, "koloneZaPregled").asString()});
    return views;
}

bool isContributionView(const PostingView& view) {
    // The match is on the upper-cased description, so "doprinosi" and "Doprinos" both count.
    return utf8Upper(view.opis).find("DOPRINOS") != std::string::npos;
}

std::optional<DocumentKind> kindOf(std::string_view atributvrste) {
    const std::string stored = trimmed(atributvrste);
    if (stored.empty()) return std::nullopt;
    const std::string read = stored == "vobrid" ? std::string("vrstaobrid") : stored;
    DocumentKind kind;
    if (const auto arrow = read.find('>'); arrow != std::string::npos) kind.table = read.substr(arrow + 1);
    else if (const auto id = read.find("id"); id != std::string::npos) kind.table = read.substr(0, id);
    else kind.table = read;
    // The attribute comes from the stored text, not the rewritten one: "vobrid" keeps vobrid as
    // its column while its table becomes vrstaobr, the text of "vrstaobrid" before "id"; "kalkid"
    // gives table kalk, column kalkid.
    kind.attribute = stored.substr(0, stored.find('>'));
    return kind;
}

}  // namespace tarvo::autopost
