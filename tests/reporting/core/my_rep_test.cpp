/*
 * Exercises the report engine through the fixture's report object: definitions are stored with
 * defineReport and addItem, loaded with Reload, given keys with SetujKljuc, counted with
 * nadjiBrojStrana and drawn page by page with CrtajStranu onto a RecordingSurface or written whole
 * with writePdf. PDF output is read back as text split at form feeds, and drawn pages are compared
 * through the recorded calls. Master runs need startMaster, otvoriMaster and defMasterKey before
 * writePdf and endMaster after it, with each master value substituted into the detail SQL.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <sstream>

#include "pdf_test_tools.h"
#include "report_fixture.h"
#include "util/numbers.h"

namespace tarvo::test {
namespace {

using Columns = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> pagesOf(const std::string& text) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  // Text after the last form feed is dropped, so "a\fb\f" gives {"a", "b"}, one entry per page
  // ended by a form feed.
  for (std::size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', start)) {
    pages.push_back(text.substr(start, ff - start));
    start = ff + 1;
  }
  return pages;
}

std::size_t occurrences(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  // Overlapping hits count too, since the search resumes one character after each.
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

std::string lineWith(const std::string& text, const std::string& word) {
  const std::size_t at = text.find(word);
  if (at == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', at);
  const std::size_t end = text.find('\n', at);
  // Returns the whole line holding the first hit; with no newline before it starts at 0, and with
  // none after it substr takes the rest of the text.
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// Two decimals, the form in which sums are looked for on the printed total lines.
std::string amount(double value) { return formatFixed(2, 0, false, value); }

class ReportEngine : public ReportFixture {
 protected:
  // 40 rows a page, header and footer on every page, the footer flowing below the rows, with the page
  // total and the running total of `iznos`.
  void defineListing(int id, const std::string& sql, int detRps = 40) {
    // Rows per page come from det_rps; at the default 40, 95 rows give pages of 40, 40 and 15.
    defineReport(id, Columns{{"naziv", "'Test'"},
                             {"det_rps", std::to_string(detRps)},
                             {"svakastrh", "'da'"},
                             {"svakastrf", "'da'"},
                             {"brstrane", "'da'"},
                             {"diostrh", "0.5"},
                             {"diostrd", "1.5"},
                             {"diostrf", "20"},
                             {"razmakd", "0.2"},
                             {"upitd", "'" + sql + "'"}});
    // The header item prints the value of key p7 after its label; tests set p7 with SetujKljuc or
    // defMasterKey.
    addItem(id, 'h', Columns{{"opis", "'IZVJEŠTAJ:'"}, {"prikaziopis", "'lijevo'"}, {"kljuc", "'p7'"},
                             {"xpos", "0.5"}, {"ypos", "0"}, {"imefonta", "'Calibri'"}, {"velfonta", "10"}});
    // #rbr numbers rows across the whole report, #rbrp restarts on each page.
    addItem(id, 'd', Columns{{"kljuc", "'#rbr'"}, {"xpos", "0.3"}, {"ypos", "0"}});
    addItem(id, 'd', Columns{{"kljuc", "'#rbrp'"}, {"xpos", "0.7"}, {"ypos", "0"}});
    addItem(id, 'd', Columns{{"atribut", "'naziv'"}, {"xpos", "1.2"}, {"ypos", "0"}});
    addItem(id, 'd', Columns{{"atribut", "'iznos'"}, {"akfmt", "'%10.2f'"}, {"xpos", "3"}, {"ypos", "0"}});
    // $iznos is the page's sum of `iznos`, $$iznos the running sum up to the page.
    addItem(id, 'f', Columns{{"opis", "'Strana ukupno:'"}, {"prikaziopis", "'lijevo'"}, {"kljuc", "'$iznos'"},
                             {"akfmt", "'%.2f'"}, {"xpos", "1"}, {"ypos", "0"}});
    addItem(id, 'f', Columns{{"opis", "'Ukupno:'"}, {"prikaziopis", "'lijevo'"}, {"kljuc", "'$$iznos'"},
                             {"akfmt", "'%.2f'"}, {"xpos", "4"}, {"ypos", "0"}});
  }

  // The fixture's rows in the listing's SQL order.
  static std::vector<int> listingOrder(int n) {
    std::vector<int> ids(n);
    std::iota(ids.begin(), ids.end(), 1);
    // The SQL orders by grupa descending then id; with grupa equal to id % 3, n = 6 gives {2, 5,
    // 1, 4, 3, 6}, and the stable sort keeps ids ascending within a group.
    std::stable_sort(ids.begin(), ids.end(), [](int a, int b) { return a % 3 > b % 3; });
    return ids;
  }

  std::vector<std::string> pageCalls(int page) {
    RecordingSurface surface;
    // Each call draws onto a fresh surface, so the returned calls belong to that page alone.
    rep.CrtajStranu(surface, page);
    return surface.calls;
  }
};

const char* const kListingSql = "select id, naziv, iznos from stavke order by grupa desc, id";

TEST_F(ReportEngine, ListingReadBackFromPdf) {
  fillRows(95);
  defineListing(900, kListingSql);
  ASSERT_TRUE(rep.Reload("900"));
  rep.SetujKljuc("p7", "Stavke ČĆŽŠĐ");
  const auto file = outputFile("listing.pdf");
  ASSERT_TRUE(rep.writePdf(file, false, 0)) << ::testing::PrintToString(prompt.messages);
  const std::string text = pdfText(file);
  const std::vector<std::string> pages = pagesOf(text);
  // 95 rows at 40 a page make three pages.
  ASSERT_EQ(pages.size(), 3u) << text;

  const std::vector<int> order = listingOrder(95);
  std::size_t previous = 0;
  // Each name must occur once and later in the text than the previous one, which checks the SQL
  // order across pages.
  for (int id : order) {
    ASSERT_EQ(occurrences(text, naziv(id)), 1u) << naziv(id);
    const std::size_t at = text.find(naziv(id));
    EXPECT_GT(at, previous) << naziv(id) << " out of the SQL order";
    previous = at;
  }
  double running = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    double pageSum = 0;
    // Page p holds rows p*40 up to min(95, (p+1)*40) of the order; e.g. page 3 holds rows 80 to
    // 94.
    for (std::size_t i = p * 40; i < std::min<std::size_t>(order.size(), (p + 1) * 40); ++i) {
      pageSum += iznos(order[i]);
      EXPECT_NE(pages[p].find(naziv(order[i])), std::string::npos) << "row on page " << p + 1;
    }
    running += pageSum;
    EXPECT_NE(lineWith(pages[p], "Strana ukupno:").find(amount(pageSum)), std::string::npos) << pages[p];
    EXPECT_NE(lineWith(pages[p], "Ukupno:").find(amount(running)), std::string::npos) << pages[p];
    EXPECT_NE(pages[p].find("str." + std::to_string(p + 1) + "/3"), std::string::npos);
    EXPECT_NE(pages[p].find("Stavke ČĆŽŠĐ"), std::string::npos);
  }
  double grand = 0;
  for (int id = 1; id <= 95; ++id) grand += iznos(id);
  // Summing the page totals must give the same grand total as summing every row.
  EXPECT_EQ(amount(running), amount(grand));
  // Row numbers run on across pages; the page's own number starts again.
  const std::string firstOfPage2 = lineWith(pages[1], naziv(order[40]));
  // The 41st row overall shows 41 as its report number and 1 as its number on page 2.
  EXPECT_NE(firstOfPage2.find("41."), std::string::npos) << firstOfPage2;
  EXPECT_NE(firstOfPage2.find(" 1."), std::string::npos) << firstOfPage2;
}

// Page 2 drawn after page 3 and page 2 drawn first after a new Reload must give the same calls as
// page 2 drawn in order.
TEST_F(ReportEngine, PagesDrawnOutOfOrderShowTheSameFigures) {
  fillRows(95);
  defineListing(900, kListingSql);
  ASSERT_TRUE(rep.Reload("900"));
  ASSERT_EQ(rep.nadjiBrojStrana(), 3);
  pageCalls(1);
  const std::vector<std::string> inOrder = pageCalls(2);
  pageCalls(3);
  const std::vector<std::string> afterThree = pageCalls(2);

  ASSERT_TRUE(rep.Reload("900"));
  ASSERT_EQ(rep.nadjiBrojStrana(), 3);
  const std::vector<std::string> first = pageCalls(2);
  EXPECT_EQ(afterThree, inOrder);
  EXPECT_EQ(first, inOrder);
}

TEST_F(ReportEngine, DetailQueryRunsOncePerReport) {
  fillRows(95);
  defineListing(900, kListingSql);
  ASSERT_TRUE(rep.Reload("900"));
  ASSERT_EQ(rep.nadjiBrojStrana(), 3);
  // Rows added after the count do not move rows between pages: every page is cut from the one result.
  connection.execute("insert into stavke values (0, 'stavka-000', 2, 1)");
  RecordingSurface surface;
  for (int p = 1; p <= 3; ++p) rep.CrtajStranu(surface, p);
  const std::vector<std::string> texts = surface.texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "stavka-000"), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), naziv(95)), 1);
}

TEST_F(ReportEngine, EmptyResultWritesNothing) {
  fillRows(5);
  defineListing(900, "select id, naziv, iznos from stavke where id < 0");
  ASSERT_TRUE(rep.Reload("900"));
  EXPECT_EQ(rep.nadjiBrojStrana(), 0);
  const auto file = outputFile("empty.pdf");
  EXPECT_FALSE(rep.writePdf(file, false, 0));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(prompt.messages.back(), "Nema podataka za izvještaj!");
}

TEST_F(ReportEngine, FailedQueryIsReportedAndPrintsNothing) {
  fillRows(5);
  defineListing(900, "select id, nema_kolone from stavke");
  ASSERT_TRUE(rep.Reload("900"));
  EXPECT_EQ(rep.nadjiBrojStrana(), 0);
  ASSERT_FALSE(prompt.messages.empty());
  // rfind with position 0 only matches at the start, so this checks the message begins with the
  // error and the query.
  EXPECT_EQ(prompt.messages.front().rfind("nadjiBrojStrana(): GREŠKA! UPIT:\r\nselect id, nema_kolone", 0), 0u);
  EXPECT_FALSE(rep.writePdf(outputFile("failed.pdf"), false, 0));
}

TEST_F(ReportEngine, ZeroRowsPerPageIsOneRow) {
  fillRows(3);
  // det_rps 0 is taken as one row a page, so 3 rows give 3 pages.
  defineListing(900, kListingSql, 0);
  ASSERT_TRUE(rep.Reload("900"));
  EXPECT_EQ(rep.nadjiBrojStrana(), 3);
}

TEST_F(ReportEngine, MissingDefinitionGetsAnEmptyRow) {
  ASSERT_TRUE(rep.Reload("777"));
  // Reloading an unknown id inserts a definition row for it, which then carries the default 40
  // rows a page.
  EXPECT_EQ(connection.scalar("select count(*) from izvjestaj where id=777").asInt(), 1);
  EXPECT_EQ(rep.definition().det_rps, 40);
  // No detail SQL: one page with header and footer only.
  EXPECT_EQ(rep.nadjiBrojStrana(), 1);
}

TEST_F(ReportEngine, SecondRunIsRefused) {
  fillRows(5);
  defineListing(900, kListingSql);
  ASSERT_TRUE(rep.Reload("900"));
  // While a run is open the report refuses both writePdf and Reload with the busy message; endRun
  // lifts the refusal.
  ASSERT_TRUE(rep.beginRun());
  EXPECT_FALSE(rep.writePdf(outputFile("busy.pdf"), false, 0));
  EXPECT_FALSE(rep.Reload("900"));
  EXPECT_EQ(prompt.messages.back(), "Izvještaj se već izrađuje. Sačekajte da se završi!");
  rep.endRun();
  EXPECT_TRUE(rep.writePdf(outputFile("busy.pdf"), false, 0));
}

TEST_F(ReportEngine, PagesArePrintedOnThePdfForm) {
  fillRows(95);
  defineListing(905, kListingSql);
  const auto form = outputFile("obrazac.pdf");
  // The form is a one-page PDF whose text is "Obrazac prva", so finding it on each page shows each
  // page was printed on a copy.
  pdftest::writeFile(form, pdftest::handMadeForm({"Obrazac prva"}));
  connection.execute("update izvjestaj set putdoslike='" + form.string() + "' where id=905");
  ASSERT_TRUE(rep.Reload("905"));
  const auto file = outputFile("on-form.pdf");
  ASSERT_TRUE(rep.writePdf(file, false, 0)) << ::testing::PrintToString(prompt.messages);
  const std::vector<std::string> pages = pagesOf(pdfText(file));
  ASSERT_EQ(pages.size(), 3u);
  const std::vector<int> order = listingOrder(95);
  for (std::size_t p = 0; p < 3; ++p) {
    EXPECT_NE(pages[p].find("Obrazac prva"), std::string::npos) << "every page is a copy of the form";
    // Each page starts with the row at index p * 40 of the listing order.
    EXPECT_NE(pages[p].find(naziv(order[p * 40])), std::string::npos);
  }
}

// The logo named by the parameter "putDoLoga" and a background picture are drawn on a canvas page; a
// background that is a PDF is the form the pages are printed on, not a picture.
TEST_F(ReportEngine, LogoAndBackgroundPicturesOnACanvasPage) {
  fillRows(5);
  defineListing(907, kListingSql);
  connection.execute("update izvjestaj set logotip='da', putdoslike='/slike/pozadina.bmp' where id=907");
  ReportContext context = rep.context();
  // Only the key "putDoLoga" returns a path; every other parameter is empty.
  context.param = [](const std::string& key) { return key == "putDoLoga" ? std::string("/slike/logo.png") : std::string(); };
  rep.setContext(context);
  ASSERT_TRUE(rep.Reload("907"));
  ASSERT_EQ(rep.nadjiBrojStrana(), 1);
  RecordingSurface page;
  rep.CrtajStranu(page, 1);
  EXPECT_NE(std::find(page.calls.begin(), page.calls.end(), "picture /slike/logo.png 1"), page.calls.end());
  EXPECT_NE(std::find(page.calls.begin(), page.calls.end(), "picture /slike/pozadina.bmp 1.5"), page.calls.end());

  // A background ending in ".PDF", in upper case, is still taken as a form, and logotip 'ne' drops
  // the logo, so no picture is drawn.
  connection.execute("update izvjestaj set logotip='ne', putdoslike='/slike/obrazac.PDF' where id=907");
  ASSERT_TRUE(rep.Reload("907"));
  ASSERT_EQ(rep.nadjiBrojStrana(), 1);
  RecordingSurface plain;
  rep.CrtajStranu(plain, 1);
  EXPECT_TRUE(std::none_of(plain.calls.begin(), plain.calls.end(),
                           [](const std::string& call) { return call.starts_with("picture"); }));
}

TEST_F(ReportEngine, LandscapeDefinitionTurnsEveryPage) {
  fillRows(95);
  defineListing(906, kListingSql);
  connection.execute("update izvjestaj set polozi_stranu='da' where id=906");
  ASSERT_TRUE(rep.Reload("906"));
  const auto file = outputFile("landscape.pdf");
  ASSERT_TRUE(rep.writePdf(file, false, 0));
  pdfText(file);
  // pdfinfo lists a "rot:" entry for each of pages 1 to 3.
  const std::string info = pdftest::run("pdfinfo -f 1 -l 3 " + pdftest::quoted(file)).output;
  std::size_t turned = 0;
  for (std::size_t at = info.find("rot:"); at != std::string::npos; at = info.find("rot:", at + 1))
    if (info.compare(info.find_first_not_of(' ', at + 4), 2, "90") == 0) ++turned;
  EXPECT_EQ(turned, 3u) << info;
}

// One key item case: the item's columns and the texts expected on the surface, in drawing order.
struct KeyItemCase {
  const char* name;
  Columns item;
  std::vector<std::string> expected;  // the texts drawn
};

class KeyItems : public ReportEngine, public ::testing::WithParamInterface<KeyItemCase> {};

// Each case defines a one-row query with a single header item at (1, 1) and draws page 1.
TEST_P(KeyItems, PrintedValue) {
  defineReport(901, Columns{{"upitd", "'select 1 as x'"}});
  Columns item = GetParam().item;
  item.push_back({"xpos", "1"});
  item.push_back({"ypos", "1"});
  addItem(901, 'h', item);
  ASSERT_TRUE(rep.Reload("901"));
  // "d1" holds a dotted year-month-day that prints as day.month.year, while "dNaziv" only begins
  // like a date and prints unchanged.
  rep.SetujKljuc("d1", "2021.03.17");
  rep.SetujKljuc("dNaziv", "Dom 2021.03");
  rep.SetujKljuc("$neg", "-5");
  rep.SetujKljuc("$pos", "5");
  rep.SetujKljuc("ime", "Firma");
  ASSERT_EQ(rep.nadjiBrojStrana(), 1);
  RecordingSurface surface;
  rep.CrtajStranu(surface, 1);
  EXPECT_EQ(surface.texts(), GetParam().expected);
}

// Per the expected texts: "--" prints a negative key value without its sign and draws nothing,
// label included, for a positive one; "-" on a positive value with the label above prints only the
// label; a spacing value draws each letter on its own; an attribute starting with "#TR#" draws
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyItems,
    ::testing::Values(
        KeyItemCase{"date_key", {{"kljuc", "'d1'"}}, {"17.03.2021"}},
        KeyItemCase{"d_key_that_is_no_date", {{"kljuc", "'dNaziv'"}}, {"Dom 2021.03"}},
        KeyItemCase{"negative_only_on_negative",
                    {{"opis", "'Saldo'"}, {"prikaziopis", "'lijevo'"}, {"kljuc", "'--$neg'"}, {"akfmt", "'%.2f'"}},
                    {"Saldo", "5,00"}},
        KeyItemCase{"negative_only_on_positive_blanks_label",
                    {{"opis", "'Saldo'"}, {"prikaziopis", "'lijevo'"}, {"kljuc", "'--$pos'"}, {"akfmt", "'%.2f'"}},
                    {}},
        KeyItemCase{"positive_only_keeps_label",
                    {{"opis", "'Saldo'"}, {"prikaziopis", "'gore'"}, {"kljuc", "'-$pos'"}, {"akfmt", "'%.2f'"}},
                    {"Saldo"}},
        KeyItemCase{"page_number", {{"kljuc", "'#tekBrStr'"}}, {" 1."}},
        KeyItemCase{"key_through_format", {{"kljuc", "'ime'"}, {"akfmt", "'[%-7s]'"}}, {"[Firma  ]"}},
        KeyItemCase{"label_format", {{"opis", "'Firma'"}, {"opfmt", "'<%s>'"}, {"prikaziopis", "'lijevo'"},
                                     {"kljuc", "'ime'"}}, {"<Firma>", "Firma"}},
        KeyItemCase{"column_of_the_result", {{"atribut", "'x'"}}, {"    1"}},
        KeyItemCase{"spaced_letters", {{"kljuc", "'ime'"}, {"spejsing", "0.2"}}, {"F", "i", "r", "m", "a"}},
        KeyItemCase{"cost_recap_item_skipped", {{"atribut", "'#TR#x'"}, {"kljuc", "'ime'"}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportEngine, SubstitutionOfKeysRolesAndPrefixes) {
  ReportContext context = rep.context();
  context.prefixes.konto = "finansije_3_2024.";
  rep.setContext(context);
  // 902 has no definition, so Reload creates an empty one; only the key substitution is used here.
  ASSERT_TRUE(rep.Reload("902"));
  rep.SetujKljuc("p1", "O'Brien \"d\\o\"");
  rep.SetujKljuc("p2", "#db_fin#");
  rep.SetujKljuc("p3", "#p4#");
  rep.SetujKljuc("p4", "kasni");
  rep.SetujKljucSql("p5", "and naziv=\"x\"");
  const std::string name = db.name();
  struct Case {
    std::string sql, expected;
  };
  // Quotes and backslashes in a key's value are escaped, a key set with SetujKljucSql is inserted
  // as given, a value naming another key is substituted again, unknown and differently cased keys
  // stay as written, and konto references get the context's konto prefix.
  const std::vector<Case> cases = {
      {"naziv=\"#p1#\"", "naziv=\"O\\'Brien \\\"d\\\\o\\\"\""},
      {"from #p2#.nalog", "from " + name + ".nalog"},
      {"#p3#", "kasni"},
      {"where 1 #p5#", "where 1 and naziv=\"x\""},
      {"id=#p9#", "id=#p9#"},
      {"from #db_fin#.konto k", "from finansije_3_2024.konto k"},
      {"join konto on", "join finansije_3_2024.konto on"},
      {"#P1#", "#P1#"},
  };
  for (const Case& c : cases) EXPECT_EQ(rep.UbaciParametre(c.sql), c.expected) << c.sql;
  // The value of a key is printed as it was given.
  EXPECT_EQ(rep.kljuc("p1"), "O'Brien \"d\\o\"");
}

// With one page group per value of grupa, rows are cut into chunks of det_rps 20 and each chunk
// gets its own pages.
TEST_F(ReportEngine, GroupForOnePageGivesEachGroupItsPages) {
  fillRows(95);
  defineListing(903, "select id, naziv, iznos, grupa from stavke order by grupa, id", 20);
  ASSERT_TRUE(rep.Reload("903"));
  rep.SetujKljuc("GroupForOnePage", "grupa");
  // Groups of 31, 32 and 32 rows in chunks of at most 20.
  ASSERT_EQ(rep.nadjiBrojStrana(), 6);
  RecordingSurface first, continuation;
  // Page 2 holds rows 21 to 31 of the first group; with grupa equal to id % 3 that group is ids 3,
  // 6, … 93, so 93 is there and id 1 is not.
  rep.CrtajStranu(first, 1);
  rep.CrtajStranu(continuation, 2);
  const auto texts = continuation.texts();
  // The second chunk of a group goes on numbering the rows of the page.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "21."), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), naziv(93)), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), naziv(1)), texts.end());
}

// A header item "ds.1.naziv" prints every row of the sub-detail query of the page's group, two to a line.
TEST_F(ReportEngine, SubDetailItemsPrintTheGroupsRowsInAGrid) {
  // 12 rows in three groups of four fit one page per group, giving three pages.
  fillRows(12);
  defineListing(905, "select id, naziv, iznos, grupa from stavke order by grupa, id", 20);
  addItem(905, 'h', Columns{{"atribut", "'ds.1.naziv'"}, {"xpos", "2"}, {"ypos", "0.3"}});
  addItem(905, 'h', Columns{{"atribut", "'ds.2.naziv'"}, {"xpos", "5"}, {"ypos", "0"}});
  ASSERT_TRUE(rep.Reload("905"));
  rep.SetujKljuc("GroupForOnePage", "grupa");
  // The sub-detail query is run per group with #grupa# substituted; the expectations below show
  // two rows to a line, shifted 1.5 to the right.
  ASSERT_TRUE(rep.dodajSpecUpit("select naziv from stavke where grupa='#grupa#' and id<=9 order by id", 2, 1.5));
  ASSERT_EQ(rep.nadjiBrojStrana(), 3);
  RecordingSurface page;
  rep.CrtajStranu(page, 2);  // group 1: ids 1, 4, 7 (and 10, above the sub-detail's limit)
  const auto at = [&](int id) {
    for (const std::string& call : page.calls)
      if (call.ends_with("|" + naziv(id)) && !call.starts_with("text 1.200")) {
        std::istringstream words(call);
        std::string text, x, y;
        words >> text >> x >> y;
        return x + " " + y;
      }
    return std::string("missing");
  };
  // x and y of each printed row: the i-th row shifted (i mod 2) * 1.5 to the right, a line lower every two.
  EXPECT_EQ(at(1), "2.000 0.800");
  EXPECT_EQ(at(4), "3.500 0.800");
  EXPECT_EQ(at(7), "2.000 1.000");
  EXPECT_EQ(at(10), "missing") << "only the sub-detail's rows";
  EXPECT_TRUE(prompt.messages.empty());

  // A second registered query that fails says so once per query text; no third query is taken.
  ASSERT_TRUE(rep.dodajSpecUpit("select naziv from nema_tabele where grupa='#grupa#'", 1, 0));
  // Only two sub-detail queries are taken; the third registration is refused.
  EXPECT_FALSE(rep.dodajSpecUpit("select 1", 1, 0));
  RecordingSurface failing;
  rep.CrtajStranu(failing, 2);
  ASSERT_EQ(prompt.messages.size(), 1u);
  // The message shows the query after substitution, here with grupa 1 for page 2.
  EXPECT_EQ(prompt.messages[0].rfind("GREŠKA! Spec.det.upit=select naziv from nema_tabele where grupa='1'", 0), 0u)
      << prompt.messages[0];
}

// Detail SQL with #p5# lets each master narrow the rows through its p5 key.
class MasterRuns : public ReportEngine {
 protected:
  void SetUp() override {
    fillRows(95);
    defineListing(904, "select id, naziv, iznos from stavke where 1=1 #p5# order by id");
    ASSERT_TRUE(rep.Reload("904"));
  }
  void masters(bool ownPages, const std::string& sql) {
    // startMaster must come before otvoriMaster; the master keys are defined after the query is
    // open, each substituting #masterid#.
    rep.startMaster(ownPages);
    ASSERT_TRUE(rep.otvoriMaster(rep.UbaciParametre(sql)));
    rep.defMasterKey("p7", "GRUPA #masterid#");
    rep.defMasterKey("p5", "and grupa=\"#masterid#\"");
  }
};

TEST_F(MasterRuns, OwnPagesPerMasterSkipEmptyMasters) {
  // Master 9 has no rows and is skipped, so masters 0, 1 and 2 give exactly three pages.
  masters(true, "select 9 as masterid union all select 0 union all select 1 union all select 2");
  const auto file = outputFile("own.pdf");
  ASSERT_TRUE(rep.writePdf(file, false, 0)) << ::testing::PrintToString(prompt.messages);
  rep.endMaster();
  const std::vector<std::string> pages = pagesOf(pdfText(file));
  ASSERT_EQ(pages.size(), 3u);
  for (int g = 0; g < 3; ++g) {
    const std::string& page = pages[g];
    EXPECT_NE(page.find("GRUPA " + std::to_string(g)), std::string::npos);
    EXPECT_NE(page.find("str." + std::to_string(g + 1)), std::string::npos);
    // With a page per master the page number is printed without a total after a slash.
    EXPECT_EQ(page.find("str." + std::to_string(g + 1) + "/"), std::string::npos);
    double sum = 0;
    for (int id = 1; id <= 95; ++id) {
      const bool mine = id % 3 == g;
      EXPECT_EQ(page.find(naziv(id)) != std::string::npos, mine) << naziv(id) << " on page " << g + 1;
      if (mine) sum += iznos(id);
    }
    // Each master starts its totals afresh.
    EXPECT_NE(lineWith(page, "Ukupno:").find(amount(sum)), std::string::npos) << page;
  }
}

TEST_F(MasterRuns, FlowingMastersFollowOneAnother) {
  // Without own pages each master's rows follow the previous master on the same page.
  masters(false, "select 0 as masterid union all select 1 union all select 2");
  const auto file = outputFile("flowing.pdf");
  ASSERT_TRUE(rep.writePdf(file, false, 0)) << ::testing::PrintToString(prompt.messages);
  rep.endMaster();
  const std::string text = pdfText(file);
  const std::vector<std::string> pages = pagesOf(text);
  // 31 rows fill page 1 down to 7.7 in; the second master starts below them and runs on.
  ASSERT_GE(pages.size(), 2u);
  EXPECT_NE(pages[0].find("GRUPA 0"), std::string::npos);
  EXPECT_NE(pages[0].find("GRUPA 1"), std::string::npos);
  std::size_t previous = 0;
  for (int g = 0; g < 3; ++g) {
    for (int id = 1; id <= 95; ++id) {
      if (id % 3 != g) continue;
      ASSERT_EQ(occurrences(text, naziv(id)), 1u) << naziv(id);
      EXPECT_GT(text.find(naziv(id)), previous) << naziv(id);
      previous = text.find(naziv(id));
    }
  }
}

TEST_F(MasterRuns, NoMasterWithRowsWritesNothing) {
  // Master 7 has no rows, so the run writes nothing and gives the no-data message.
  masters(false, "select 7 as masterid");
  const auto file = outputFile("none.pdf");
  EXPECT_FALSE(rep.writePdf(file, false, 0));
  rep.endMaster();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(prompt.messages.back(), "Nema podataka za izvještaj!");
}

TEST_F(MasterRuns, MasterValuesAreEscapedInSql) {
  rep.startMaster(true);
  ASSERT_TRUE(rep.otvoriMaster("select 'a\"b' as masterid"));
  // The master value holds a double quote inside the double-quoted literal of p5.
  rep.defMasterKey("p5", "and naziv=\"#masterid#\"");
  rep.defMasterKey("p7", "GRUPA #masterid#");
  const auto file = outputFile("quoted.pdf");
  EXPECT_FALSE(rep.writePdf(file, false, 0));
  rep.endMaster();
  // The quote in the value ends no literal: the query ran and found no row.
  for (const std::string& message : prompt.messages) EXPECT_EQ(message.find("GREŠKA"), std::string::npos) << message;
}

}  // namespace
}  // namespace tarvo::test
