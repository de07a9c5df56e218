#pragma once
// Which source documents a run takes: the view's statement with the database names of the company year,
// narrowed by period, number interval and document kinds, and by default only the documents that no
// posting line carries yet.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "util/dates.h"

namespace tarvo {
class TFirma;
}

namespace tarvo::autopost {

struct PostingView;
struct DocumentKind;

// A selection the user typed that cannot be used; the text is the message.
class SelectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DocumentFilter {
    std::optional<Date> from, to;        // both set: the period on `iddatum`
    bool usePeriod = false;
    std::string numberFrom = "0", numberTo = "99999";  // the interval on `idbroj`, as typed
    bool useNumbers = true;
    std::string kinds;                   // "10;13;20:23"
    bool onlyUnprocessed = true;         // "Nudi samo neobrađene"
};

// The view's statement with the four database-role placeholders replaced by the company year's databases.
std::string withCompanyDatabases(std::string_view upit, const TFirma& firma);

// The view's statement with "1 as stavkaOdabrana," after its first "select" and the four database-role
// placeholders replaced by the company year's databases.
std::string viewStatement(std::string_view upit, const TFirma& firma);

// The exact condition of a kind expression on `attribute`: items separated by ";", each a whole number or
// an interval "a:b"; "10;13;20:23" takes 10, 13 and 20 to 23 and nothing else. Nothing for an empty text.
// Throws SelectionError for anything else.
std::optional<std::string> kindCondition(std::string_view kinds, std::string_view attribute);

// The statement of the documents offered for `view` under `filter`; `voucherId` is the voucher being
// edited (0 when none), whose own lines do not count as processing a document. Throws SelectionError.
std::string documentsStatement(const PostingView& view, const DocumentFilter& filter, const TFirma& firma,
                               const std::string& workDatabase, long long voucherId);

}  // namespace tarvo::autopost
