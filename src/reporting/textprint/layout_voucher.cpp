// Report 41: the voucher with its own header, wrapped partner/account names and descriptions, the totals
// and the signature block.

#include "reporting/textprint/layout_writer.h"
#include "util/strings.h"

namespace tarvo::textprint {

namespace {

// The line drawn by separator() above and below the header, the items and the totals.
const char* const kSeparator =
    "---- ------- ------ ------------------------------ -------------------- ----------- -------- -------- "
    "------------- ---------------";
const char* const kHeaderLines[] = {
    "*R. * KONTO * PART *       NAZIV PARTNERA         *                    *   D  O  K  U  M  E  N  T    *  "
    "       IZNOS U  KM        *",
    "              NER               ILI                      O P I S        ----------------------------- "
    "-----------------------------",
    "*BR *       *      *        NAZIV KONTA           *                    * BROJ VEZE * DATUM  * VALUTA *  "
    "DUGUJE KM  * POTRAŽUJE KM *",
};

// The row layout gives these columns: number 3 and account 7, each with a space, then partner 6,
// so the name starts at 19. The 30-wide name and a space put the description at 50. The
// description (20), document (12) and date (8) with their spaces reach 92, and nine blanks bring
// debit to 101.
constexpr int kNameColumn = 19;
constexpr int kDescriptionColumn = 50;
constexpr int kDebitColumn = 101;
constexpr int kVoucherLines = 61;
constexpr int kTotalsLines = 58;
constexpr const char* kVoucherPrefix = "10";

// The partner's code is pid2 when present. Otherwise it is "#" followed by the trimmed partnerid,
// unless that is empty or "0", in which case it is empty.
std::string partnerCode(const RowView& row) {
  if (row.present("pid2")) return row.text("pid2");
  const std::string partner = trimmed(row.text("partnerid"));
  if (!partner.empty() && partner != "0") return "#" + partner;
  return {};
}

// When a partner name is present, the account name and partner name are joined as "knaz/pnaz" and
// wrapped together.
std::string accountAndPartner(const RowView& row) {
  return row.present("pnaz") ? row.text("knaz") + "/" + row.text("pnaz") : row.text("knaz");
}

}  // namespace

void writeVoucher(LayoutWriter& writer) {
  TxtOutput& out = writer.out();
  const TextBlock& block = writer.input().blocks.front();
  const RowView head = RowView::first(block.headerRows());
  // The title and header lines are left empty because the custom header below replaces the
  // standard one.
  writer.setPage(kSeparator, {}, {}, false);
  // The header is run for the first page by pageHeader and again on every page break. It reads
  // head, block and out by reference.
  writer.setPageHeader([&] {
    out.condensed10();
    out.boldOn();
    out.txtWrite(writer.input().companyNumber + ":" + writer.input().companyName);
    out.txtNewLine();
    out.txtWrite("Tarvo: NALOG ZA KNJIŽENJE BROJ :", 0, 2);
    out.txtWrite(std::string(kVoucherPrefix) + " - " + head.text("idvn") + " - " + head.text("brnal"), 2);
    out.boldOff();
    out.txtWrite("DATUM: " + head.text("datn"), 4);
    out.txtWrite(head.text("vnopis"), 4);
    out.txtWrite("Str:" + std::to_string(writer.nextPage()), 15);
    out.txtNewLine();
    writer.separator();
    for (const char* line : kHeaderLines) {
      out.txtWrite(line);
      out.txtNewLine();
    }
    writer.separator();
  });
  writer.pageHeader();

  // Before each item, a new page starts once more than 61 lines are on it.
  for (std::size_t r = 0; r < block.detail.size(); ++r) {
    writer.breakPageAfter(kVoucherLines);
    const RowView row(block.detail, r);
    const std::vector<std::string> names = wrappedLines(accountAndPartner(row), 30);
    const std::vector<std::string> descriptions = wrappedLines(row.text("opis"), 20);
    out.txtWrite(padLeft(row.text("rbr"), 3) + " " + padRight(row.text("kontoid"), 7) + " " +
                 padRight(partnerCode(row), 6) + " " + padRight(names.front(), 30) + " " +
                 padRight(descriptions.front(), 20) + " " + padRight(row.text("dok12"), 12) + " " +
                 padRight(shortDate(row.text("dats")), 8) + std::string(9, ' ') + amountCell(row.number("duguje"), 15) +
                 " " + amountCell(row.number("potrazuje"), 15));
    out.txtNewLine();
    // Continuation lines of the two wrapped texts, each at the column where its first line began.
    for (std::size_t i = 1; i < std::max(names.size(), descriptions.size()); ++i) {
      if (i < names.size()) writer.writeAt(kNameColumn, names[i]);
      if (i < descriptions.size()) writer.writeAt(kDescriptionColumn, descriptions[i]);
      out.txtNewLine();
    }
  }

  // The totals use a lower limit of 58. A page with more than 58 lines therefore breaks before the
  // totals, though item rows would have fitted.
  writer.breakPageAfter(kTotalsLines);
  writer.separator();
  out.txtNewLine();
  out.txtWrite("Z B I R   N A L O G A:");
  // The voucher's totals come from the header row's ukdug and ukpot, not from summing the items.
  // They are placed at column 101, under the item amounts.
  writer.writeAt(kDebitColumn, amountCell(head.number("ukdug"), 15) + " " + amountCell(head.number("ukpot"), 15));
  out.txtNewLine();
  writer.separator();
  // The signature block is printed only when the input asks for signatures, after its own page
  // check against 58.
  if (!writer.input().signatures) return;
  writer.breakPageAfter(kTotalsLines);
  out.txtNewLine();
  // Leaves condensed mode, and both signature lines are indented by 55.
  out.notCondensed12();
  out.txtWrite("Obrada AOP " + std::string(20, '_'), 55);
  out.txtNewLine();
  out.txtWrite("Kontirao   " + std::string(20, '_'), 55);
  out.txtNewLine();
}

}  // namespace tarvo::textprint
