/*
 * Takes over the package's accounts, partners, voucher types, articles, vouchers with their lines,
 * and company parameters into a company's databases. Each file is read whole into an FmkTable.
 * TargetRows turns the records into SQL literal rows, checked against the target columns' widths
 * and amount ranges. `write` then sends all of one file's rows in a single transaction, which on a
 * repeated import empties the targets first. `takeOver` wraps each file so that a failure is
 * logged and counted and the run goes on. `importCodeTables` must run before `importVouchers`,
 * because the partner and voucher-type code maps it fills are what voucher lines resolve against.
 */
#include "lifecycle/fmkimport/fmk_tables.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "data/schema/voucher_types.h"
#include "lifecycle/fmkimport/fmk_params.h"
#include "lifecycle/fmkimport/fmk_source.h"
#include "util/amount_check.h"
#include "util/amount_text.h"
#include "util/amounts.h"
#include "util/codepage.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::fmkimport {

namespace fs = std::filesystem;

namespace {

// Rows are sent in statements of at most 500; 1200 rows give three inserts of 500, 500 and 200.
constexpr size_t kRowsPerInsert = 500;
constexpr const char* kNalogOpis = "prenos FIN->Tarvo";

// A blank date becomes SQL NULL, any other date a quoted ISO date.
std::string dateValue(const std::optional<Date>& date) { return date ? sqlQuoted(formatIsoDate(*date)) : "NULL"; }

// Codes and numbers as stored: no national letters are expected in them, so no 7-bit conversion applies.
std::string plain(const FmkTable& table, const DbfRecord& record, std::string_view field) {
    return trimmed(cp852ToUtf8(table.raw(record, field)));
}

// What a row whose key the table holds already does: fails the write, or takes the place of the row there.
enum class OnDuplicate { Fail, Replace };

// The rows one target table receives from one file, as SQL literals, checked against the columns' widths and
// the amount columns' ranges.
class TargetRows {
public:
    // The limits are read once per target table. Columns with a character maximum go into
    // `widths_`, and double or float columns with a scale go into `amounts_`. Names are lowercased
    // so that lookups by the lowercase column names used here match.
    TargetRows(FmkTableContext& context, std::string database, std::string table, std::vector<std::string> columns,
               bool explicitIds)
        : context_(context), table_(std::move(table)), qualified_(requireDatabaseName(database) + "." + table_),
          columns_(std::move(columns)), explicitIds_(explicitIds) {
        const db::ResultSet limits = context.connection.query(
            "select column_name,character_maximum_length,numeric_precision,numeric_scale from information_schema.columns"
            " where table_schema=" + sqlQuoted(database) + " and table_name=" + sqlQuoted(table_) +
            " and (character_maximum_length is not null or data_type in ('double','float') and numeric_scale is not null)");
        for (const db::Row& row : limits.rows()) {
            const std::string column = utf8Lower(row[0].asString());
            if (!row[1].isNull()) widths_[column] = static_cast<size_t>(row[1].asInt());
            else amounts_[column] = AmountColumn{static_cast<int>(row[2].asInt()), static_cast<int>(row[3].asInt())};
        }
        // With explicit ids, "id" heads the column list and each row from `add` begins with its
        // id.
        if (explicitIds) columns_.insert(columns_.begin(), "id");
    }

    // No rows yet; with explicit ids the first one follows the highest the table holds now (inside the write's
    // transaction, so that a rerun after another session took the same ids reads the highest again).
    void restart() {
        rows_.clear();
        // A repeated import numbers from 1, because the same transaction empties the table before
        // inserting.
        if (explicitIds_)
            nextId_ = context_.repeat
                          ? 1
                          : context_.connection.scalar("select ifnull(max(id),0)+1 from " + qualified_).asInt();
    }

    const std::string& qualified() const { return qualified_; }
    // The id the next added row gets.
    long long nextId() const { return nextId_; }

