#pragma once
// The lines that a source document left in the open voucher.
#include <string>

namespace tarvo {
class VoucherEntry;
namespace db {
class Connection;
}

namespace autopost {

// Removes the document's lines from the voucher open in the entry, so that the document counts as
// unprocessed again, and shows the voucher's lines anew. Throws db::DbError.
void removeDocumentLines(VoucherEntry& entry, db::Connection& connection, const std::string& workDatabase,
                         long long viewId, long long documentKey);

}  // namespace autopost
}  // namespace tarvo
