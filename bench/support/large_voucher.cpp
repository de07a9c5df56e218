/*
 * Bulk-loads a voucher of any size straight into the working copy instead of entering it line by
 * line, then reopens the working tables and makes the entry recompute its totals over the loaded
 * lines.
 */
#include "large_voucher.h"

#include <string>

#include "data/db/bulk_loader.h"
#include "journal/voucher_entry.h"
#include "journal/working_database.h"

namespace tarvo::bench {

void openLargeVoucher(VoucherEntry& entry, TDMlokalni& working, const Date& date, long long lines) {
    entry.startVoucher(NewVoucher{11, date, "veliki nalog", std::nullopt});
    const long long id = *entry.voucherId();
    db::BulkLoader loader(working.MyConnection1(), "konnal",
                          {"nalogid", "rbr", "dokument", "opis", "kontoid", "partnerid", "duguje", "potrazuje",
                           "datum", "v1"});
    // With an odd `lines` the last debit has no matching credit, so the voucher balances only for
    // even counts.
    for (long long rbr = 1; rbr <= lines; ++rbr) {
        const bool debit = rbr % 2 == 1;
        loader.add({db::Value(std::to_string(id)), db::Value(std::to_string(rbr)), db::Value("F-1"),
                    db::Value("stavka"), db::Value(std::to_string(2000 + rbr % 300)), db::Value("1"),
                    db::Value(debit ? "10.25" : "0"), db::Value(debit ? "0" : "10.25"), db::Value("2024-06-01"),
                    db::Value("")});
    }
    loader.flush();
    // The tables are closed and reopened only after flush, so the reopened tables include every
    // loaded row before RekalkUkupno sums them.
    working.zatvoriTabele();
    working.otvoriTabele();
    entry.RekalkUkupno();
}

}  // namespace tarvo::bench