    // A text for `column`; DbfError naming the record and field when the column cannot hold it.
    std::string text(const FmkTable& source, const DbfRecord& record, std::string_view field, const std::string& column,
                     const std::string& value) const {
        const auto width = widths_.find(column);
        // The width is counted in characters, not bytes: "Šipka" is 5 characters but 6 bytes in
        // UTF-8.
        if (width != widths_.end() && utf8Length(value) > width->second)
            source.fault(record, field, "\"" + value + "\" je duže od " + std::to_string(width->second) +
                                            " znakova (" + table_ + "." + column + ").");
        return sqlQuoted(value);
    }

    // An amount for `column`, rounded to its decimals; DbfError naming the record and field when the column cannot
    // hold it (the lenient SQL mode would store its limit instead).
    std::string amount(const FmkTable& source, const DbfRecord& record, std::string_view field, const std::string& column,
                       double value) const {
        const auto found = amounts_.find(column);
        // A column with no recorded range is checked against a default-constructed AmountColumn.
        const AmountColumn range = found != amounts_.end() ? found->second : AmountColumn{};
        if (std::optional<std::string> refusal = amountRefusal(table_ + "." + column, value, range))
            source.fault(record, field, *refusal);
        return roundedDecimalText(value, range.decimals);
    }

    void add(const std::vector<std::string>& values) {
        std::string row = "(";
        // `nextId_` is positive only for explicit-id tables after `restart`. Reading `nextId()`
        // before `add` therefore gives the id that row receives. The import functions rely on this
        // to build their code maps.
        if (nextId_ > 0) row += std::to_string(nextId_++) + ",";
        for (size_t i = 0; i < values.size(); ++i) row += (i ? "," : "") + values[i];
        rows_.push_back(row + ")");
    }
    size_t size() const { return rows_.size(); }

