/*
 * Runs the daily closing of the cash cards into one new voucher. BitBtn1Click runs each ticked
 * generator in turn, and the first generator with rows opens the voucher. Every row becomes a pair
 * of lines, a cash line and a counter line, written at once. After all generators, numberLines
 * gives the lines their "T#DB:J" numbers and the entry's lines are reloaded. The state voucher_
 * and stopped_ is reset at each run and shared by generate, openVoucher and numberLines.
 */
#include "openitems/cash/daily_closing.h"

#include "data/db/error.h"
#include "data/params/parameter_table.h"
#include "journal/dataset_reload.h"
#include "journal/field_values.h"
#include "openitems/cash/closing_numbering.h"

namespace tarvo::cash {
namespace {

// Must match the marker renumberVoucher looks for, since it is what opens each cash document.
constexpr const char* kNovaTemeljnica = "#novatem#";

std::string countMessage(const std::string& label, size_t count) {
    return "Broj generisanih stavki (" + label + ") je: " + std::to_string(count) + ". Obradite nalog...";
}

bool isDeposit(const GeneratorSpec& rule) {
    return rule.generator == Generator::PologPazara || rule.generator == Generator::PologPazara2;
}

}  // namespace

CashCardClosing::CashCardClosing(VoucherEntry& entry, db::Connection& fin, BooksNames books, std::string work,
                                 UserPrompt& prompt)
    : entry_(entry), fin_(fin), books_(std::move(books)), work_(std::move(work)), prompt_(prompt) {
    // Without a given partner table, the partner table of the `pr` database is used.
    if (books_.partnerTable.empty()) books_.partnerTable = books_.pr + ".partner";
}

ClosingOutcome CashCardClosing::BitBtn1Click(const ClosingRequest& request, ParameterTable& parameters) {
    voucher_.reset();
    stopped_ = false;
    // The ticked start is saved before generating, even when nothing is generated.
    if (request.start.nePrviPrvi) saveClosingStart(parameters, request.start);

    const std::vector<GeneratorSpec> generators = generatorsToRun(request.settings);
    size_t deposits = 0;
    // Both deposit generators report one summed count, and each other generator reports its own.
    for (const GeneratorSpec& rule : generators)
        if (isDeposit(rule)) deposits += generate(rule, request);
    prompt_.message(countMessage("polog pazara", deposits));
    for (const GeneratorSpec& rule : generators)
        if (!isDeposit(rule)) prompt_.message(countMessage(rule.countLabel, generate(rule, request)));

    ClosingOutcome outcome;
    // No voucher means no generator had rows, or creating the voucher failed.
    if (!voucher_) {
        prompt_.message("Nije generisana niti jedna stavka!");
        return outcome;
    }
    // Numbering waits until every generator has written, so the numbers follow date order across
    // all of them.
    numberLines(request);
    outcome.voucherId = voucher_;
    try {
        // The reload lets the entry show the renumbered lines. A failure is reported and the count
        // is still read.
        reloadDataset(entry_.lines());
        entry_.lines().first();
    } catch (const db::DbError& error) {
        prompt_.message(error.what());
    }
    outcome.lines = entry_.lines().recordCount();
    if (outcome.lines == 0) prompt_.message("Nije ostala niti jedna generisana stavka!");
    return outcome;
}

size_t CashCardClosing::generate(const GeneratorSpec& rule, const ClosingRequest& request) {
    ClosingPeriod period{request.datum, std::nullopt};
    // Without the start group, every posted line up to the closing date is looked at.
    if (request.start.nePrviPrvi) period.from = request.start.datumOd;
    const std::string sql =
        generatorSql(rule, request.settings.gotovinskiPartneri, period, books_.fin, books_.partnerTable);
    std::vector<ClosingRow> rows;
    try {
        rows = readClosingRows(fin_, sql);
    } catch (const db::DbError&) {
        // A failed query shows its SQL and is treated as empty, so the no-rows message follows.
        prompt_.message("upit=" + sql);
    }
    if (rows.empty()) {
        prompt_.message(rule.noRowsMessage);
        return 0;
    }
    // After a failed voucher start, later generators still report their row counts but write
    // nothing.
    if (stopped_ || !openVoucher(request)) return rows.size();
    // The lines are written at once, without the year check and the cash-document numbers (they are
    // numbered when every generator has run).
    std::vector<LineInput> lines;
    for (const ClosingRow& row : rows) addPair(row, rule.keptSign, request, lines);
    // Only a failure that carries a message is shown.
    if (const EntryResult written = entry_.addLines(lines); !written && !written.message.empty())
        prompt_.message(written.message);
    return rows.size();
}

// The first generator with rows creates the voucher; the others add to it.
bool CashCardClosing::openVoucher(const ClosingRequest& request) {
    if (voucher_) return true;
    NewVoucher voucher;
    // A voucher type that does not parse falls back to 2.
    voucher.vnalid = parseWholeNumber(request.settings.vrstaNaloga).value_or(2);
    voucher.datum = request.datum;
    voucher.opis = kZatvaranjeOpis;
    if (!entry_.startVoucher(voucher).ok() || !entry_.voucherId()) {
        stopped_ = true;
        return false;
    }
    voucher_ = entry_.voucherId();
    return true;
}

void CashCardClosing::addPair(const ClosingRow& row, int keptSign, const ClosingRequest& request,
                              std::vector<LineInput>& lines) {
    // The amount is always positive. Example: with keptSign -1, a balance of -150 gives 150.
    const double amount = keptSign > 0 ? row.saldo : -row.saldo;
    const auto line = [&](const std::string& dokument, const std::string& kontoid, long long partnerid, bool debit) {
        LineInput input;
        input.dokument = dokument;
        input.datum = row.datum;
        input.opis = kTemeljnicaOpis;
        input.kontoid = kontoid;
        input.partnerid = partnerid;
        (debit ? input.duguje : input.potrazuje) = amount;
        lines.push_back(std::move(input));
    };
    // A debit balance comes into the cash desk, a credit balance goes out of it.
    if (request.settings.blagajna.generisati) line(kNovaTemeljnica, request.settings.blagajna.konto, 0, keptSign > 0);
    // "-" is not the marker, so the counter line stays in its cash line's document.
    line("-", row.kontoid, row.partnerid, keptSign < 0);
}

void CashCardClosing::numberLines(const ClosingRequest& request) {
    try {
        // The cash vouchers' type comes from the entry's settings, defaulting to 2. A database
        // error leaves the voucher unnumbered and is shown.
        const long long cashType = parseWholeNumber(entry_.settings().sifraNalogaBlagajne).value_or(2);
        const CashNumbers start = startingNumbers(fin_, books_.fin, work_, cashType, request.start);
        renumberVoucher(fin_, work_, *voucher_, start);
    } catch (const db::DbError& error) {
        prompt_.message(error.what());
    }
}

}  // namespace tarvo::cash
