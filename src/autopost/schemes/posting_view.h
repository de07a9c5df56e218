#pragma once
// The financial views on source documents (`fpogidok`): one SQL statement per kind of document of the
// sibling programs, returning one row per document.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {
namespace db {
class Connection;
}

namespace autopost {

struct PostingView {
    long long id = 0;
    std::string opis;
    long long vnalid = 0;
    std::string upit;
    std::string atributvrste;
    std::string koloneZaPregled;
};

// Every view of the finance database, by id (the order decides which view of a type comes first).
std::vector<PostingView> readViews(db::Connection& connection, const std::string& finDatabase);

// A view whose description holds "DOPRINOS" in any case: its amounts are rounded.
bool isContributionView(const PostingView& view);

// The table of document kinds and the view's column that holds a document's kind.
struct DocumentKind {
    std::string table;
    std::string attribute;
};
// From `atributvrste`: "vdokid>vrstadok" gives vdokid in vrstadok; a bare name takes the text before its
// first "id" as the table ("vobrid" is read as "vrstaobrid"); nothing when empty.
std::optional<DocumentKind> kindOf(std::string_view atributvrste);

}  // namespace autopost
}  // namespace tarvo
