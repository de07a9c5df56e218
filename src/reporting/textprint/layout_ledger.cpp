// Reports 42 (vouchers of a period), 43 (account card) and 44 ("Specifikacija" of accounts).

#include "reporting/textprint/layout_writer.h"
#include "util/strings.h"

namespace tarvo::textprint {

namespace {

// Page line limit shared by all three reports: a page breaks once more than 61 lines are on it.
constexpr int kPageLines = 61;

}  // namespace

void writeVouchersOfPeriod(LayoutWriter& writer) {
  TxtOutput& out = writer.out();
  writer.setPage("----- ---- --------------- ---------------------------------------- -------- --------------- ---------------",
                 "Tarvo: PREGLED NALOGA NA DAN ",
                 {"R.br.*V.N.*    B R O J    *              O   P   I   S             * DATUM  *    DUGUJE     *    POTRAŽUJE  "},
                 false);
  writer.pageHeader();
  const db::ResultSet& detail = writer.input().blocks.front().detail;
  std::vector<double> sums(2, 0.0);
  // Both sums read ukdug and ukpot through number(), so an absent or unparsable value adds 0.
  for (std::size_t r = 0; r < detail.size(); ++r) {
    writer.breakPageAfter(kPageLines);
    const RowView row(detail, r);
    sums[0] += row.number("ukdug");
    sums[1] += row.number("ukpot");
    // The row number is the 1-based index r + 1. Left-padded to 4 and followed by ". ", it fills 6
    // columns. The other cells follow: type 4, mark 15, description 40 and date 8, each separated
    // by a space, so the debit amount starts at column 77.
    out.txtWrite(padLeft(std::to_string(r + 1), 4) + ". " + padLeft(row.text("vnalid2"), 4) + " " +
                 padRight(row.text("oznaka"), 15) + " " + padRight(row.text("opis"), 40) + " " +
                 padRight(shortDate(row.text("datn")), 8) + " " + amountCell(row.number("ukdug"), 15) + " " +
                 amountCell(row.number("ukpot"), 15));
    out.txtNewLine();
  }
  writer.separator();
  // Column 77 puts the two sums under the debit and credit cells of the rows.
  writer.totalsLine("UKUPNO:", 77, sums, 15);
  writer.separator();
}

void writeAccountCard(LayoutWriter& writer) {
  TxtOutput& out = writer.out();
  writer.setPage(
      "-- --------------- --- --------------- -------- ---------------------------------------- --------------- "
      "--------------- ---------------",
      "Tarvo: SUBANALITIČKA KARTICA NA DAN ",
      {"    N  A  L  O  G     *             D    O    K    U    M    E    N    T                *     P   R   O   M   "
       "E   T     *               ",
       "----------------------*-----------------------------------------------------------------*-----------------"
       "--------------*               ",
       "V.*               *R. *               *        *                                        *               *    "
       "           *   S A L D O   ",
       "N.*    B R O J    *br.*   B R O J     * DATUM  *              O P I S                   *     DUGUJE    *   "
       "POTRAŽUJE   *               "},
      true);
  writer.pageHeader();
  // One card per block. Account and partner come from the block's first header row, and the lines
  // come from its detail rows.
  for (const TextBlock& block : writer.input().blocks) {
    if (block.detail.empty()) continue;  // a master without lines has no card
    // The page break check also runs before a card's heading, not only before its lines.
    writer.breakPageAfter(kPageLines);
    const RowView head = RowView::first(block.headerRows());
    writer.separator();
    out.txtWrite(padLeft(head.text("kontoid"), 10) + " " + head.text("knaz"));
    out.txtNewLine();
    // A partner without a code of its own is shown by its number, so that its card still names it.
    const std::string partnerNumber = trimmed(head.text("partnerid"));
    const std::string partnerCode =
        head.present("pid2") ? head.text("pid2") : (partnerNumber == "0" ? std::string() : partnerNumber);
    // An empty partnerid and a trimmed "0" both leave partnerCode empty when pid2 is absent, so no
    // partner line is printed.
    if (!partnerCode.empty()) {
      out.txtWrite(padLeft(partnerCode, 10) + " " + head.text("pnaz"));
      out.txtNewLine();
    }
    writer.separator();
    // The sums restart for each card. The saldo cell is printed per line but never summed.
    std::vector<double> sums(2, 0.0);
    for (std::size_t r = 0; r < block.detail.size(); ++r) {
      writer.breakPageAfter(kPageLines);
      const RowView row(block.detail, r);
      sums[0] += row.number("duguje");
      sums[1] += row.number("potrazuje");
      // The cells use widths 2, 15, 3, 15, 8 and 40, each followed by a space, so debit starts at
      // column 89, credit at 105 and saldo at 121.
      out.txtWrite(padRight(row.text("vnalid2"), 2) + " " + padRight(row.text("brnal2"), 15) + " " +
                   padLeft(row.text("rbr"), 3) + " " + padRight(row.text("dokument"), 15) + " " +
                   padRight(shortDate(row.text("datd")), 8) + " " + padRight(row.text("opis"), 40) + " " +
                   amountCell(row.number("duguje"), 15) + " " + amountCell(row.number("potrazuje"), 15) + " " +
                   amountCell(row.number("saldo"), 15));
      out.txtNewLine();
    }
    writer.separator();
    // Column 89 aligns the two sums with the debit and credit cells. The saldo column gets no
    // total.
    writer.totalsLine("U K U P N O:", 89, sums, 15);
    writer.separator();
    // A blank line separates one card from the next.
    out.txtNewLine();
  }
}

void writeSpecification(LayoutWriter& writer) {
  TxtOutput& out = writer.out();
  writer.setPage(
      "--------- ------ ------------------------------------------------------------ --------------- --------------- "
      "--------------- ---------------",
      "Tarvo: SPECIFIKACIJA KONTA NA DAN ",
      {"  KONTO  *Š.PAR.*      NAZIV KONTA (I PARTNERA)                              *    DUGUJE     *    POTRAŽUJE  *"
       "  SALDO DUGUJE *SALDO POTRAŽUJE"},
      true);
  writer.pageHeader();
  const db::ResultSet& detail = writer.input().blocks.front().detail;
  const char* const amounts[] = {"udug", "upot", "sdug", "spot"};
  std::vector<double> sums(4, 0.0);
  for (std::size_t r = 0; r < detail.size(); ++r) {
    writer.breakPageAfter(kPageLines);
    const RowView row(detail, r);
    std::string partner;
    // A pid2 code is left-aligned in 6 columns. Otherwise the trimmed pid number is right-aligned,
    // and "0" prints as 6 blanks.
    if (row.present("pid2")) {
      partner = padRight(row.text("pid2"), 6);
    } else {
      const std::string number = trimmed(row.text("pid"));
      partner = padLeft(number == "0" ? std::string() : number, 6);
    }
    const bool withPartner = row.present("pnaz");
    // When a partner name is present, the text becomes "knaz(pnaz)", wrapped at 60 columns.
    const std::vector<std::string> names =
        wrappedLines(withPartner ? row.text("knaz") + "(" + row.text("pnaz") + ")" : row.text("knaz"), 60);
    // The code (9), partner (6) and name (60), with their spaces, fill 77 columns. Each amount
    // then adds a space and 15 columns.
    std::string line = padRight(row.text("kontoid"), 9) + " " + partner + " " + padRight(names.front(), 60);
    for (std::size_t a = 0; a < 4; ++a) {
      sums[a] += row.number(amounts[a]);
      line += " " + optionalAmountCell(row, amounts[a], 15);
    }
    out.txtWrite(line);
    out.txtNewLine();
    for (std::size_t i = 1; i < names.size(); ++i) {
      // Column 17 (9 + 1 + 6 + 1) is where the first line's name began.
      writer.writeAt(17, names[i]);
      out.txtNewLine();
    }
  }
  writer.separator();
  // After the 7-character caption, writeAt indents by 71, so the sums start at column 78, under
  // the first amount.
  writer.totalsLine("UKUPNO:", 78, sums, 15);
  writer.separator();
}

}  // namespace tarvo::textprint
