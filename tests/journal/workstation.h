#pragma once
// A workstation with one company year open, in a process of its own when several write at once: its own
// connections to the server (or to a node of a cluster), the voucher entry over the shared working copy.
#include <sys/types.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "data/db/dataset.h"
#include "journal/voucher_entry.h"
#include "journal/working_database.h"
#include "util/user_prompt.h"

namespace tarvo::test {

// The tables a workstation needs, on the server of `admin`: books with two accounts and voucher type 11, the
// partners, and the working copy.
void createWorkstationTables(db::Connection& admin, const std::string& work, const std::string& pr,
                             const std::string& books);

struct Workstation {
    static constexpr int kYear = 2024;

    // The entry's business year is `year`, and its today the 15th of March of that year.
    Workstation(const db::ConnectionParams& server, const std::string& work, const std::string& pr,
                const std::string& books, int year = kYear);

    // A voucher typed and left open; its id, or 0 when something failed.
    long long open(double amount, int lines = 2);
    // "Ispravi" of a posted voucher, a changed description, and posting again.
    bool correct(long long id);
    void reportMessages() const;

    db::Connection fin;
    ScriptedPrompt prompt;
    TDMlokalni working;
    db::Dataset konto;
    db::Dataset partner;
    db::Dataset vrstanal;
    Date today;
    std::unique_ptr<VoucherEntry> entry;
};

// A child process that waits at the gate (a pipe's read end), runs `body` and exits with the number of
// failures it counted (test::waitForExit reads it).
pid_t spawn(int gate, const std::function<int()>& body);
// `body(0)` … `body(count - 1)` in child processes released at the same moment: the failures each counted
// (-1 when it did not end normally).
std::vector<int> runAtOnce(size_t count, const std::function<int(size_t)>& body);
std::array<int, 2> runTwoAtOnce(const std::function<int(size_t)>& body);

}  // namespace tarvo::test
