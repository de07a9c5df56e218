#include "autopost/schemes/scheme_posting.h"

#include <map>
#include <optional>

#include "autopost/document_lines.h"
#include "autopost/schemes/posting_view.h"
#include "autopost/schemes/scheme_rules.h"
#include "data/catalogue/firma.h"
#include "data/db/error.h"
#include "data/params/parameter_table.h"
#include "journal/field_values.h"
#include "journal/voucher_entry.h"
#include "util/amounts.h"
#include "util/user_prompt.h"

namespace tarvo::autopost {
namespace {

// Scheme and balancing lines are saved whatever their date; the entry checks it again afterwards.
class YearCheckOff {
public:
    explicit YearCheckOff(VoucherEntry& entry) : entry_(entry), was_(entry.lineYearCheck()) { entry.setLineYearCheck(false); }
    ~YearCheckOff() { entry_.setLineYearCheck(was_); }
    YearCheckOff(const YearCheckOff&) = delete;
    YearCheckOff& operator=(const YearCheckOff&) = delete;

private:
    VoucherEntry& entry_;
    bool was_;
};

class DocumentPosting {
public:
    DocumentPosting(VoucherEntry& entry, const SchemePostingContext& context, const PostingView& view, UserPrompt& prompt)
        : entry_(entry), context_(context), view_(view), prompt_(prompt), contribution_(isContributionView(view)) {}

    // The document's lines; false after a refused line (the lines saved before it are still there).
    bool post(const DocumentRow& document, const std::vector<SchemeLine>& schemeLines, int& saved, std::string& refusal) {
        double balance = 0;
        std::optional<std::string> debitBalancing, creditBalancing;
        for (const SchemeLine& line : schemeLines) {
            if (!conditionHolds(line, document)) {
                for (int j = emptyLinesFor(line.uslov); j > 0; --j)
                    if (!postEmptyLine(line, document, saved, refusal)) return false;
                continue;
            }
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
            if (contribution_) {
                input.duguje = roundContribution(input.duguje, context_.virmZaokDec, context_.virmZaokNavise);
                input.potrazuje = roundContribution(input.potrazuje, context_.virmZaokDec, context_.virmZaokNavise);
            }
            if (isZeroAmount(input.duguje) && isZeroAmount(input.potrazuje)) continue;
            if (!write(input, saved, refusal)) return false;
            balance += input.duguje - input.potrazuje;
        }
        if (debitBalancing && !write(balancing(document, *debitBalancing, -balance, 0), saved, refusal)) return false;
        if (creditBalancing && !write(balancing(document, *creditBalancing, 0, balance), saved, refusal)) return false;
        return true;
    }

private:
    LineInput base(const SchemeLine& line, const DocumentRow& document) {
        LineInput input;
        input.dokument = line.adokument.empty() ? std::string() : document.text(line.adokument);
        if (!line.adatum.empty()) input.datum = dateOf(document.value(line.adatum));
        input.opis = lineDescription(line, document, lastPlainValue_);
        input.fpogidokid = view_.id;
        input.idokid = document.idbroj();
        return input;
    }

    LineInput balancing(const DocumentRow& document, const std::string& account, double duguje, double potrazuje) {
        LineInput input;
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

    bool postEmptyLine(const SchemeLine& line, const DocumentRow& document, int& saved, std::string& refusal) {
        LineInput input = base(line, document);
        if (!input.datum || static_cast<int>(input.datum->year()) != context_.businessYear) {
            prompt_.message(*input.opis + " - Datum stavke neprihvatljiv - ne pripada tekućoj poslovnoj godini!");
            return true;
        }
        return write(input, saved, refusal);
    }

    bool write(const LineInput& input, int& saved, std::string& refusal) {
        const EntryResult result = entry_.addLine(input);
        if (!result) {
            refusal = result.message;
            return false;
        }
        ++saved;
        return true;
    }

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

    VoucherEntry& entry_;
    const SchemePostingContext& context_;
    const PostingView& view_;
    UserPrompt& prompt_;
    const bool contribution_;
    std::string lastPlainValue_;  // not reset between documents
    std::map<std::string, int> emptyLines_;
};

}  // namespace

EntryResult postDocuments(VoucherEntry& entry, const SchemePostingContext& context, const PostingView& view,
                          const db::ResultSet& documents, const std::vector<std::size_t>& rows,
                          const std::vector<SchemeLine>& schemeLines, UserPrompt& prompt, PostingCount* count) {
    PostingCount local;
    PostingCount& counted = count ? *count : local;
    if (!entry.voucherId()) return EntryResult::refused();
    DocumentPosting posting(entry, context, view, prompt);
    EntryResult outcome = EntryResult::done();
    {
        YearCheckOff yearCheck(entry);
        try {
            for (const std::size_t row : rows) {
                const DocumentRow document(documents, row);
                int saved = 0;
                std::string refusal;
                if (posting.post(document, schemeLines, saved, refusal)) {
                    ++counted.documents;
                    counted.lines += saved;
                    continue;
                }
                removeDocumentLines(entry, context.connection, context.workDatabase, view.id, document.idbroj());
                counted.unprocessed.push_back(document.idbroj());
                prompt.message("Dokument " + document.text("idbroj") +
                               " nije kontiran: server je odbio njegovu stavku i nijedna njegova stavka nije zadržana.\n" +
                               refusal);
            }
        } catch (const db::DbError& error) {
            prompt.message(error.what());
            outcome = EntryResult::failed(error.what());
        }
    }
    entry.RekalkUkupno();
    return outcome;
}

}  // namespace tarvo::autopost