    void deleteAll() const {
        context_.connection.execute("delete from " + qualified_);
    }
    void insert(OnDuplicate onDuplicate) const {
        std::string head = "insert into " + qualified_ + "(";
        for (size_t i = 0; i < columns_.size(); ++i) head += (i ? "," : "") + columns_[i];
        head += ") values ";
        std::string update;
        // With Replace, every column except id is overwritten on a key clash; for columns id,naziv
        // the tail is " on duplicate key update naziv=values(naziv)".
        if (onDuplicate == OnDuplicate::Replace)
            for (const std::string& column : columns_)
                if (column != "id")
                    update += (update.empty() ? " on duplicate key update " : ",") + column + "=values(" + column + ")";
        for (size_t start = 0; start < rows_.size(); start += kRowsPerInsert) {
            std::string sql = head;
            for (size_t i = start; i < std::min(rows_.size(), start + kRowsPerInsert); ++i)
                sql += (i > start ? "," : "") + rows_[i];
            context_.connection.execute(sql + update);
        }
    }

private:
    FmkTableContext& context_;
    std::string table_;
    std::string qualified_;
    std::vector<std::string> columns_;
    std::map<std::string, size_t> widths_;
    std::map<std::string, AmountColumn> amounts_;
    bool explicitIds_;
    long long nextId_ = 0;
    std::vector<std::string> rows_;
};

// Adds the rows of a file to its tables; records it cannot take are noted in `warnings`.
using Fill = std::function<void(std::vector<std::string>& warnings)>;

// Fills and writes the tables in one transaction, each emptied first on a repeated import. A rerun fills them
// again with the ids it reads then; the warnings of the fill that was written are logged once.
void write(FmkTableContext& context, const std::vector<TargetRows*>& tables, const Fill& fill,
           OnDuplicate onDuplicate = OnDuplicate::Fail) {
    // Declining the confirmation throws FmkCancelled before any table is touched.
    if (context.repeat && context.confirmEmptying && !context.confirmEmptying()) throw FmkCancelled{};
    std::vector<std::string> warnings;
    db::runTransaction(
        context.connection,
        [&] {
            // The transaction body may run again when a duplicate key forces a rerun. Warnings and
            // rows are therefore cleared and ids re-read, so the second attempt starts afresh.
            warnings.clear();
            for (TargetRows* rows : tables) rows->restart();
            fill(warnings);
            // Emptying comes after the fill. A value that throws during the fill thus leaves the
            // target tables as they were, and the transaction rolls back.
            if (context.repeat)
                for (const TargetRows* rows : tables) rows->deleteAll();
            for (const TargetRows* rows : tables) rows->insert(onDuplicate);
        },
        {.rerunsOnDuplicateKey = true});
    // Logged only after the transaction returns, so a rerun does not log the same warnings twice.
    for (const std::string& warning : warnings) context.log(warning);
    if (!context.repeat) return;
    for (const TargetRows* rows : tables) {
        try {
            // After a repeated import, each emptied table's auto-increment counter is set to 0.
            context.connection.execute("alter table " + rows->qualified() + " auto_increment=0");
        } catch (const db::DbError&) {
            // Only the next id's start; the rows are in.
        }
    }
}

// Runs one file's import; a file that cannot be read or written is logged and counted, the run goes on.
bool takeOver(FmkTableContext& context, const std::string& file, const std::function<void()>& import) {
    // DbfError and db::DbError are caught before the generic std::exception so that the server's
    // message is logged for database errors. Anything not derived from std::exception passes
    // through to the caller.
    try {
        import();
        return true;
    } catch (const DbfError& error) {
        context.log(fileFailure(file, error.what()));
    } catch (const db::DbError& error) {
        context.log(fileFailure(file, error.serverMessage()));
    } catch (const std::exception& error) {
        context.log(fileFailure(file, error.what()));
    }
    // Reached only through one of the catches.
    ++context.failures;
    return false;
}

// The codes of a table the import could not renew, as the table holds them, so that the vouchers still
// find the partners and voucher types taken over before.
std::map<std::string, long long> codesInTable(FmkTableContext& context, const std::string& database,
                                              const std::string& table) {
    // On a query error the message is logged and an empty map returned. Lines then get id 0 for
    // every code.
    std::map<std::string, long long> codes;
    try {
        // Rows with an empty `id2` are skipped. Ordered by id, and with `emplace` keeping the
        // first, a duplicated code maps to its lowest id.
        const db::ResultSet rows = context.connection.query("select id2,id from " + requireDatabaseName(database) +
                                                            "." + table + " where ifnull(id2,'')<>'' order by id");
        for (const db::Row& row : rows.rows()) codes.emplace(trimmed(row[0].asString()), row[1].asInt());
    } catch (const db::DbError& error) {
        context.log(error.serverMessage());
    }
    return codes;
}

std::string taken(const fs::path& file, size_t rows) {
    return "Preuzeto iz " + file.string() + ": " + std::to_string(rows) + " slogova";
}

// Accounts carry their own code as key, so no explicit ids are assigned.
void importKonto(FmkTableContext& context, const fs::path& file, const std::string& fin) {
    const FmkTable source(file, {"id", "naz"}, context.kodnaStrana);
    TargetRows konto(context, fin, "konto", {"id", "naziv"}, false);
    const auto fill = [&](std::vector<std::string>& warnings) {
        for (const DbfRecord& record : source.records()) {
            try {  // a single account that does not fit is left out, as a failing account insert is
                konto.add({konto.text(source, record, "id", "id", plain(source, record, "id")),
                           konto.text(source, record, "naz", "naziv", source.text(record, "naz"))});
            } catch (const DbfError& error) {
                warnings.push_back(std::string("GREŠKA!\n") + error.what());
            }
        }
    };
    // The package's accounts replace the default chart's accounts of the same code.
    write(context, {&konto}, fill, OnDuplicate::Replace);
    // The count is the rows added in the fill that was written, not the file's record count.
    context.log(taken(file, konto.size()));
}

// Unlike accounts and articles, a single bad partner value aborts the whole file.
// `importCodeTables` then falls back to the codes already in the table.
void importPartneri(FmkTableContext& context, const fs::path& file, const std::string& pr, CodeMaps& maps) {
    const FmkTable source(file, {"id", "naz", "ptt", "mjesto", "adresa", "telefon", "fax", "ziror"},
                          context.kodnaStrana);
    TargetRows partner(context, pr, "partner", {"naziv", "pttbroj", "mjesto", "ulica", "telefon", "fax", "racun", "id2"},
                       true);
    std::map<std::string, long long> ids;
    const auto fill = [&](std::vector<std::string>&) {
        ids.clear();
        for (const DbfRecord& record : source.records()) {
            // Codes are taken through the same conversion that voucher lines use for `idpartner`,
            // so both sides of the lookup match. A duplicated code keeps the id of its first
            // record.
            const std::string id = source.text(record, "id");
            ids.emplace(id, partner.nextId());
            partner.add({partner.text(source, record, "naz", "naziv", source.text(record, "naz")),
                         partner.text(source, record, "ptt", "pttbroj", plain(source, record, "ptt")),
                         partner.text(source, record, "mjesto", "mjesto", source.text(record, "mjesto")),
                         partner.text(source, record, "adresa", "ulica", source.text(record, "adresa")),
                         partner.text(source, record, "telefon", "telefon", plain(source, record, "telefon")),
                         partner.text(source, record, "fax", "fax", plain(source, record, "fax")),
                         partner.text(source, record, "ziror", "racun", plain(source, record, "ziror")),
                         partner.text(source, record, "id", "id2", id)});
        }
    };
    write(context, {&partner}, fill);
    // The map is replaced only after the write succeeded; a throw leaves the fallback to the
    // caller.
    maps.partneri = std::move(ids);
    context.log(taken(file, partner.size()));
}

// The package keeps its opening balances under type "00".
bool isOpeningType(const std::string& code, const std::string& description) {
    return code == "00" || namesOpeningBalance(description);
}

void importVrsteNaloga(FmkTableContext& context, const fs::path& file, const std::string& fin, CodeMaps& maps) {
    const FmkTable source(file, {"id", "naz"}, context.kodnaStrana);
    TargetRows vrstanal(context, fin, "vrstanal", {"opis", "id2"}, true);
    std::map<std::string, long long> ids;
    const auto fill = [&](std::vector<std::string>&) {
        ids.clear();
        // The package's opening type is the books' own: the year-end must not count it as turnover. Into
        // emptied types it goes first, so that it is type 1 whatever its description says.
        std::vector<const DbfRecord*> records;
        for (const DbfRecord& record : source.records()) records.push_back(&record);
        // Opening-type records move to the front, and all records otherwise keep their file order.
        std::stable_partition(records.begin(), records.end(), [&](const DbfRecord* record) {
            return isOpeningType(source.text(*record, "id"), source.text(*record, "naz"));
        });
        // On a repeated import the types are emptied, so no existing opening type is looked for.
        const std::optional<long long> existingOpening =
            context.repeat ? std::nullopt : std::optional(openingVoucherType(context.connection, fin));
        bool openingTaken = false;
        for (const DbfRecord* record : records) {
            const std::string id = source.text(*record, "id");
            // Only the first opening-type record is special. When the books already have an
            // opening type, its code maps onto that id and no row is added. Later opening-like
            // records become ordinary new types.
            if (!openingTaken && isOpeningType(id, source.text(*record, "naz"))) {
                openingTaken = true;
                if (existingOpening) {
                    ids.emplace(id, *existingOpening);
                    continue;
                }
            }
            // On a repeated import the first record, the opening one when present, gets id 1,
            // because ids restart at 1 and the partition put it first.
            ids.emplace(id, vrstanal.nextId());
            vrstanal.add({vrstanal.text(source, *record, "naz", "opis", source.text(*record, "naz")),
                          vrstanal.text(source, *record, "id", "id2", id)});
        }
    };
    write(context, {&vrstanal}, fill);
    maps.vrsteNaloga = std::move(ids);
    context.log(taken(file, vrstanal.size()));
}

void importArtikli(FmkTableContext& context, const fs::path& file, const std::string& pr) {
    const FmkTable source(file, {"id", "naz", "jmj", "vpc", "mpc", "idtarifa"}, context.kodnaStrana);
    TargetRows artikal(context, pr, "artikal", {"naziv", "mjera", "kat_br", "cijenabp", "cijena", "asortimanid"}, true);
    const auto fill = [&](std::vector<std::string>& warnings) {
        for (const DbfRecord& record : source.records()) {
            try {  // a failing article is logged and the next one follows
                // The trimmed `idtarifa` selects one of two fixed `asortimanid` values: exactly
                // "N0" gives 3, anything else gives 1.
                std::vector<std::string> values{
                    artikal.text(source, record, "naz", "naziv", source.text(record, "naz")),
                    artikal.text(source, record, "jmj", "mjera", source.text(record, "jmj")),
                    artikal.text(source, record, "id", "kat_br", source.text(record, "id")),
                    artikal.amount(source, record, "vpc", "cijenabp", source.number(record, "vpc")),
                    artikal.amount(source, record, "mpc", "cijena", source.number(record, "mpc")),
                    plain(source, record, "idtarifa") == "N0" ? "3" : "1"};
                artikal.add(values);
            } catch (const DbfError& error) {
                warnings.push_back(std::string("GREŠKA!\n") + error.what());
            }
        }
    };
    write(context, {&artikal}, fill);
    context.log(taken(file, artikal.size()));
}

}  // namespace

