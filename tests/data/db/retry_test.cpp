// Writes that several workstations make to the same rows at once: an operation the server rolls back as a
// deadlock victim (error 1213, which a cluster node also answers when another node wrote the rows first)
// runs again and completes once, as it would have without the deadlock.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "assets/asset_register.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "data/params/parameter_table.h"
#include "data/schema/table_definitions.h"
#include "openitems/compensation/compensations.h"
#include "openitems/ios/open_items.h"
#include "reporting/definitions/definition_items.h"
#include "test_server.h"
#include "util/user_prompt.h"

namespace tarvo {
namespace {

std::string rowsOf(db::Connection& connection, const std::string& sql) {
    std::string text;
    const db::ResultSet rows = connection.query(sql);
    for (const db::Row& row : rows.rows()) {
        for (const db::Value& value : row) text += (value.isNull() ? "NULL" : value.asString()) + "|";
        text += "\n";
    }
    return text;
}

long long deadlocksSoFar(db::Connection& connection) {
    return connection.query("show global status like 'Innodb_deadlocks'").at(0, 1).asInt();
}

// Makes the first write an operation does to `table` deadlock with another session. A trigger on the table
// makes the writer wait for a row the other session holds; that session then asks for the writer's row. The
// other session has written far more, so the server rolls the writer back as the cheaper victim.
class DeadlockInjector {
public:
    DeadlockInjector(const std::string& database, const std::string& table)
        : database_(database), table_(database + "." + table), blocker_(test::connect(database)) {
        db::Connection admin = test::connect(database);
        admin.execute("create table deadlock_gate (id int primary key, n int not null) engine=InnoDB");
        admin.execute("insert into deadlock_gate values (1, 0)");
        admin.execute("create table deadlock_ballast (id int auto_increment primary key, v int) engine=InnoDB");
        for (const char* event : {"insert", "update", "delete"})
            admin.execute(std::string("create trigger deadlock_on_") + event + " after " + event + " on " + table +
                          " for each row update deadlock_gate set n=n+1 where id=1");
    }

