// Reports 45 (gross balance, with group and class totals) and 50 (closing sheet).

#include "reporting/textprint/layout_writer.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::textprint {

namespace {

// Column widths of every row: a 9-wide code, a 38-wide name, then four groups of 27, each holding
// two 13-wide amounts and a space. The name therefore starts at column 10 (9 + 1), and the amounts
// start at column 49 (10 + 38 + 1).
const char* const kSeparator =
    "--------- -------------------------------------- --------------------------- --------------------------- "
    "--------------------------- ---------------------------";
constexpr int kNameColumn = 10;
constexpr int kAmountColumn = 49;

// The account code in 9 columns (a longer one in full), the wrapped name, and the amounts from column 49.
void writeAccountRow(LayoutWriter& writer, const std::string& account, const std::string& name,
                     const std::vector<std::string>& amounts) {
  TxtOutput& out = writer.out();
  // names.front() always exists because wrappedLines returns at least one line, possibly empty.
  const std::vector<std::string> names = wrappedLines(name, 38);
  std::string cells;
  for (std::size_t i = 0; i < amounts.size(); ++i) cells += (i ? " " : "") + amounts[i];
  // A code longer than 9 is written in full. writeAt then leaves a one-space gap instead of moving
  // back: an 11-character code puts the name at column 12, not 10.
  out.txtWrite(utf8Length(account) > 9 ? account : padRight(account, 9));
  writer.writeAt(kNameColumn, padRight(names.front(), 38));
  writer.writeAt(kAmountColumn, cells);
  out.txtNewLine();
  // Continuation lines hold only the rest of the name, at column 10. The amounts appear on the
  // first line only.
  for (std::size_t i = 1; i < names.size(); ++i) {
    writer.writeAt(kNameColumn, names[i]);
    out.txtNewLine();
  }
}

}  // namespace

void writeGrossBalance(LayoutWriter& writer) {
  TxtOutput& out = writer.out();
  writer.setPage(kSeparator, "Tarvo: BRUTO BILANS NA DAN ",
                 {"         *                                      *      POČETNO  STANJE      *      TEKUĆI  PROMET   "
                  "    *     KUMULATIVNI PROMET    *       S  A  L  D  O       ",
                  "  KONTO  *      NAZIV KONTA (I PARTNERA)        *---------------------------*--------------------"
                  "-------*---------------------------*---------------------------",
                  "         *                                      *    DUGUJE   *  POTRAŽUJE  *    DUGUJE   *  POTRAŽ"
                  "UJE  *    DUGUJE   *  POTRAŽUJE  *    DUGUJE   *  POTRAŽUJE  "},
                 true);
  writer.pageHeader();
  // Only the first block's detail rows are printed.
  const db::ResultSet& detail = writer.input().blocks.front().detail;
  const char* const amountColumns[] = {"pd", "pp", "td", "tp", "kd", "kp", "sd", "sp"};
  bool endedWithTotal = false;
  for (std::size_t r = 0; r < detail.size(); ++r) {
    // Before each row, a form feed and a fresh page header are written once more than 60 lines are
    // on the page.
    writer.breakPageAfter(60);
    const RowView row(detail, r);
    const std::string total = row.text("ototal");
    // A row counts as a total when ototal holds non-blank text. That text then takes the place of
    // the account name.
    const bool isTotal = !trimmed(total).empty();
    // Group totals are framed by '=' lines. Other totals get '-' lines and are also underlined.
    const bool groupTotal = isTotal && total.find("Ukupno grupa") != std::string::npos;
    // Definitions name the recapitulation in the account column or in the total's text.
    if ((row.text("kontoid") + total).find("REKAPITULACIJA") != std::string::npos) out.txtNewLine();
    if (isTotal) {
      out.boldOn();
      writer.separator(groupTotal);
      if (!groupTotal) out.underline(true);
    }
    std::vector<std::string> amounts;
    // Each of the eight amounts goes through formatiraj with %13.2f and is padded to 13. A null or
    // missing column yields an empty string, which becomes 13 spaces.
    for (const char* column : amountColumns) amounts.push_back(padLeft(row.formatiraj(column, "%13.2f"), 13));
    std::string name = row.text("knaz1");
    // knaz2 is joined to the name only when it holds non-empty text.
    if (row.present("knaz2")) name += " " + row.text("knaz2");
    writeAccountRow(writer, row.text("kontoid"), isTotal ? total : name, amounts);
    if (isTotal) {
      out.boldOff();
      out.underline(false);
      writer.separator(groupTotal);
    }
    // Remembers whether the last row drawn was a total, because a total already draws its own
    // closing separator.
    endedWithTotal = isTotal;
  }
  // An empty detail set also ends with a separator, since endedWithTotal stays false.
  if (!endedWithTotal) writer.separator();
}

void writeClosingSheet(LayoutWriter& writer) {
  TxtOutput& out = writer.out();
  writer.setPage(kSeparator, "Tarvo: ZAKLJUČNI LIST NA DAN ",
                 {"         *                                      *       BRUTO  BILANS       *       SALDO  BILANS   "
                  "    *      BILANS  STANJA       *       BILANS  USPJEHA     ",
                  "  KONTO  *          NAZIV  KONTA                *---------------------------*--------------------"
                  "-------*---------------------------*---------------------------",
                  "         *                                      *    DUGUJE   *  POTRAŽUJE  *    DUGUJE   *  POTRAŽ"
                  "UJE  *    AKTIVA   *   PASIVA    *    RASHOD   *   PRIHOD    "},
                 true);
  writer.pageHeader();
  const db::ResultSet& detail = writer.input().blocks.front().detail;
  const char* const amountColumns[] = {"kd", "kp", "saldod", "saldop", "aktiva", "pasiva", "rashod", "prihod"};
  // Running sums over every row, in amountColumns order. A missing or unparsable amount adds 0 and
  // prints as a blank 13-wide cell.
  std::vector<double> sums(8, 0.0);
  for (std::size_t r = 0; r < detail.size(); ++r) {
    writer.breakPageAfter(61);
    const RowView row(detail, r);
    std::vector<std::string> amounts;
    for (std::size_t a = 0; a < 8; ++a) {
      sums[a] += row.number(amountColumns[a]);
      amounts.push_back(optionalAmountCell(row, amountColumns[a], 13));
    }
    writeAccountRow(writer, row.text("kontoid"), row.text("knaz1"), amounts);
  }
  writer.separator();
  // The eight sums start at column 49, under the amount columns.
  writer.totalsLine("UKUPNO:", kAmountColumn, sums, 13);
  // After totalsLine's new line, indent 49 places these 55 dashes under the first two column pairs
  // (bruto and saldo bilans).
  writer.out().txtWrite("--------------------------- ---------------------------", kAmountColumn);
  out.txtNewLine();
}

}  // namespace tarvo::textprint
