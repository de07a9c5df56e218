#pragma once
// KONTIRAJ: the lines of each document, built by the scheme lines of its view, written through the
// voucher entry into the open voucher.
#include <functional>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "data/db/result_set.h"
#include "journal/entry_result.h"

namespace tarvo {
class ParameterTable;
class TFirma;
class UserPrompt;
class VoucherEntry;
}  // namespace tarvo

namespace tarvo::autopost {

struct PostingView;
struct SchemeLine;

// The company year as automatic posting sees it.
struct SchemePostingContext {
    db::Connection& connection;   // reaches the books, the sibling databases and the working copy
    const TFirma& firma;
    std::string workDatabase;
    int businessYear = 0;
    ParameterTable* companyParameters = nullptr;  // "AK_uslovJok_brPraznihSt_" + condition
    bool virmZaokNavise = true;
    int virmZaokDec = 1;
    // Global parameters ("DefVr_" + kind table).
    std::function<std::string(const std::string& key)> readGlobal;
    std::function<void(const std::string& key, const std::string& value)> writeGlobal;
    // The catalogue and its server, where an automatic run takes the company's lease; without a catalogue
    // a run takes none and leaves vouchers of killed runs alone.
    std::string catalogue;
    db::ConnectionParams catalogueServer;
};

struct PostingCount {
    int documents = 0;       // documents whose lines were all saved
    int lines = 0;
    std::vector<long long> unprocessed;  // documents left out after a refused line
};

// Posts the documents `rows` (indexes into `documents`) into the voucher open in the entry, many documents
// in one statement. A document whose line does not fit its columns, or whose lines the server refuses, keeps
// none of its lines and stays unprocessed, with a message naming it; the others go on.
EntryResult postDocuments(VoucherEntry& entry, const SchemePostingContext& context, const PostingView& view,
                          const db::ResultSet& documents, const std::vector<std::size_t>& rows,
                          const std::vector<SchemeLine>& schemeLines, UserPrompt& prompt, PostingCount* count = nullptr);

}  // namespace tarvo::autopost