// The file name, then the reason on its own line.
std::string fileFailure(const std::string& file, const std::string& reason) {
    return "GREŠKA PRI PREUZIMANJU " + file + "\n" + reason;
}

// Each file is taken over on its own. Account and article failures are only logged, while failed
// partners or voucher types fall back to the codes the tables already hold.
void importCodeTables(FmkTableContext& context, const fs::path& folder, const std::string& pr, const std::string& fin,
                      CodeMaps& maps) {
    const fs::path konto = findInsensitive(folder, {"KONTO.DBF"});
    takeOver(context, konto.string(), [&] { importKonto(context, konto, fin); });
    const fs::path partn = findInsensitive(folder, {"PARTN.DBF"});
    if (!takeOver(context, partn.string(), [&] { importPartneri(context, partn, pr, maps); }))
        maps.partneri = codesInTable(context, pr, "partner");
    const fs::path tnal = findInsensitive(folder, {"TNAL.DBF"});
    if (!takeOver(context, tnal.string(), [&] { importVrsteNaloga(context, tnal, fin, maps); }))
        maps.vrsteNaloga = codesInTable(context, fin, "vrstanal");
    const fs::path roba = findInsensitive(folder, {"ROBA.DBF"});
    takeOver(context, roba.string(), [&] { importArtikli(context, roba, pr); });
}

