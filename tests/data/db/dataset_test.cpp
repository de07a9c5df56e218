/*
 * Tests the dataset over scratch tables. It covers sorting by a semicolon list of index fields and
 * editing, inserting and removing rows, each written back by id. It also covers refreshing after
 * rows change on the server, refusing values a column cannot hold, and lookup fields and filters.
 * The fixture builds konnal with four rows out of key order and a two-row partner table. walk
 * reads one column with first, eof and next, so it follows the current sort and filter.
 */
#include <gtest/gtest.h>

#include "data/db/dataset.h"
#include "data/db/error.h"
#include "test_server.h"

using namespace tarvo;

namespace {

class DatasetTest : public ::testing::Test {
protected:
    void SetUp() override {
        c = scratch.connect();
        // konnal gets ids 1 to 4 as (nalogid, rbr): (2,2) b, (1,1) Čaj, (2,1) a, (1,2) x.
        c.execute(
            "create table konnal (id int auto_increment primary key, nalogid int, rbr int, opis varchar(40),"
            " duguje double default 0, v1 char(1) default '');"
            "insert into konnal (nalogid, rbr, opis, duguje) values"
            " (2, 2, 'b', 20), (1, 1, 'Čaj', 10), (2, 1, 'a', 5), (1, 2, 'x', 1);"
            "create table partner (id int primary key, naziv varchar(40));"
            "insert into partner values (1, 'Prvi'), (2, 'Drugi')");
    }
    std::vector<std::string> walk(db::Dataset& d, const char* column) {
        std::vector<std::string> out;
        for (d.first(); !d.eof(); d.next()) out.push_back(d.asString(column));
        return out;
    }
    test::ScratchDatabase scratch;
    db::Connection c;
};

TEST_F(DatasetTest, SortsByTheIndexFieldList) {
    auto d = db::Dataset::table(c, "konnal");
    d.open();
    // Setting the fields after open sorts again: (1,1) Čaj, (1,2) x, (2,1) a, (2,2) b; id only
    // breaks ties.
    d.setIndexFields("nalogid;rbr;id");
    EXPECT_EQ(walk(d, "opis"), (std::vector<std::string>{"Čaj", "x", "a", "b"}));
    // A field that the table does not have is refused with DbError.
    EXPECT_THROW(d.setIndexFields("nalogid;nema"), db::DbError);
}

TEST_F(DatasetTest, EditPostWritesByIdAndKeepsThePosition) {
    auto d = db::Dataset::table(c, "konnal");
    d.setIndexFields("nalogid;rbr");
    d.open();
    ASSERT_TRUE(d.locate("opis", "a"));
    d.edit();
    d.setField("opis", db::Value("it's \"quoted\""));
    d.setField("duguje", db::Value("7.25"));
    d.post();
    EXPECT_EQ(d.asString("opis"), "it's \"quoted\"");
    // Quotes reach the table as typed, and the text "7.25" is stored as a number in the double
    // column.
    EXPECT_EQ(c.scalar("select duguje from konnal where nalogid = 2 and rbr = 1").asDouble(), 7.25);

    d.refresh();
    EXPECT_EQ(d.asString("opis"), "it's \"quoted\"") << "refresh stays on the same row";
    // Position counts from 0, so 2 is row (2,1), the third in sort order.
    EXPECT_EQ(d.position(), 2u);
}

TEST_F(DatasetTest, RefreshAfterRowsVanishedElsewhere) {
    auto d = db::Dataset::table(c, "konnal");
    d.setIndexFields("nalogid;rbr");
    d.open();
    // The cursor is on (2,2) b; after both nalogid 2 rows go, refresh leaves two rows and moves
    // onto the last remaining one, x.
    d.last();
    c.execute("delete from konnal where nalogid = 2");
    d.refresh();
    EXPECT_EQ(d.recordCount(), 2u);
    EXPECT_EQ(d.asString("opis"), "x") << "the row is gone: the cursor stays within the rows left";
    c.execute("delete from konnal");
    d.refresh();
    EXPECT_TRUE(d.eof());
}

TEST_F(DatasetTest, EditOrDeleteOfARecordGoneElsewhereSaysSoAndReloads) {
    auto d = db::Dataset::table(c, "partner");
    d.open();
    db::Connection other = scratch.connect();
    ASSERT_TRUE(d.locate("id", "1"));
    other.execute("delete from partner where id=1");
    d.edit();
    d.setField("naziv", db::Value("Promijenjen"));
    // The update finds no row with that id: post throws RecordGone, returns to Browse, reloads,
    // and writes nothing.
    EXPECT_THROW(d.post(), db::RecordGone);
    EXPECT_EQ(d.state(), db::Dataset::State::Browse);
    EXPECT_EQ(d.recordCount(), 1u) << "the data set was read again";
    EXPECT_EQ(c.scalar("select count(*) from partner where naziv='Promijenjen'").asInt(), 0);

    ASSERT_TRUE(d.locate("id", "2"));
    other.execute("update partner set id=7 where id=2");
    // The row now has id 7, so the delete by id 2 matches nothing; the throw reloads the set, and
    // the row is still there.
    EXPECT_THROW(d.remove(), db::RecordGone);
    EXPECT_TRUE(d.locate("id", "7")) << "the record as it is now";
    EXPECT_EQ(c.scalar("select count(*) from partner").asInt(), 1);

    d.edit();
    d.setField("naziv", db::Value("Drugi"));
    EXPECT_NO_THROW(d.post()) << "an update that changes nothing still finds its row";
}

TEST_F(DatasetTest, ValuesTheColumnCannotHoldAreRefusedNamingTheField) {
    // MySQL's utf8 charset stores at most three bytes per character, so a character that needs
    // more is refused.
    c.execute("create table konto (id char(9) not null primary key, naziv char(60)) default charset=utf8");
    auto d = db::Dataset::table(c, "konto");
    d.open();
    // The reported length is in characters, 9 for char(9).
    EXPECT_EQ(d.columns()[0].characters, 9u);
    struct Case {
        std::string field;
        std::string value;
        std::string refusal;  // part of the message; empty: saved
    };
    // The first case is one character over the limit. The third has 9 letters taking 18 bytes and
    // is accepted, because the limit counts characters.
    const Case cases[] = {
        {"id", "1234567890", "Polje \"id\" prima najviše 9 znakova, a unijeto je 10"},
        {"naziv", "Kafa \xE2\x98\x95 i \xF0\x9F\x98\x80", "Polje \"naziv\" sadrži znak koji se ne može sačuvati"},
        {"id", "ČĆŽŠĐčćžš", ""},
        {"naziv", "Kafa \xE2\x98\x95", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        c.execute("delete from konto");
        d.refresh();
        d.insert();
        d.setField("id", db::Value(k.field == "id" ? k.value : "1"));
        d.setField("naziv", db::Value(k.field == "naziv" ? k.value : "x"));
        if (k.refusal.empty()) {
            EXPECT_NO_THROW(d.post());
            EXPECT_EQ(c.scalar("select " + k.field + " from konto").asString(), k.value) << "stored whole";
            continue;
        }
        try {
            d.post();
            FAIL() << "refused";
        } catch (const db::DbError& error) {
            EXPECT_NE(std::string(error.what()).find(k.refusal), std::string::npos) << error.what();
        }
        // A refused post leaves the row in Insert state; cancel drops it without a write.
        EXPECT_EQ(d.state(), db::Dataset::State::Insert) << "the record stays in editing";
        d.cancel();
        EXPECT_EQ(c.scalar("select count(*) from konto").asInt(), 0) << "nothing is written";
    }
}

// The connection's lenient SQL mode would store the column's limit, or 0, for what it cannot hold.
TEST_F(DatasetTest, AmountsTheColumnCannotHoldAreRefusedNamingTheField) {
    // double(15,2) leaves 13 integer digits, so its range is ±9999999999999.99; double(9,3) allows
    // ±999999.999; plain double has no precision limit to check.
    c.execute("create table stavka (id int auto_increment primary key, iznos double(15,2) not null default 0,"
              " kolicina double(9,3), faktor double)");
    auto d = db::Dataset::table(c, "stavka");
    d.open();
    struct Case {
        std::string field;
        std::string value;
        std::string stored;   // as the server gives it back; empty: refused
        std::string refusal;  // part of the message
    };
    // Values are rounded to the column's decimals as decimal text: 1.005 becomes 1.01 and 2.675
    // becomes 2.68. 9999999999999.994 rounds down into range, while 999999.9995 rounds up past
    // 999999.999 and is refused. Messages show amounts with dot thousands and a decimal comma, but
    // a comma in the input is not a number.
    const Case cases[] = {
        {"iznos", "9999999999999.99", "9999999999999.99", ""},
        {"iznos", "-9999999999999.99", "-9999999999999.99", ""},
        {"iznos", "10000000000000", "", "Polje \"iznos\" prima iznose od -9.999.999.999.999,99 do 9.999.999.999.999,99"},
        {"iznos", "-1e13", "", "a iznos je -10.000.000.000.000,00"},
        {"iznos", "1e20", "", "a iznos je 100.000.000.000.000.000.000,00"},
        {"iznos", "nan", "", "Polje \"iznos\": vrijednost \"nan\" nije broj"},
        {"iznos", "inf", "", "\"inf\" nije konačan broj"},
        {"iznos", "-inf", "", "\"-inf\" nije konačan broj"},
        {"iznos", "12,50", "", "Polje \"iznos\": \"12,50\" nije broj"},
        {"iznos", "1.005", "1.01", ""},
        {"iznos", "2.675", "2.68", ""},
        {"iznos", "9999999999999.994", "9999999999999.99", ""},
        {"kolicina", "999999.9995", "", "Polje \"kolicina\" prima iznose od -999.999,999 do 999.999,999"},
        {"kolicina", "1.0005", "1.001", ""},
        {"faktor", "1e300", "1e300", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.field + " = " + k.value);
        c.execute("delete from stavka");
        d.refresh();
        d.insert();
        d.setField(k.field, db::Value(k.value));
        if (k.refusal.empty()) {
            ASSERT_NO_THROW(d.post());
            EXPECT_EQ(c.scalar("select " + k.field + " from stavka").asString(), k.stored);
            continue;
        }
        try {
            d.post();
            ADD_FAILURE() << "written";
        } catch (const db::DbError& error) {
            EXPECT_NE(std::string(error.what()).find(k.refusal), std::string::npos) << error.what();
        }
        EXPECT_EQ(d.state(), db::Dataset::State::Insert) << "the record stays in editing";
        d.cancel();
        EXPECT_EQ(c.scalar("select count(*) from stavka").asInt(), 0) << "nothing is written";
    }
}

TEST_F(DatasetTest, InsertReadsBackIdAndDefaults) {
    auto d = db::Dataset::table(c, "konnal");
    d.setIndexFields("nalogid;rbr");
    d.open();
    d.insert();
    d.setField("nalogid", db::Value("1"));
    d.setField("rbr", db::Value("3"));
    d.post();
    // Four rows already exist, so the new row gets id 5; the server's defaults for duguje and v1
    // are read back.
    EXPECT_EQ(d.asInt("id"), 5);
    EXPECT_EQ(d.asDouble("duguje"), 0.0);
    EXPECT_FALSE(d.field("v1").isNull()) << "the server's default is read back";
    // (1,3) sorts after (1,1) and (1,2), so it sits at position 2.
    EXPECT_EQ(d.position(), 2u) << "the new row sits in its sorted place";

    d.insert();
    d.cancel();
    // The second insert is cancelled before post, so the table keeps five rows.
    EXPECT_EQ(c.scalar("select count(*) from konnal").asInt(), 5);
}

TEST_F(DatasetTest, RemoveDeletesTheCurrentRow) {
    auto d = db::Dataset::table(c, "konnal");
    d.open();
    // Lower-case "čaj" finds "Čaj".
    ASSERT_TRUE(d.locate("opis", "čaj")) << "locate compares like the server: case-insensitive";
    d.remove();
    EXPECT_EQ(d.recordCount(), 3u);
    EXPECT_EQ(c.scalar("select count(*) from konnal where opis = 'Čaj'").asInt(), 0);
}

TEST_F(DatasetTest, FilterAndLookupField) {
    auto partners = db::Dataset::table(c, "partner");
    partners.open();
    // The third argument names the table that edits are written to; the query alone does not name
    // it.
    auto d = db::Dataset::query(c, "select id, nalogid, rbr, opis from konnal", "konnal");
    d.setIndexFields("rbr;nalogid");
    // The partner column shows naziv from the partner row whose id equals this row's nalogid.
    d.addLookupField("partner", "nalogid", partners, "id", "naziv");
    d.open();
    d.setFilter([](const db::Dataset& row) { return row.asInt("nalogid") == 2; });
    // Sorted by rbr then nalogid and kept to nalogid 2, the rows are (2,1) a and (2,2) b.
    EXPECT_EQ(walk(d, "opis"), (std::vector<std::string>{"a", "b"}));
    d.first();
    EXPECT_EQ(d.asString("partner"), "Drugi");
    EXPECT_EQ(d.valueAt(1, "partner").asString(), "Drugi") << "grids read lookup fields by position";
    d.clearFilter();
    // Clearing the filter brings back all four rows.
    EXPECT_EQ(d.recordCount(), 4u);
}

TEST_F(DatasetTest, QueryWithoutTableIsReadOnly) {
    auto d = db::Dataset::query(c, "select count(*) as n from konnal");
    d.open();
    EXPECT_EQ(d.asInt("n"), 4);
    // A query with no table named cannot be edited: edit throws DbError.
    EXPECT_THROW(d.edit(), db::DbError);
}

}  // namespace
