#pragma once
// The daily closing of the cash cards: one cash voucher, opened in the voucher entry and left there for the
// user to check and post, that closes day by day the transit accounts and the cash partners' cards against
// the cash account, its lines numbered as cash documents and journals.
#include <optional>
#include <string>
#include <vector>

#include "journal/voucher_entry.h"
#include "openitems/cash/closing_generators.h"
#include "openitems/cash/closing_settings.h"

namespace tarvo {
class ParameterTable;
}

namespace tarvo::cash {

inline constexpr const char* kZatvaranjeOpis = "dnevno zatvar. kart. - blag.";
inline constexpr const char* kTemeljnicaOpis = "TEMELJNICA#DNEVNIK BLAGAJNE";

struct ClosingRequest {
    CashClosingSettings settings;
    Date datum;  // the voucher's date and the last day taken
    ClosingStart start;
};

struct ClosingOutcome {
    std::optional<long long> voucherId;  // the generated voucher, open in the entry
    size_t lines = 0;                    // its lines after the numbering
};

// `TFzKartBlag` without its window.
class CashCardClosing {
public:
    CashCardClosing(VoucherEntry& entry, db::Connection& fin, BooksNames books, std::string work, UserPrompt& prompt);

    // "GENERIŠI NALOG": keeps a ticked start group in `parameters`, runs the generators, numbers the lines
    // and says what came out. The entry must have no voucher open.
    ClosingOutcome BitBtn1Click(const ClosingRequest& request, ParameterTable& parameters);

private:
    size_t generate(const GeneratorSpec& rule, const ClosingRequest& request);
    bool openVoucher(const ClosingRequest& request);
    // The row's cash-desk line (when the desk is generated) and its card's line.
    void addPair(const ClosingRow& row, int keptSign, const ClosingRequest& request, std::vector<LineInput>& lines);
    void numberLines(const ClosingRequest& request);

    VoucherEntry& entry_;
    db::Connection& fin_;
    BooksNames books_;
    std::string work_;
    UserPrompt& prompt_;
    std::optional<long long> voucher_;
    bool stopped_ = false;
};

}  // namespace tarvo::cash