void importVouchers(FmkTableContext& context, const fs::path& folder, const std::string& fin, const CodeMaps& maps) {
    const fs::path nalogFile = findInsensitive(folder, {"NALOG.DBF"});
    const fs::path subanFile = findInsensitive(folder, {"SUBAN.DBF"});
    // Both files are opened, and so checked for their fields, before anything is written. Separate
    // `takeOver` calls log each failure.
    std::unique_ptr<FmkTable> nalozi, stavke;
    takeOver(context, nalogFile.string(), [&] {
        nalozi = std::make_unique<FmkTable>(nalogFile, std::vector<std::string>{"idvn", "brnal", "datnal", "dugbhd", "potbhd"},
                                            context.kodnaStrana);
    });
    takeOver(context, subanFile.string(), [&] {
        stavke = std::make_unique<FmkTable>(
            subanFile,
            std::vector<std::string>{"idvn", "brnal", "rbr", "brdok", "opis", "idkonto", "idpartner", "d_p", "iznosbhd",
                                     "datdok"},
            context.kodnaStrana);
    });
    if (!nalozi || !stavke) {
        context.log("Nalozi i njihove stavke iz " + folder.string() + " nisu preuzeti: preuzimaju se samo zajedno.");
        return;
    }
    takeOver(context, nalogFile.string() + ", " + subanFile.string(), [&] {
        TargetRows nalog(context, fin, "nalog", {"vnalid", "oznaka", "opis", "datum", "ukdug", "ukpot"}, true);
        TargetRows konnal(context, fin, "konnal",
                          {"nalogid", "rbr", "dokument", "opis", "kontoid", "partnerid", "duguje", "potrazuje", "datum",
                           "v1"},
                          true);
        size_t bezNaloga = 0, bezPartnera = 0, neuravnotezeni = 0;
        const auto fill = [&](std::vector<std::string>& warnings) {
            // Vouchers are keyed by (type code, number). A duplicated key still inserts the second
            // voucher, but `emplace` keeps the first id, so all of those lines attach to the first
            // voucher.
            std::map<std::pair<std::string, std::string>, long long> naloziPoBroju;
            for (const DbfRecord& record : nalozi->records()) {
                const std::string vrsta = nalozi->text(record, "idvn");
                const std::string broj = plain(*nalozi, record, "brnal");
                naloziPoBroju.emplace(std::pair(vrsta, broj), nalog.nextId());
                const auto vnalid = maps.vrsteNaloga.find(vrsta);
                // A type code missing from the map is stored as voucher type 0.
                nalog.add({std::to_string(vnalid != maps.vrsteNaloga.end() ? vnalid->second : 0),
                           nalog.text(*nalozi, record, "brnal", "oznaka", broj), sqlQuoted(kNalogOpis),
                           dateValue(nalozi->date(record, "datnal")),
                           nalog.amount(*nalozi, record, "dugbhd", "ukdug", nalozi->number(record, "dugbhd")),
                           nalog.amount(*nalozi, record, "potbhd", "ukpot", nalozi->number(record, "potbhd"))});
            }
            // Counters are reset because the fill can run again on a transaction rerun.
            bezNaloga = bezPartnera = neuravnotezeni = 0;
            // Debit minus credit of each voucher's lines, in cents.
            std::map<std::pair<std::string, std::string>, long long> saldoNaloga;
            for (const DbfRecord& record : stavke->records()) {
                const std::pair<std::string, std::string> kljuc{stavke->text(record, "idvn"),
                                                                plain(*stavke, record, "brnal")};
                const auto nalogid = naloziPoBroju.find(kljuc);
                // A line without its voucher would belong to no voucher in the books: it stays out, named.
                if (nalogid == naloziPoBroju.end()) {
                    ++bezNaloga;
                    warnings.push_back("Stavka " + plain(*stavke, record, "rbr") + " naloga " + kljuc.first + "-" +
                                       kljuc.second + " iz " + subanFile.string() +
                                       " nema svoj nalog i nije preuzeta.");
                    continue;
                }
                const std::string partner = stavke->text(record, "idpartner");
                const auto partnerid = maps.partneri.find(partner);
                // A blank partner code is not counted. An unknown code is counted and stored as
                // partner 0.
                bezPartnera += !partner.empty() && partnerid == maps.partneri.end();
                const double iznos = stavke->number(record, "iznosbhd");
                // `d_p` "1" is a debit; any other value is a credit.
                const bool duguje = trimmed(stavke->raw(record, "d_p")) == "1";
                // Amounts are rounded to cents so the balance check is exact: a debit of 12.34
                // adds 1234 and a credit of 12.34 subtracts it, leaving 0.
                saldoNaloga[kljuc] += (duguje ? 1 : -1) * std::llround(iznos * 100);
                konnal.add({std::to_string(nalogid->second),
                            std::to_string(stavke->integer(record, "rbr")),
                            konnal.text(*stavke, record, "brdok", "dokument", stavke->text(record, "brdok")),
                            konnal.text(*stavke, record, "opis", "opis", stavke->text(record, "opis")),
                            konnal.text(*stavke, record, "idkonto", "kontoid", plain(*stavke, record, "idkonto")),
                            std::to_string(partnerid != maps.partneri.end() ? partnerid->second : 0),
                            konnal.amount(*stavke, record, "iznosbhd", "duguje", duguje ? iznos : 0),
                            konnal.amount(*stavke, record, "iznosbhd", "potrazuje", duguje ? 0 : iznos),
                            dateValue(stavke->date(record, "datdok")), "\"\""});
            }
            // The map is ordered, so the imbalance warnings come sorted by type code, then number.
            for (const auto& [kljuc, saldo] : saldoNaloga) {
                if (saldo == 0) continue;
                ++neuravnotezeni;
                warnings.push_back("Nalog " + kljuc.first + "-" + kljuc.second + " nije u ravnoteži: razlika duguje - "
                                   "potražuje je " + formatAmount(static_cast<double>(saldo) / 100.0) + ".");
            }
        };
        // Vouchers and their lines are written in one transaction, so either both are in or
        // neither is.
        write(context, {&nalog, &konnal}, fill);
        context.log(taken(nalogFile, nalog.size()));
        context.log(taken(subanFile, konnal.size()));
        // Summary warnings use the counts from the fill that was committed.
        if (bezNaloga > 0)
            context.log("UPOZORENJE: " + std::to_string(bezNaloga) + " stavki iz " + subanFile.string() +
                        " nema svoj nalog u " + nalogFile.string() + "; nisu preuzete.");
        if (neuravnotezeni > 0)
            context.log("UPOZORENJE: " + std::to_string(neuravnotezeni) + " naloga iz " + nalogFile.string() +
                        " nije u ravnoteži.");
        if (bezPartnera > 0)
            context.log("UPOZORENJE: " + std::to_string(bezPartnera) + " stavki iz " + subanFile.string() +
                        " ima šifru partnera koja nije preuzeta.");
    });
}

