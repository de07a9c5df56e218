#include "data/catalogue/company_lease.h"

#include <chrono>
#include <thread>
#include <utility>

#include "data/catalogue/identifiers.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"

namespace tarvo {
namespace {

constexpr const char* kLeaseTable = "tarvo_zakup";
// A run on another node cannot be asked whether it still lives; one that has not renewed its lease for
// this long is taken to be dead.
constexpr int kAbandonedAfterMinutes = 10;

// The server a connection works on, as the lease row names it: node names repeat on one machine.
constexpr const char* kServerSql = "concat(@@hostname,':',@@port)";

// The server notices a killed program's session a moment after the program died, and a run killed just
// before it gave the lease back is often rerun at once: its session is given that moment to end.
constexpr auto kSessionEndWait = std::chrono::seconds(3);
constexpr auto kSessionPoll = std::chrono::milliseconds(100);

bool sessionEnds(db::Connection& connection, const std::string& id) {
    const auto deadline = std::chrono::steady_clock::now() + kSessionEndWait;
    for (;;) {
        if (connection.scalar("select count(*) from information_schema.processlist where id=" + id).asInt() == 0)
            return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kSessionPoll);
    }
}

}  // namespace

std::string companyBusyMessage(CompanyWork work) {
    switch (work) {
        case CompanyWork::NovaFirma: return "Firma se upravo kreira na drugoj radnoj stanici";
        case CompanyWork::NovaGodina: return "Godina se upravo otvara na drugoj radnoj stanici";
        case CompanyWork::PocetnoStanje: return "Početno stanje se upravo prenosi na drugoj radnoj stanici";
        case CompanyWork::AutomatskoKontiranje: return "Automatsko kontiranje se upravo radi na drugoj radnoj stanici";
    }
    return {};
}

std::optional<CompanyLease> CompanyLease::take(const db::ConnectionParams& server, const std::string& ex, int fid,
                                               CompanyWork work, CompanyWork* heldFor) {
    db::Connection connection(server);
    const std::string table = requireDatabaseName(ex) + "." + kLeaseTable;
    const std::string id = std::to_string(fid);
    connection.execute("create table if not exists " + table +
                       " (fid int not null primary key, posao tinyint not null, server varchar(200) not null,"
                       " veza bigint unsigned not null, obnovljen datetime not null) engine=InnoDB");
    // Every statement commits on its own: the row must be visible to every other run at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            db::runStatement(connection, "insert into " + table + " values (" + id + "," +
                                             std::to_string(static_cast<int>(work)) + "," + kServerSql +
                                             ",connection_id(),now())");
            return CompanyLease(std::move(connection), table, fid);
        } catch (const db::DbError& error) {
            if (error.code() != db::kDuplicateKeyError) throw;
        }
        const db::ResultSet holder = connection.query(
            "select posao, veza, server=" + std::string(kServerSql) + ", obnovljen < now() - interval " +
            std::to_string(kAbandonedAfterMinutes) + " minute, server from " + table + " where fid=" + id);
        if (holder.empty()) continue;
        const std::string veza = holder.at(0, 1).asString();
        const bool here = holder.at(0, 2).asInt() == 1;
        const bool gone = here ? sessionEnds(connection, veza) : holder.at(0, 3).asInt() == 1;
        if (!gone) {
            if (heldFor) *heldFor = static_cast<CompanyWork>(holder.at(0, 0).asInt());
            return std::nullopt;
        }
        // Only the dead run's row goes: another run may have taken it over a moment ago.
        db::runStatement(connection, "delete from " + table + " where fid=" + id + " and veza=" + veza +
                                         " and server='" + connection.escape(holder.at(0, 4).asString()) + "'");
    }
    if (heldFor) *heldFor = work;
    return std::nullopt;
}

CompanyLease::CompanyLease(db::Connection connection, std::string table, int fid)
    : connection_(std::move(connection)), table_(std::move(table)), fid_(fid) {}

CompanyLease::CompanyLease(CompanyLease&& other) noexcept
    : connection_(std::move(other.connection_)), table_(std::move(other.table_)), fid_(other.fid_),
      held_(std::exchange(other.held_, false)) {}

CompanyLease& CompanyLease::operator=(CompanyLease&& other) noexcept {
    if (this != &other) {
        release();
        connection_ = std::move(other.connection_);
        table_ = std::move(other.table_);
        fid_ = other.fid_;
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

CompanyLease::~CompanyLease() { release(); }

void CompanyLease::release() noexcept {
    if (!std::exchange(held_, false)) return;
    try {
        db::runStatement(connection_, "delete from " + table_ + " where fid=" + std::to_string(fid_) +
                                          " and veza=connection_id()");
    } catch (const std::exception&) {
        // The connection is gone, and with it the lease: the next run takes the row over.
    }
}

void CompanyLease::renew() {
    db::runStatement(connection_, "update " + table_ + " set obnovljen=now() where fid=" + std::to_string(fid_) +
                                      " and veza=connection_id()");
}

}  // namespace tarvo
