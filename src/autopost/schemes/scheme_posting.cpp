/*
 * Turns the chosen rows of a view into voucher lines by a scheme and writes them into the open
 * voucher. For each document, DocumentLines builds the lines from the scheme lines. postDocuments
 * then cuts the descriptions to the voucher's opis column, checks every line with lineRefusal, and
 * gathers the documents into batches of kBatchDocuments, each written with one addLines call. When
 * a batch is refused, writeDocument writes its documents one by one. PostingCount collects the
 * documents and lines written and the keys of the documents left unprocessed, and the voucher
 * totals are recalculated once at the end.
 */
#include "autopost/schemes/scheme_posting.h"

#include <map>
#include <optional>

#include "autopost/schemes/posting_view.h"
#include "autopost/schemes/scheme_rules.h"
#include "data/catalogue/firma.h"
#include "data/params/parameter_table.h"
#include "journal/field_values.h"
#include "journal/voucher_entry.h"
#include "util/amounts.h"
#include "util/utf8.h"
#include "util/user_prompt.h"

namespace tarvo::autopost {
namespace {

// Documents written in one statement; a batch the server refuses is written again document by document.
constexpr std::size_t kBatchDocuments = 5000;

// The lines of one document by the scheme lines, in their order.
class DocumentLines {
public:
    DocumentLines(const SchemePostingContext& context, const PostingView& view, UserPrompt& prompt)
        : context_(context), view_(view), prompt_(prompt), contribution_(isContributionView(view)) {}

    // Scheme lines are applied in order. A line whose condition fails adds its configured number
    // of empty lines, and balancing lines are only remembered, the last one of each side winning.
    // balance sums duguje minus potrazuje of the lines kept: a debit of 100 and a credit of 30
    // give 70, so the debit balancing line gets duguje -70 and the credit one gets potrazuje 70.
    std::vector<LineInput> build(const DocumentRow& document, const std::vector<SchemeLine>& schemeLines) {
        std::vector<LineInput> lines;
        double balance = 0;
        std::optional<std::string> debitBalancing, creditBalancing;
        for (const SchemeLine& line : schemeLines) {
            if (!conditionHolds(line, document)) {
                for (int j = emptyLinesFor(line.uslov); j > 0; --j) addEmptyLine(line, document, lines);
                continue;
            }
            // A line with both sides balancing is taken only as a debit balancing line.
            if (isBalancing(line.aduguje)) {
                debitBalancing = line.akontoid;
                continue;
            }
            if (isBalancing(line.apotrazuje)) {
                creditBalancing = line.akontoid;
                continue;
            }
            LineInput input = base(line, document);
            input.kontoid = lineAccount(line, document);
            input.partnerid = linePartner(line, document);
            input.duguje = lineAmount(line.aduguje, document);
            input.potrazuje = lineAmount(line.apotrazuje, document);
            // Rounding comes before the zero test, so an amount that rounds to zero drops its
            // line.
            if (contribution_) {
                input.duguje = roundContribution(input.duguje, context_.virmZaokDec, context_.virmZaokNavise);
                input.potrazuje = roundContribution(input.potrazuje, context_.virmZaokDec, context_.virmZaokNavise);
            }
            // A line with both amounts zero is dropped and adds nothing to the balance.
            if (isZeroAmount(input.duguje) && isZeroAmount(input.potrazuje)) continue;
            balance += input.duguje - input.potrazuje;
            lines.push_back(std::move(input));
        }
        // Balancing lines come after all other lines of the document, each rounded to 2 decimals.
        if (debitBalancing) lines.push_back(balancing(document, *debitBalancing, -balance, 0));
        if (creditBalancing) lines.push_back(balancing(document, *creditBalancing, 0, balance));
        return lines;
    }

private:
    LineInput base(const SchemeLine& line, const DocumentRow& document) {
        LineInput input;
        input.dokument = line.adokument.empty() ? std::string() : document.text(line.adokument);
        if (!line.adatum.empty()) input.datum = dateOf(document.value(line.adatum));
        // lastPlainValue_ is also read by the balancing lines, whose description is "AK:" followed
        // by it.
        input.opis = lineDescription(line, document, lastPlainValue_);
        input.fpogidokid = view_.id;
        input.idokid = document.idbroj();
        return input;
    }

    LineInput balancing(const DocumentRow& document, const std::string& account, double duguje, double potrazuje) {
        LineInput input;
        // A balancing line takes its document and date from the view's brfakture and dfakture
        // columns, not from the scheme line.
        input.dokument = document.text("brfakture");
        input.datum = dateOf(document.value("dfakture"));
        input.opis = "AK:" + lastPlainValue_;
        input.fpogidokid = view_.id;
        input.idokid = document.idbroj();
        input.kontoid = account;
        input.duguje = roundTo(duguje, 2);
        input.potrazuje = roundTo(potrazuje, 2);
        return input;
    }

    // Empty lines are the only ones whose date must fall in the business year.
    void addEmptyLine(const SchemeLine& line, const DocumentRow& document, std::vector<LineInput>& lines) {
        LineInput input = base(line, document);
        // A line with no date, or a date of another year, is not added; the message quotes its
        // description.
        if (!input.datum || static_cast<int>(input.datum->year()) != context_.businessYear) {
            prompt_.message(*input.opis + " - Datum stavke neprihvatljiv - ne pripada tekućoj poslovnoj godini!");
            return;
        }
        lines.push_back(std::move(input));
    }