    // Runs `operation` on a thread of its own while the deadlock is provoked. False, with `problem` set, when
    // the deadlock did not come about as planned.
    bool run(const std::function<void()>& operation) {
        blocker_.begin();
        blocker_.execute("insert into deadlock_ballast (v) select seq from seq_1_to_2000");
        blocker_.execute("update deadlock_gate set n=n+1 where id=1");
        std::string failure;
        std::thread writer([&] {
            try {
                operation();
            } catch (const std::exception& error) {
                failure = error.what();
            }
        });
        bool waiting = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        db::Connection watcher = test::connect();
        // The session list shows the trigger's statement while the writer waits in it.
        const std::string waitingWriter = "select count(*) from information_schema.processlist where db='" +
                                          database_ + "' and info like 'update deadlock_gate%'";
        while (!waiting && std::chrono::steady_clock::now() < deadline) {
            waiting = watcher.scalar(waitingWriter).asInt() > 0;
            if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        try {
            if (waiting) blocker_.query("select count(*) from " + table_ + " for update");
        } catch (const db::DbError& error) {
            problem = "the other session was chosen as the victim: " + std::string(error.what());
        }
        blocker_.rollback();
        writer.join();
        if (!waiting) problem = "the operation never waited on the other session";
        if (!failure.empty()) problem = "the operation failed: " + failure;
        return problem.empty();
    }

    std::string problem;

private:
    std::string database_;
    std::string table_;
    db::Connection blocker_;
};

struct RetryCase {
    const char* name;
    // The table whose first write is made to deadlock.
    const char* table;
    std::vector<std::string> setup;
    // Runs the operation on the database through its own connection; throws when it reports a failure.
    std::function<void(db::Connection&, const std::string& database)> operation;
    // What the operation leaves behind, free of auto-increment values a rolled-back attempt used up.
    const char* result;
};

void PrintTo(const RetryCase& c, std::ostream* out) { *out << c.name; }

const RetryCase kCases[] = {
    {"parameters saved together", "parametar",
     {tableDefinition("parametar"), "insert into parametar values ('imeFirme','Stara'),('mjesto','Tuzla')"},
     [](db::Connection& c, const std::string& database) {
         ParameterTable parameters(c, database + ".parametar");
         if (!parameters.setParams({{"imeFirme", "Nova"}, {"mjesto", "Sarajevo"}, {"telefon", "035 123"}}))
             throw std::runtime_error("setParams failed");
     },
     "select id, value from parametar order by id"},
    {"open items of balanced documents closed", "konnal",
     {tableDefinition("konnal"),
      "insert into konnal (nalogid,rbr,dokument,kontoid,partnerid,duguje,potrazuje) values "
      "(1,1,'F1','2110',7,100,0),(2,1,'F1','2110',7,0,100),(1,2,'F2','2110',7,50,0),(3,1,'F3','2110',8,20,0),"
      "(3,2,'F3','2110',8,0,20)"},
     [](db::Connection& c, const std::string& database) {
         if (ios::OpenItems(c, {database, database, "", ""}).closeBalancedDocuments(std::nullopt, "211", 0) != 2)
             throw std::runtime_error("not two documents closed");
     },
     "select id, dokument, ifnull(v1,'') from konnal order by id"},
    {"one open item closed by a lone statement", "konnal",
     {tableDefinition("konnal"),
      "insert into konnal (nalogid,rbr,dokument,kontoid,partnerid,duguje,potrazuje) values "
      "(1,1,'F1','2110',7,100,0),(2,1,'F1','2110',7,0,100)"},
     [](db::Connection& c, const std::string& database) { ios::OpenItems(c, {database, database, "", ""}).setClosed(2, true); },
     "select id, ifnull(v1,'') from konnal order by id"},
    {"depreciation of the fixed assets", "osnovnosredstvo",
     {tableDefinition("osnovnosredstvo"), tableDefinition("os_promjena"),
      "insert into osnovnosredstvo (id,partnerid,kontoid,datumPocetkaUpotrebe,nabavnaVrijednost,amstopa) values "
      "('1',0,'0230','2023-03-15',12000,10),('2',0,'0230','2024-07-01',3000,20)",
      "insert into os_promjena (osid,datumPromjene,iznos) values ('1','2024-02-01',600)"},
     [](db::Connection& c, const std::string& database) {
         const assets::RunCounts counts =
             assets::FixedAssetRegister(c, database)
                 .obracunajAmortizaciju(Date{std::chrono::year(2024), std::chrono::December, std::chrono::day(31)});
         if (counts.sredstava != 2 || counts.promjena != 1) throw std::runtime_error("wrong counts");
     },
     "select 'sredstvo', id, amortizacija from osnovnosredstvo union all "
     "select 'promjena', osid, amortizacija from os_promjena order by 1, 2"},
    {"a compensation's document and its balance", "duznik",
     {tableDefinition("kompenzacija"), tableDefinition("duznik"), tableDefinition("povjerilac"),
      "insert into kompenzacija (id) values (1)", "insert into duznik (kid, broj, iznos) values (1,'F1',40)",
      "insert into povjerilac (kid, broj, iznos) values (1,'U1',15)"},
     [](db::Connection& c, const std::string& database) {
         ScriptedPrompt prompt;
         compensation::Dokument document;
         document.broj = "F2";
         document.iznos = 25.5;
         compensation::Compensations(c, {database, database, "", ""}, prompt)
             .saveDocument(compensation::Lista::Duznik, 1, document);
         if (!prompt.messages.empty()) throw std::runtime_error(prompt.messages.front());
     },
     "select k.saldo, d.broj, d.iznos from kompenzacija k join duznik d on d.kid=k.id order by d.id"},
    {"a report definition copied under a new number", "izvjestaj",
     {tableDefinition("izvjestaj"), tableDefinition("defiz"),
      "insert into izvjestaj (id, naziv) values (1,'Bruto bilans'),(2,'Kartica')",
      "insert into defiz (iid, sekcija, opis) values (1,'h','Konto'),(1,'d','Duguje'),(2,'d','Saldo')"},
     [](db::Connection& c, const std::string& database) { reports::kopirajIzvjestajUNovi(c, database, 1); },
     "select i.naziv, d.sekcija, d.opis from izvjestaj i left join defiz d on d.iid=i.id order by i.id, d.id"},
};

class DeadlockRetry : public ::testing::TestWithParam<RetryCase> {};

TEST_P(DeadlockRetry, OperationCompletesOnceAfterBeingTheVictim) {
    const RetryCase& c = GetParam();
    test::ScratchDatabase reference("rref");
    test::ScratchDatabase hit("rhit");
    db::Connection admin = test::connect();
    for (const test::ScratchDatabase* database : {&reference, &hit}) {
        db::Connection setup = database->connect();
        for (const std::string& sql : c.setup) setup.execute(sql);
    }
    {
        db::Connection own = reference.connect();
        c.operation(own, reference.name());
    }

    DeadlockInjector injector(hit.name(), c.table);
    const long long deadlocksBefore = deadlocksSoFar(admin);
    db::Connection own = hit.connect();
    EXPECT_TRUE(injector.run([&] { c.operation(own, hit.name()); })) << injector.problem;
    EXPECT_GT(deadlocksSoFar(admin), deadlocksBefore) << "the server chose a deadlock victim";

    db::Connection readReference = reference.connect();
    db::Connection readHit = hit.connect();
    const std::string expected = rowsOf(readReference, c.result);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(rowsOf(readHit, c.result), expected) << "the same data as without the deadlock, written once";
}

INSTANTIATE_TEST_SUITE_P(Operations, DeadlockRetry, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RetryCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// A statement sent inside an open transaction is not rerun alone: the deadlock rolled the whole
// transaction back, so the error goes to the one who runs the transaction, which starts it again.
TEST(RunStatement, InsideATransactionLeavesTheRerunToTheTransaction) {
    test::ScratchDatabase database("rstm");
    db::Connection setup = database.connect();
    setup.execute("create table t (id int primary key, v int) engine=InnoDB");
    setup.execute("create table attempts (id int primary key) engine=InnoDB");
    setup.execute("insert into t values (1, 0)");
    DeadlockInjector injector(database.name(), "t");
    db::Connection own = database.connect();
    int runs = 0;
    EXPECT_TRUE(injector.run([&] {
        db::runTransaction(own, [&] {
            ++runs;
            own.execute("insert into attempts values (" + std::to_string(runs) + ")");
            db::runStatement(own, "update t set v=v+1 where id=1");
        });
    })) << injector.problem;
    EXPECT_EQ(runs, 2) << "the transaction ran again from its start";
    EXPECT_EQ(rowsOf(setup, "select id from attempts"), "2|\n") << "the rolled-back attempt left nothing";
    EXPECT_EQ(rowsOf(setup, "select v from t"), "1|\n");
}

// Two sessions taking the same new id at once: the second one's insert fails on the key, and the rerun
// reads the highest again.
TEST(RunTransaction, DuplicateKeyRerunsWhenTheBodyTakesTheNextId) {
    test::ScratchDatabase database("rdup");
    db::Connection own = database.connect();
    db::Connection other = database.connect();
    own.execute("create table t (id int primary key, who char(5)) engine=InnoDB");
    const auto takeNext = [&](int& runs) {
        ++runs;
        const long long next = own.scalar("select ifnull(max(id),0)+1 from t").asInt();
        if (runs == 1) other.execute("insert into t values (" + std::to_string(next) + ", 'other')");
        own.execute("insert into t values (" + std::to_string(next) + ", 'own')");
        return next;
    };
    int runs = 0;
    EXPECT_EQ(db::runTransaction(own, [&] { return takeNext(runs); }, {.rerunsOnDuplicateKey = true}), 2);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(rowsOf(own, "select id, who from t order by id"), "1|other|\n2|own|\n");

    runs = 0;
    try {
        db::runTransaction(own, [&] { return takeNext(runs); });
        ADD_FAILURE() << "a duplicate key is an error unless the body takes its ids itself";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.code(), db::kDuplicateKeyError);
    }
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace tarvo