void importParameters(FmkTableContext& context, const fs::path& folder, const std::string& pr, const std::string& ex,
                      int company, int godina) {
    const fs::path file = findInsensitive(folder, {"PARAMS.DBF"});
    takeOver(context, file.string(), [&] {
        // The parameters come only from PARAMS.DBF in this folder.
        const FmkTable params(file, {"fvar", "fv", "rbr"}, context.kodnaStrana);
        const std::optional<std::string> naziv = joinedParameter(params, kNazivFirme);
        const std::string parametar = requireDatabaseName(pr) + ".parametar";
        // Each key of `parametar` keeps one value: an existing key gets the new value.
        auto upsert = [&](const char* key, const std::string& value) {
            context.connection.execute("insert into " + parametar + "(id,value) values(" + sqlQuoted(key) + "," +
                                       sqlQuoted(value) + ") on duplicate key update value=" + sqlQuoted(value));
        };
        // A std::runtime_error raised here is counted and logged inside this lambda. The lambda
        // then returns normally, so `takeOver` does not count it again.
        try {
            if (naziv && utf8Length(*naziv) > 60)
                throw DbfError("Naziv firme \"" + *naziv + "\" je duži od 60 znakova.");
            db::runTransaction(context.connection, [&] {
                // An absent or empty name leaves `imeFirme` and the company's `firma` row
                // untouched. The year is always written.
                if (naziv && !naziv->empty()) {
                    upsert("imeFirme", *naziv);
                    // On an existing company row only `naziv` is updated; its `tgodina` stays as
                    // it was.
                    context.connection.execute("insert into " + requireDatabaseName(ex) +
                                               ".firma(id,naziv,tgodina) values(" + std::to_string(company) + "," +
                                               sqlQuoted(*naziv) + "," + std::to_string(godina) +
                                               ") on duplicate key update naziv=" + sqlQuoted(*naziv));
                }
                upsert("godinaRada", std::to_string(godina));
            });
        } catch (const std::runtime_error& error) {
            ++context.failures;
            context.log(std::string("GREŠKA! AŽURIRANJE PARAMETARA...\n") + error.what());
            return;
        }
        // An absent name is logged as an empty one.
        context.log("Preuzeto iz " + file.string() + ": naziv firme \"" + naziv.value_or("") + "\", godina " +
                    std::to_string(godina));
    });
}

}  // namespace tarvo::fmkimport