    // Counts are cached per condition, zero included, so each parameter is read once per
    // DocumentLines. Without company parameters, and for a value that is not a non-negative
    // number, the count is 0.
    int emptyLinesFor(const std::string& condition) {
        const auto known = emptyLines_.find(condition);
        if (known != emptyLines_.end()) return known->second;
        int count = 0;
        if (context_.companyParameters)
            count = static_cast<int>(nonNegativeNumber(
                context_.companyParameters->getParam("AK_uslovJok_brPraznihSt_" + condition)).value_or(0));
        emptyLines_[condition] = count;
        return count;
    }

    const SchemePostingContext& context_;
    const PostingView& view_;
    UserPrompt& prompt_;
    const bool contribution_;
    std::string lastPlainValue_;  // not reset between documents
    std::map<std::string, int> emptyLines_;
};

struct BuiltDocument {
    long long key = 0;
    std::string shownKey;
    std::vector<LineInput> lines;
};

std::size_t descriptionWidth(VoucherEntry& entry) {
    for (const db::Column& column : entry.lines().columns())
        if (db::sameName(column.name, "opis")) return column.characters;
    return 0;
}

// A description is put together from a document's texts ("AK:", its key, a description of up to 37
// characters) and often comes out longer than the books' column. It is cut to the column, as the server
// always cut it, rather than leave the document unposted; any other text that does not fit is refused.
void fitDescriptions(BuiltDocument& document, std::size_t width) {
    // With width 0 no description is cut.
    if (width == 0) return;
    for (LineInput& line : document.lines)
        if (line.opis && utf8Length(*line.opis) > width) line.opis = utf8Substr(*line.opis, 0, width);
}

std::optional<std::string> refusalOf(VoucherEntry& entry, const BuiltDocument& document) {
    // The first line refused gives the reason for the whole document.
    for (const LineInput& line : document.lines)
        if (std::optional<std::string> refusal = entry.lineRefusal(line)) return refusal;
    return std::nullopt;
}

void refuse(const BuiltDocument& document, const std::string& why, UserPrompt& prompt, PostingCount& counted) {
    // The key is recorded before the message, so the count is complete even if showing the message
    // takes a while.
    counted.unprocessed.push_back(document.key);
    prompt.message("Dokument " + document.shownKey + " nije kontiran: nijedna njegova stavka nije upisana.\n" + why);
}

// A document's lines all or none; a refused document stays unprocessed.
void writeDocument(VoucherEntry& entry, const BuiltDocument& document, UserPrompt& prompt, PostingCount& counted) {
    const EntryResult written = entry.addLines(document.lines);
    if (written) {
        // A written document adds 1 to documents and its line count to lines.
        ++counted.documents;
        counted.lines += static_cast<int>(document.lines.size());
        return;
    }
    refuse(document, written.message, prompt, counted);
}

// The batch in one statement; when that is refused, document by document.
EntryResult writeBatch(VoucherEntry& entry, std::vector<BuiltDocument>& batch, UserPrompt& prompt, PostingCount& counted) {
    std::vector<LineInput> all;
    for (const BuiltDocument& document : batch) all.insert(all.end(), document.lines.begin(), document.lines.end());
    // All lines of the batch go in one call, and the counts grow only when that call succeeds.
    if (entry.addLines(all)) {
        counted.documents += static_cast<int>(batch.size());
        counted.lines += static_cast<int>(all.size());
    } else {
        // After a refused batch, each document is tried on its own, so only the documents refused
        // again stay unprocessed.
        for (const BuiltDocument& document : batch) writeDocument(entry, document, prompt, counted);
    }
    batch.clear();
    // A failure here means the voucher was closed and stops postDocuments from writing further
    // batches.
    return entry.isVoucherOpen() ? EntryResult::done() : EntryResult::failed("Nalog više nije otvoren.");
}

}  // namespace

EntryResult postDocuments(VoucherEntry& entry, const SchemePostingContext& context, const PostingView& view,
                          const db::ResultSet& documents, const std::vector<std::size_t>& rows,
                          const std::vector<SchemeLine>& schemeLines, UserPrompt& prompt, PostingCount* count) {
    PostingCount local;
    // Without a caller's counter the counts are kept locally and discarded.
    PostingCount& counted = count ? *count : local;
    // Without an open voucher nothing is built or counted, and the totals are not recalculated.
    if (!entry.voucherId()) return EntryResult::refused();
    DocumentLines builder(context, view, prompt);
    const std::size_t width = descriptionWidth(entry);
    std::vector<BuiltDocument> batch;
    EntryResult outcome = EntryResult::done();
    for (const std::size_t row : rows) {
        const DocumentRow document(documents, row);
        // The key stored for an unprocessed document is idbroj's number, and the message shows its
        // text.
        BuiltDocument built{document.idbroj(), document.text("idbroj"), builder.build(document, schemeLines)};
        fitDescriptions(built, width);
        // A document is checked before it joins a batch, so a batch holds only documents whose
        // lines all passed lineRefusal.
        if (const std::optional<std::string> refusal = refusalOf(entry, built)) {
            refuse(built, *refusal, prompt, counted);
            continue;
        }
        batch.push_back(std::move(built));
        // A full batch is written at once. After a failed write the loop stops, and the rows not
        // yet reached are neither written nor counted.
        if (batch.size() == kBatchDocuments) outcome = writeBatch(entry, batch, prompt, counted);
        if (!outcome) break;
    }
    // The last, partly filled batch is written only when no earlier write failed.
    if (outcome && !batch.empty()) outcome = writeBatch(entry, batch, prompt, counted);
    // The totals are recalculated even after a failed write, because earlier batches may already
    // be in the voucher.
    entry.RekalkUkupno();
    return outcome;
}

}  // namespace tarvo::autopost
