/*
 * Supplies workstation fixtures for the voucher tests and runs test bodies in forked children that
 * start together. createWorkstationTables lays out the books, partner and working-copy tables. A
 * Workstation connects fin to the books database, opens the lookup datasets, and builds a
 * VoucherEntry whose today is fixed. open and correct drive that entry as a user would. spawn and
 * runAtOnce make each child block on one byte from a shared pipe until the parent writes one byte
 * per child. Each child then exits with its failure count, capped at 100.
 */
#include "workstation.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "child_process.h"
#include "data/schema/creation.h"
#include "data/schema/table_definitions.h"

namespace tarvo::test {
namespace {

// The params are taken by value, so the caller's server params stay as they were.
db::ConnectionParams withDatabase(db::ConnectionParams server, const std::string& database) {
    server.database = database;
    return server;
}

LineInput lineOf(const std::string& konto, double duguje, double potrazuje) {
    LineInput line;
    line.kontoid = konto;
    line.duguje = duguje;
    line.potrazuje = potrazuje;
    return line;
}

}  // namespace

// selectDatabase switches the admin connection's default database, so the one in use beforehand is
// restored at the end unless it was empty. The books get voucher type 11 and accounts 2000 and
// 6000, the ones that open() posts to.
void createWorkstationTables(db::Connection& admin, const std::string& work, const std::string& pr,
                             const std::string& books) {
    const std::string saved = admin.currentDatabase();
    admin.selectDatabase(books);
    for (const char* table : {"konto", "vrstanal", "nalog", "konnal"}) admin.execute(tableDefinition(table));
    admin.execute("insert into vrstanal (id, opis, id2) values (11,'izlazne fakture','IF')");
    admin.execute("insert into konto (id, naziv) values ('2000','Žiro račun'),('6000','Prihodi')");
    admin.selectDatabase(pr);
    admin.execute(tableDefinition("partner"));
    admin.selectDatabase(work);
    for (const char* table : {"nalog", "konnal"}) admin.execute(tableDefinition(table));
    // prepareWorkingCopy runs only after nalog and konnal exist in the working database.
    prepareWorkingCopy(admin, work);
    if (!saved.empty()) admin.selectDatabase(saved);
}

// Members are built in header order, so prompt exists before working takes it. The datasets read
// through fin with database-qualified table names.
Workstation::Workstation(const db::ConnectionParams& server, const std::string& work, const std::string& pr,
                         const std::string& books, int year)
    : fin(withDatabase(server, books)),
      working(prompt, work),
      konto(db::Dataset::query(fin, "select * from " + books + ".konto")),
      partner(db::Dataset::query(fin, "select * from " + pr + ".partner")),
      vrstanal(db::Dataset::query(fin, "select * from " + books + ".vrstanal")),
      today(std::chrono::year(year), std::chrono::month(3), std::chrono::day(15)) {
    konto.open();
    partner.open();
    vrstanal.open();
    // Throwing here inside a spawned child is caught by spawn, which then exits with 100.
    if (!working.srediKonekciju(server)) throw std::runtime_error("no working connection");
    working.setLookupTables(konto, partner, vrstanal);
    working.otvoriTabele();
    entry = std::make_unique<VoucherEntry>(working, fin, BooksNames{books, pr, "", ""}, year, JournalSettings{},
                                           prompt);
    // The lambda reads the member on each call, so a later change to today reaches the entry.
    entry->setToday([this] { return today; });
}

// Lines alternate a debit on 2000 and a credit on 6000 of the same amount, so an even count
// balances. The default of 2 gives one of each. The first failing step makes the result 0, as does
// a missing voucher id.
long long Workstation::open(double amount, int lines) {
    NewVoucher voucher;
    voucher.vnalid = 11;
    voucher.datum = today;
    voucher.opis = "novi";
    // Why a step failed goes to the test's output.
    auto failed = [](const EntryResult& result) {
        if (!result.ok() && !result.message.empty()) std::fprintf(stderr, "[%d] %s\n", getpid(), result.message.c_str());
        return !result.ok();
    };
    if (failed(entry->startVoucher(voucher))) return 0;
    for (int line = 0; line < lines; ++line) {
        const bool debit = line % 2 == 0;
        if (failed(entry->addLine(lineOf(debit ? "2000" : "6000", debit ? amount : 0, debit ? 0 : amount)))) return 0;
    }
    return entry->voucherId().value_or(0);
}

// && stops at the first failing step and returns false, leaving any earlier steps as they were.
bool Workstation::correct(long long id) {
    return entry->Ispravi1Click([id] { return std::optional<long long>(id); }).ok() &&
           entry->setHeaderField("opis", db::Value("ispravljen")) && entry->BitBtn4Click().ok() &&
           entry->Auriraj1Click().ok();
}

void Workstation::reportMessages() const {
    for (const std::string& message : prompt.messages) std::fprintf(stderr, "[%d] %s\n", getpid(), message.c_str());
}

// The parent gets the child's pid back from fork. The child waits for one gate byte, and a failed
// read exits with 100. An exception leaves failures at 100. _exit skips static destructors and
// atexit handlers in the child, and the cap keeps the count within an exit status.
pid_t spawn(int gate, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child != 0) return child;
    char go = 0;
    if (read(gate, &go, 1) != 1) _exit(100);
    int failures = 100;
    try {
        failures = body();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "[%d] %s\n", getpid(), error.what());
    }
    _exit(failures > 100 ? 100 : failures);
}

// Every child is forked before any byte is written, so all of them block on the same pipe. One 'g'
// per child lets each read take one. A pipe that cannot be made, or a short write, gives -1 for
// every child.
std::vector<int> runAtOnce(size_t count, const std::function<int(size_t)>& body) {
    int gate[2];
    if (pipe(gate) != 0) return std::vector<int>(count, -1);
    std::vector<pid_t> children;
    for (size_t index = 0; index < count; ++index)
        children.push_back(spawn(gate[0], [&body, index] { return body(index); }));
    const std::string go(count, 'g');
    const bool released = write(gate[1], go.data(), go.size()) == static_cast<ssize_t>(go.size());
    close(gate[0]);
    close(gate[1]);
    std::vector<int> failures;
    for (pid_t child : children) failures.push_back(waitForExit(child));
    return released ? failures : std::vector<int>(count, -1);
}

std::array<int, 2> runTwoAtOnce(const std::function<int(size_t)>& body) {
    const std::vector<int> failures = runAtOnce(2, body);
    return {failures[0], failures[1]};
}

}  // namespace tarvo::test
