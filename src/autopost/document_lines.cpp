/*
 * Deletes from the working copy the lines that one source document left in the voucher open in the
 * entry, then reloads the entry's lines.
 */
#include "autopost/document_lines.h"

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "journal/dataset_reload.h"
#include "journal/voucher_entry.h"

namespace tarvo::autopost {

void removeDocumentLines(VoucherEntry& entry, db::Connection& connection, const std::string& workDatabase,
                         long long viewId, long long documentKey) {
    // Without an open voucher there is nothing to delete and no query runs.
    if (!entry.voucherId()) return;
    // Voucher, view and document key together limit the delete to that document's lines in this
    // voucher.
    connection.execute("delete from " + requireDatabaseName(workDatabase) +
                       ".konnal where nalogid=" + std::to_string(*entry.voucherId()) +
                       " and fpogidokid=" + std::to_string(viewId) + " and idokid=" + std::to_string(documentKey));
    reloadDataset(entry.lines());
}

}  // namespace tarvo::autopost
