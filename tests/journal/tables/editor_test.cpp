/*
 * Tests the code-table editors (voucher types, accounts, partners, parameters) against one shared
 * company-year fixture, driving them only through their public operations. Each test opens an
 * editor with otvori, then runs steps such as dodaj, ispravka, kopiraj, potvrdi, otkazi, brisi and
 * vratiSe. It checks the results with direct SQL on the two fixture connections and with the
 * messages and questions logged by the scripted prompt. The prompt's answers are consumed in order
 * by yes/no questions. Because the fixture is shared, several tests delete or reset the rows they
 * create.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "company_year_fixture.h"
#include "data/db/dataset.h"
#include "journal/fill_replace.h"
#include "journal/tables/code_tables.h"
#include "journal/tables/field_text.h"
#include "journal/tables/table_file.h"

using namespace tarvo;
using namespace tarvo::tables;

namespace {

// Fixture that hands every test the same company-year object and a cleared prompt log.
class CodeTables : public ::testing::Test {
protected:
    // Refuses to run any test if the shared company failed to open, showing the last prompt
    // message as the reason. It then empties the messages, questions and answers so one test's
    // leftovers cannot satisfy another's checks.
    void SetUp() override {
        ASSERT_TRUE(company.opened) << (company.prompt.messages.empty() ? "" : company.prompt.messages.back());
        company.prompt.messages.clear();
        company.prompt.questions.clear();
        company.prompt.answers.clear();
    }
    // Returns an empty string when nothing was logged, so the find-based checks fail cleanly
    // instead of calling back() on an empty vector.
    std::string lastMessage() const { return prompt().messages.empty() ? "" : prompt().messages.back(); }
    // Callable from const members because company is a reference member, and constness of the
    // fixture does not reach the referenced object.
    ScriptedPrompt& prompt() const { return company.prompt; }
    // Voucher types and accounts are read and checked through this connection; partner and
    // parametar rows go through pr().
    db::Connection& fin() { return company.data.MyConnection2(); }
    db::Connection& pr() { return company.data.MyConnection1(); }
    // MySQL's checksum table returns the table name in column 0 and the checksum in column 1.
    // Comparing two checksums shows whether any row changed.
    std::string checksum(db::Connection& connection, const std::string& table) {
        return connection.query("checksum table " + table).at(0, 1).asString();
    }
    long long count(db::Connection& connection, const std::string& sql) { return connection.scalar(sql).asInt(); }

    // A new partner typed into the editor; true when it was saved.
    bool addPartner(PartnerEditor& editor, const std::string& naziv, const std::string& id2,
                    const std::string& identbroj = "") {
        EXPECT_TRUE(editor.dodaj());
        EXPECT_TRUE(editor.setInput("naziv", naziv));
        EXPECT_TRUE(editor.setInput("id2", id2));
        EXPECT_TRUE(editor.setInput("identbroj", identbroj));
        // Only the saved flag comes back. A refused partner stays in insert mode, so the caller
        // may correct an input and call potvrdi again, or must call otkazi.
        return editor.potvrdi().saved;
    }

    // One object for all tests, so table contents and data-set ordering carry over from test to
    // test.
    test::CompanyYear& company = test::companyYear();
};

TEST_F(CodeTables, ButtonStatesFollowTheOperations) {
    auto editor = vrstaNalEditor(company.data, prompt());
    ASSERT_TRUE(editor->otvori());
    ASSERT_FALSE(editor->dataset().isEmpty()) << "default voucher types";
    // The seven flags of the two states are exact complements: every button enabled while browsing
    // is disabled while editing.
    const ButtonStates browsing{false, true, true, false, true, true, false};
    const ButtonStates editing{true, false, false, true, false, false, true};

    // Without setCalledForValue, activation starts no insert.
    EXPECT_FALSE(editor->aktiviraj()) << "not called for a value";
    EXPECT_EQ(editor->buttons(), browsing);
    ASSERT_TRUE(editor->dodaj());
    EXPECT_EQ(editor->buttons(), editing);
    // A second dodaj is refused while an insert is open; otkazi is needed first.
    EXPECT_FALSE(editor->dodaj()) << "no second insert while one is open";
    editor->otkazi();
    EXPECT_EQ(editor->buttons(), browsing);
    ASSERT_TRUE(editor->ispravka());
    EXPECT_EQ(editor->buttons(), editing);
    editor->otkazi();
    ASSERT_TRUE(editor->kopiraj());
    EXPECT_EQ(editor->inputText("id"), "") << "a copy leaves the key empty";
    // The copy takes opis from the row that was current before kopiraj.
    EXPECT_EQ(editor->inputText("opis"), editor->dataset().valueAt(editor->dataset().position(), "opis").asString());
    EXPECT_EQ(editor->buttons(), editing);
    ASSERT_TRUE(editor->setInput("opis", "Kopija"));
    ASSERT_TRUE(editor->potvrdi().saved);
    EXPECT_EQ(editor->buttons(), browsing);
    // After saving, the new row becomes current, which brisi below relies on.
    EXPECT_EQ(editor->inputText("opis"), "Kopija") << "the saved copy is current";

    // Each brisi asks the same question once. The first call gets No and deletes nothing; the
    // second gets Yes and removes the copy, which also cleans up after this test.
    prompt().answers = {false, true};
    EXPECT_FALSE(editor->brisi()) << "answered No";
    EXPECT_TRUE(editor->brisi());
    EXPECT_EQ(prompt().questions, (std::vector<std::string>(2, "Zaista želite obrisati odabranu stavku?")));
    EXPECT_EQ(count(fin(), "select count(*) from vrstanal where opis='Kopija'"), 0);
}

TEST_F(CodeTables, CalledForAValueStartsOneRecordAndReturnsItsKey) {
    auto editor = vrstaNalEditor(company.data, prompt());
    // Must be set before otvori. Only the first aktiviraj then starts an insert.
    editor->setCalledForValue(true);
    ASSERT_TRUE(editor->otvori());
    EXPECT_TRUE(editor->aktiviraj());
    EXPECT_TRUE(editor->inserting());
    editor->otkazi();
    EXPECT_FALSE(editor->aktiviraj()) << "a later activation starts nothing";
    EXPECT_FALSE(editor->inserting());

    ASSERT_TRUE(editor->dodaj());
    ASSERT_TRUE(editor->setInput("opis", "Nova vrsta"));
    ASSERT_TRUE(editor->potvrdi().saved);
    // The key comes back as text and is pasted unquoted into SQL below, because vrstanal ids are
    // numeric.
    const std::optional<std::string> key = editor->vratiSe();
    ASSERT_TRUE(key);
    EXPECT_EQ(fin().scalar("select opis from vrstanal where id=" + *key).asString(), "Nova vrsta");
    EXPECT_EQ(editor->returnedKey(), key);
    // Removes the row this test added from the shared table.
    fin().execute("delete from vrstanal where id=" + *key);
}

TEST_F(CodeTables, TextKeysChangeOnlyTheirOwnRow) {
    // Afterwards konto holds exactly these four codes, each named "Konto <code>". "200" and "0200"
    // differ only as text, so a numeric key comparison would treat them as the same row.
    company.setAccounts({"200", "0200", "A1", "B2"});
    auto editor = kontoEditor(company.data, prompt());
    ASSERT_TRUE(editor->otvori());
    db::Dataset& konto = editor->dataset();

    ASSERT_TRUE(konto.locate("id", "A1"));
    ASSERT_TRUE(editor->ispravka());
    ASSERT_TRUE(editor->setInput("naziv", "Promijenjen"));
    ASSERT_TRUE(editor->potvrdi().saved);
    EXPECT_EQ(count(fin(), "select count(*) from konto where naziv='Promijenjen'"), 1);
    EXPECT_EQ(fin().scalar("select naziv from konto where id='B2'").asString(), "Konto B2");

    // Deleting "0200" must leave "200" alone: four rows drop to three and "200" remains.
    ASSERT_TRUE(konto.locate("id", "0200"));
    prompt().answers = {true};
    ASSERT_TRUE(editor->brisi());
    EXPECT_EQ(count(fin(), "select count(*) from konto"), 3);
    EXPECT_EQ(count(fin(), "select count(*) from konto where id='200'"), 1);

    ASSERT_TRUE(editor->dodaj());
    ASSERT_TRUE(editor->setInput("id", "C3"));
    ASSERT_TRUE(editor->setInput("naziv", "Treći"));
    ASSERT_TRUE(editor->potvrdi().saved);
    EXPECT_EQ(editor->inputText("naziv"), "Treći");
    // A text key is returned as typed, with no quoting or conversion.
    EXPECT_EQ(editor->vratiSe(), "C3");

    ASSERT_TRUE(editor->dodaj());
    ASSERT_TRUE(editor->setInput("id", "C3"));
    // The duplicate is caught by the database, not by the editor. The record keeps its inputs and
    // the server's message is logged.
    EXPECT_FALSE(editor->potvrdi().saved) << "the server refuses a duplicate code";
    EXPECT_TRUE(editor->inserting()) << "the record stays in editing";
    EXPECT_NE(lastMessage().find("Duplicate"), std::string::npos) << lastMessage();
    editor->otkazi();

    ASSERT_TRUE(editor->dodaj());
    // Ten characters against a nine-character id column. The editor checks the length itself
    // rather than letting the value be truncated.
    ASSERT_TRUE(editor->setInput("id", "1234567890"));
    ASSERT_TRUE(editor->setInput("naziv", "Predug"));
    EXPECT_FALSE(editor->potvrdi().saved) << "a key longer than the column is refused, never cut";
    EXPECT_NE(lastMessage().find("Polje \"id\" prima najviše 9 znakova"), std::string::npos) << lastMessage();
    EXPECT_EQ(count(fin(), "select count(*) from konto where naziv='Predug'"), 0);
    editor->otkazi();

    auto parameters = parameterEditor(company.data, prompt(), company.catalogue.names);
    ASSERT_TRUE(parameters->otvori());
    // Counting beforehand lets the check below tolerate parameters that already have the value x.
    const long long before = count(pr(), "select count(*) from parametar where value='x'");
    ASSERT_TRUE(parameters->dodaj());
    ASSERT_TRUE(parameters->setInput("id", "tabeleTest"));
    ASSERT_TRUE(parameters->setInput("value", "1"));
    ASSERT_TRUE(parameters->potvrdi().saved);
    // The saved parameter is current, so ispravka edits that same row.
    ASSERT_TRUE(parameters->ispravka());
    ASSERT_TRUE(parameters->setInput("value", "x"));
    ASSERT_TRUE(parameters->potvrdi().saved);
    EXPECT_EQ(count(pr(), "select count(*) from parametar where value='x'"), before + 1);
    prompt().answers = {true};
    ASSERT_TRUE(parameters->brisi());
    EXPECT_EQ(count(pr(), "select count(*) from parametar where id='tabeleTest'"), 0);
    EXPECT_GT(count(pr(), "select count(*) from parametar"), 0) << "the other parameters are still there";
}

TEST_F(CodeTables, PartnerRules) {
    // Empties partner and rereads the data set, so the editor starts from zero rows and no earlier
    // codes interfere.
    pr().execute("delete from partner");
    company.data.MyTable_partner().refresh();
    auto editor = partnerEditor(company.data, prompt());
    ASSERT_TRUE(editor->otvori());

    ASSERT_TRUE(editor->dodaj());
    // A fresh partner is prefilled with these four default values.
    for (auto [field, value] : {std::pair{"oblast", "FBiH"}, {"dob_kuf", "u PDV"}, {"rokpldana", "7"}, {"drzava", "BiH"}})
        EXPECT_EQ(editor->inputText(field), value) << field;
    editor->otkazi();

    ASSERT_TRUE(addPartner(*editor, "Prvi", "AB01"));
    EXPECT_EQ(pr().scalar("select concat(oblast,'/',dob_kuf,'/',rokpldana,'/',drzava) from partner").asString(),
              "FBiH/u PDV/7/BiH");
    // The exact refusal text, lines separated by "\n\r", is compared in full.
    const std::string refusal = "Ažuriranje nemoguće:\n\rVeć postoji partner sa istom ID2 šifrom!\n\rTabela:partner";
    EXPECT_FALSE(addPartner(*editor, "Drugi", "AB01"));
    EXPECT_EQ(lastMessage(), refusal);
    EXPECT_TRUE(editor->inserting()) << "a refused partner stays in editing";
    ASSERT_TRUE(editor->setInput("id2", "AB02"));
    ASSERT_TRUE(editor->potvrdi().saved);
    // Seven characters against a six-character id2 column. Cutting it would silently produce a
    // duplicate of AB01.
    EXPECT_FALSE(addPartner(*editor, "Treći", "AB01XYZ")) << "an id2 that would be cut to AB01 is refused";
    EXPECT_NE(lastMessage().find("Polje \"id2\" prima najviše 6 znakova"), std::string::npos) << lastMessage();
    editor->otkazi();

    ASSERT_TRUE(editor->dataset().locate("id2", "AB01"));
    ASSERT_TRUE(editor->ispravka());
    ASSERT_TRUE(editor->setInput("mjesto", "Tuzla"));
    // The duplicate check leaves out the edited row itself, so saving AB01 with an unchanged id2
    // succeeds.
    EXPECT_TRUE(editor->potvrdi().saved) << "its own code does not count as a duplicate";
    ASSERT_TRUE(editor->ispravka());
    ASSERT_TRUE(editor->setInput("id2", "AB02"));
    // On refusal, ConfirmResult also names the input that should take focus.
    const ConfirmResult duplicate = editor->potvrdi();
    EXPECT_FALSE(duplicate.saved);
    EXPECT_EQ(duplicate.focusField, "id2");
    EXPECT_EQ(lastMessage(), refusal);
    editor->otkazi();

    // An empty id2 is stored as NULL, with two such rows counted below, and NULLs are never
    // compared as duplicates.
    EXPECT_TRUE(addPartner(*editor, "Bez šifre 1", ""));
    EXPECT_TRUE(addPartner(*editor, "Bez šifre 2", "")) << "partners without a code are not duplicates";
    // Double quote, single quote and backslash pass through unharmed. The SQL check below escapes
    // the same id2 as Q"\'\\.
    EXPECT_TRUE(addPartner(*editor, "O\"Brien", "Q\"'\\"));
    EXPECT_EQ(count(pr(), "select count(*) from partner where id2 is null"), 2);
    EXPECT_EQ(pr().scalar("select naziv from partner where id2='Q\"\\'\\\\'").asString(), "O\"Brien");

    // Once identbroj is required, a partner without it is refused with kIdentBrojMissing. A
    // repeated potvrdi is still refused and points focus at identbroj.
    editor->setIdentBrojObavezan(true);
    EXPECT_FALSE(addPartner(*editor, "Bez broja", "AB03"));
    EXPECT_EQ(lastMessage(), PartnerEditor::kIdentBrojMissing);
    ConfirmResult missing = editor->potvrdi();
    EXPECT_EQ(missing.focusField, "identbroj");
    ASSERT_TRUE(editor->setInput("identbroj", "4200000000001"));
    ASSERT_TRUE(editor->potvrdi().saved);

    // Changes the ordering on purpose so the check below can show that vratiSe puts the name
    // ordering back.
    editor->dataset().setIndexFields("id");
    const std::optional<std::string> key = editor->vratiSe();
    ASSERT_TRUE(key);
    EXPECT_EQ(pr().scalar("select naziv from partner where id=" + *key).asString(), "Bez broja");
    EXPECT_EQ(editor->dataset().indexFields(), "naziv") << "the partner list is ordered by name again";
}

TEST_F(CodeTables, AtGivesTheNextFreeSecondaryCode) {
    // Seeds id2 values holding a LIKE wildcard and a double quote, so prefix matching must treat
    // them literally.
    pr().execute("delete from partner");
    pr().execute("insert into partner (naziv, id2) values ('a','AB099'), ('b','AB098'), ('c','A%1'), ('d','AZ9'),"
                 " ('e','Q\"5')");
    company.data.MyTable_partner().refresh();
    auto editor = partnerEditor(company.data, prompt());
    ASSERT_TRUE(editor->otvori());
    // Only AB099 and AB098 start with AB. Their numeric tails 099 and 098 give a maximum of 99,
    // and 99+1=100 is appended to the prefix.
    EXPECT_EQ(editor->nextFreeId2("AB"), "AB100");
    // With prefix AB0 the tails are 99 and 98, so 100 is appended to give AB0100. The prefix
    // itself is never shortened.
    EXPECT_EQ(editor->nextFreeId2("AB0"), "AB0100") << "the typed text is kept whole";
    // Only A%1 literally starts with "A%", giving A%2. As a wildcard, % would also match AB099,
    // AB098 and AZ9.
    EXPECT_EQ(editor->nextFreeId2("A%"), "A%2") << "% is no wildcard";
    EXPECT_EQ(editor->nextFreeId2("Q\""), "Q\"6");
    // When no code starts with the prefix, the result is just 1, with no prefix.
    EXPECT_EQ(editor->nextFreeId2("ZZ"), "1");
    pr().execute("delete from partner");
    EXPECT_EQ(editor->nextFreeId2(""), "1") << "empty table";
    // None of these lookups may log an error, including the ones with quotes and %.
    EXPECT_TRUE(prompt().messages.empty()) << lastMessage();
}

TEST_F(CodeTables, SortByColumnTitles) {
    company.setAccounts({"3000", "1000", "2000"});
    // Names become 3000→A, 1000→B and 2000→A, so sorting by name alone leaves a tie between 2000
    // and 3000.
    fin().execute("update konto set naziv=case id when '3000' then 'A' when '1000' then 'B' else 'A' end");
    auto editor = kontoEditor(company.data, prompt());
    ASSERT_TRUE(editor->otvori());
    EXPECT_EQ(editor->sortiraj("naziv", false), "Tabela sortirana po kolonama: \"naziv\"");
    // With true the column is added after the existing ones, so the tie is broken by id: 2000 and
    // 3000 (name A) come first, then 1000 (name B).
    EXPECT_EQ(editor->sortiraj("id", true), "Tabela sortirana po kolonama: \"naziv;id\"");
    const db::Dataset& konto = editor->dataset();
    std::vector<std::string> order;
    for (size_t i = 0; i < konto.recordCount(); ++i) order.push_back(konto.valueAt(i, "id").asString());
    EXPECT_EQ(order, (std::vector<std::string>{"2000", "3000", "1000"}));
    // With false the new column replaces the previous ordering.
    EXPECT_EQ(editor->sortiraj("id", false), "Tabela sortirana po kolonama: \"id\"");
    // An unknown column yields no message and changes nothing.
    EXPECT_EQ(editor->sortiraj("nema", false), std::nullopt);
    // Puts the shared data set back to ordering by id.
    editor->dataset().setIndexFields("id");
}

TEST_F(CodeTables, TableFileRoundTripAndDamagedFile) {
    company.setAccounts({"1000", "2000", "2020", "4320"});
    // A name with single quotes checks that the dump escapes them and reloads them intact.
    fin().execute("update konto set naziv='Dobavljači \\'d.o.o.\\'' where id='4320'");
    auto editor = kontoEditor(company.data, prompt());
    // The suffix goes into the file name: konto_PRED.sql in the family folder's tabele directory.
    editor->setFileSuffix("_PRED");
    ASSERT_TRUE(editor->otvori());
    const std::string original = checksum(fin(), "konto");

    editor->snimiTabeluUFajl();
    EXPECT_EQ(lastMessage(), "OK");

    const std::filesystem::path file = company.familyFolder / "tabele" / "konto_PRED.sql";
    ASSERT_TRUE(std::filesystem::exists(file));

    fin().execute("delete from konto where id='2000'");
    fin().execute("update konto set naziv='x'");
    const std::string changed = checksum(fin(), "konto");
    ASSERT_NE(changed, original);
    // Loading restores the saved rows exactly, shown by the checksum, and reports four rows read.
    editor->ucitajTabeluIzFajla();
    EXPECT_EQ(lastMessage(), "OK\nUčitano redova: 4");
    EXPECT_EQ(checksum(fin(), "konto"), original);
    EXPECT_EQ(editor->dataset().recordCount(), 4u) << "the data set is read again";

    std::ifstream in(file, std::ios::binary);
    const std::string dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fin().execute("delete from konto where id='2000'");
    const std::string beforeLoad = checksum(fin(), "konto");
    const size_t values = dump.find("VALUES");
    ASSERT_NE(values, std::string::npos);
    // Keeps "VALUES" plus six more characters, so the file ends in the middle of an insert.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << dump.substr(0, values + 12);
    editor->ucitajTabeluIzFajla();
    // rfind at position 0 checks that the message starts with the error marker.
    EXPECT_EQ(lastMessage().rfind("GREŠKA!", 0), 0u) << lastMessage();
    EXPECT_NE(lastMessage().find("Tabela nije mijenjana."), std::string::npos) << lastMessage();
    EXPECT_EQ(checksum(fin(), "konto"), beforeLoad) << "a damaged file leaves the table as it was";
    // The data set is reread after the failed load and shows the three rows left by the earlier
    // delete.
    EXPECT_EQ(editor->dataset().recordCount(), 3u);

    // A statement for another table at the top of the file must cause the whole file to be
    // refused, with vrstanal untouched.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "DROP TABLE IF EXISTS `vrstanal`;\n" << dump;
    const std::string vrstanal = checksum(fin(), "vrstanal");
    editor->ucitajTabeluIzFajla();
    EXPECT_EQ(lastMessage().rfind("GREŠKA!", 0), 0u) << lastMessage();
    EXPECT_EQ(checksum(fin(), "vrstanal"), vrstanal) << "a file for another table is refused";
    EXPECT_EQ(checksum(fin(), "konto"), beforeLoad);

    // Two rows with the same key are put just before the trailing SET FOREIGN statement. The
    // second insert fails, and the message quotes the failing statement.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << dump.substr(0, dump.rfind("SET FOREIGN")) << "INSERT INTO `konto` VALUES ('9999','dupli'),('9999','x');\n"
        << dump.substr(dump.rfind("SET FOREIGN"));
    editor->ucitajTabeluIzFajla();
    EXPECT_NE(lastMessage().find("Naredba: INSERT INTO `konto` VALUES ('9999'"), std::string::npos) << lastMessage();
    EXPECT_EQ(checksum(fin(), "konto"), beforeLoad) << "a failing statement leaves the table as it was";
}

TEST_F(CodeTables, PrintOfTheChartOfAccounts) {
    std::vector<std::string> codes;
    // Codes 5000, 5007, … up to 5000+99·7=5693, giving 100 accounts.
    for (int i = 0; i < 100; ++i) codes.push_back(std::to_string(5000 + i * 7));
    company.setAccounts(codes);
    auto editor = kontoEditor(company.data, prompt());
    ASSERT_TRUE(editor->otvori());
    // The naziv column is 60 characters wide; fieldSize reports characters, not bytes.
    EXPECT_EQ(fieldSize(*editor->column("naziv")), 60u) << "the column step counts characters";
    const std::filesystem::path pdf = company.familyFolder / "kontni_plan.pdf";
    ASSERT_TRUE(editor->stampaj(pdf, false)) << lastMessage();

    // qpdf --check exits with 0 only when the file's structure is sound.
    EXPECT_EQ(std::system(("qpdf --check '" + pdf.string() + "' > /dev/null").c_str()), 0);
    const std::filesystem::path text = company.familyFolder / "kontni_plan.txt";
    ASSERT_EQ(std::system(("pdftotext '" + pdf.string() + "' '" + text.string() + "'").c_str()), 0);
    std::ifstream in(text);
    const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(printed.find("KONTNI PLAN"), std::string::npos);
    for (const std::string& code : codes) EXPECT_NE(printed.find(code), std::string::npos) << code;
    EXPECT_NE(printed.find("Konto 5693"), std::string::npos);
    // pdftotext ends each page with a form feed, so three form feeds mean three pages.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 3) << "100 lines take three pages";

    // Each code ends before its name begins.
    const std::filesystem::path boxes = company.familyFolder / "kontni_plan.html";
    // With -bbox, pdftotext writes each word as an HTML word element carrying xMin and xMax
    // coordinates.
    ASSERT_EQ(std::system(("pdftotext -bbox '" + pdf.string() + "' '" + boxes.string() + "'").c_str()), 0);
    std::ifstream boxIn(boxes);
    const std::string words((std::istreambuf_iterator<char>(boxIn)), std::istreambuf_iterator<char>());
    // Reads the first name="…" attribute at or after position at and converts it to a number.
    auto attribute = [&words](size_t at, const char* name) {
        const size_t start = words.find(std::string(name) + "=\"", at) + std::strlen(name) + 2;
        return std::stod(words.substr(start, words.find('"', start) - start));
    };
    const size_t code = words.find(">5693<");
    ASSERT_NE(code, std::string::npos);
    // The word element just before the text 5693 is the code's own tag, and the next one after it
    // is the first word of the name.
    const size_t codeTag = words.rfind("<word", code);
    const size_t nameTag = words.find("<word", code);
    EXPECT_LT(attribute(codeTag, "xMax"), attribute(nameTag, "xMin")) << "the code runs into the name";
}

TEST_F(CodeTables, FillOrReplaceInAColumn) {
    company.setAccounts({"1000", "2000", "3000"});
    auto editor = kontoEditor(company.data, prompt());
    ASSERT_TRUE(editor->otvori());
    ASSERT_TRUE(editor->dataset().locate("id", "2000"));

    std::unique_ptr<TFFillAndReplace> key = editor->popuniIliZamijeni("id");
    ASSERT_TRUE(key);
    // Loads the dialog for the current row (2000).
    key->FormActivate(today());
    EXPECT_FALSE(key->fillAllowed());
    key->setMode(TFFillAndReplace::Mode::Fill);
    key->setReplaceText("9");
    // Filling a key column would give every row the same key, so it is refused and all three codes
    // remain.
    EXPECT_EQ(key->izvrsiPromjenu(), std::nullopt);
    EXPECT_EQ(count(fin(), "select count(*) from konto where id in ('1000','2000','3000')"), 3);
    key->setMode(TFFillAndReplace::Mode::Replace);
    // Replace mode starts with the current row's value as the text to find.
    EXPECT_EQ(key->findText(), "2000");
    key->setReplaceText("2001");
    // Only the one row equal to the found value changes, so 2000 becomes 2001.
    EXPECT_EQ(key->izvrsiPromjenu(), 1u) << "a key is replaced value by value";
    EXPECT_EQ(count(fin(), "select count(*) from konto where id='2001'"), 1);

    std::unique_ptr<TFFillAndReplace> names = editor->popuniIliZamijeni("naziv");
    ASSERT_TRUE(names);
    names->FormActivate(today());
    names->setMode(TFFillAndReplace::Mode::Fill);
    names->setReplaceText("Isti \"naziv\"");
    // Fill writes the text into every row of the column: three rows.
    EXPECT_EQ(names->izvrsiPromjenu(), 3u);
    EXPECT_EQ(count(fin(), "select count(*) from konto where naziv='Isti \"naziv\"'"), 3);
    EXPECT_EQ(editor->inputText("naziv"), "Isti \"naziv\"") << "the data set is read again";
    EXPECT_EQ(names->maxCharacters(), 60u) << "the inputs take no more than the column";
    // 61 characters is one over the column width, so the change is refused and the names stay as
    // they were.
    names->setReplaceText(std::string(61, 'n'));
    EXPECT_EQ(names->izvrsiPromjenu(), std::nullopt);
    EXPECT_NE(lastMessage().find("Polje \"naziv\" prima najviše 60 znakova"), std::string::npos) << lastMessage();
    EXPECT_EQ(count(fin(), "select count(*) from konto where naziv='Isti \"naziv\"'"), 3);

    // A plain editor with default setup, used only to show that a computed column cannot be filled
    // or replaced.
    auto vouchers = std::make_unique<TableEditor>(company.data.MyTable_nalog(), fin(), prompt(), TableEditorSetup{});
    ASSERT_TRUE(vouchers->otvori());
    EXPECT_EQ(vouchers->popuniIliZamijeni("nazivVrsteNaloga"), nullptr);
    EXPECT_EQ(lastMessage(), "Pomoćne kolone ne možete mijenjati ovom opcijom!");
}

TEST_F(CodeTables, ParameterCopiedIntoTheOtherCompanies) {
    test::ScratchDatabase other("pc");
    db::Connection target = other.connect();
    // The target database gets its own parametar table with id as the primary key.
    target.execute("create table parametar (id char(30) not null default '-NN-', value char(100) not null default '',"
                   " primary key (id))");
    const std::string ex = company.catalogue.names.ex;
    // Registers the scratch database in the baza table of the catalogue named by ex, under this
    // company's fid, so the copy finds it as a target. The row is deleted at the end of the test.
    pr().execute("insert into " + ex + ".baza (naziv, vbid, fid, godina, status) values ('" + other.name() +
                 "', 1, " + std::to_string(company.fid) + ", 2023, 'stara')");
    // replace lets the test run again even if an earlier run left the row behind.
    pr().execute("replace into parametar (id, value) values ('kopijaTest', 'vrijednost')");

    auto editor = parameterEditor(company.data, prompt(), company.catalogue.names);
    ASSERT_TRUE(editor->otvori());
    ASSERT_TRUE(editor->dataset().locate("id", "kopijaTest"));
    // One Yes for the confirmation question asked before copying.
    prompt().answers = {true};
    const std::optional<CopyToAllResult> result = editor->kopirajUSveFirme();
    ASSERT_TRUE(result);
    // No target failed, and the value now appears in the scratch database.
    EXPECT_EQ(result->failures(), 0u);
    EXPECT_EQ(target.scalar("select value from parametar where id='kopijaTest'").asString(), "vrijednost");
    EXPECT_EQ(lastMessage(), "Kopiranje završeno!");
    pr().execute("delete from " + ex + ".baza where naziv='" + other.name() + "'");
    pr().execute("delete from parametar where id='kopijaTest'");
}

TEST_F(CodeTables, TableThatCannotBeOpenedIsReported) {
    // The data set points at a table that does not exist, so opening it must fail.
    db::Dataset missing = db::Dataset::table(fin(), "nema_tabele");
    // The setup's title is given; printTitle derives its text from it.
    TableEditor editor(missing, fin(), prompt(), {"AŽURIRANJE NEČEG", {}, {}});
    EXPECT_FALSE(editor.otvori());
    // The message names the database and the table that could not be opened.
    EXPECT_EQ(lastMessage(), "Ne mogu otvoriti tabelu! BAZA:" + company.data.db_fin + " TABELA:nema_tabele");
    EXPECT_EQ(editor.printTitle(), "PREGLED NEČEG");
    // After a failed open, dodaj is refused.
    EXPECT_FALSE(editor.dodaj());
}

}  // namespace
