#pragma once
// A new company is made out of sight of the catalogue: its databases are created and filled first, and
// the company with its registrations appears in one transaction at the end. Until then a row of our own
// says which company id and year the databases are being made for, so that what a killed run left behind
// is found and removed by the next new company or the next start.
#include <string>
#include <vector>

namespace tarvo {

namespace db {
class Connection;
struct ConnectionParams;
}  // namespace db

// The databases of company `fid` in year `godina` as the catalogue would register them: for each role of
// `vbaze` (in its order) its id and the name role + "_" + fid + "_" + year.
struct RoleDatabase {
    int vbid;
    std::string role;
    std::string name;
};
std::vector<RoleDatabase> companyDatabases(db::Connection& connection, const std::string& ex, int fid, int godina);

// Marks `fid` and `godina` as being made, committed at once.
void markUnfinishedCompany(db::Connection& connection, const std::string& ex, int fid, int godina);
// The statement that removes the mark, for the transaction that registers the company.
std::string unfinishedCompanyDoneSql(const std::string& ex, int fid);

// Removes the databases of unregistered company `fid` and its mark; the caller holds the company's lease.
// Throws db::DbError.
void dropUnfinishedCompany(db::Connection& connection, const std::string& ex, int fid, int godina);

// Removes the databases of every company a killed run left unfinished (never one that is registered, and
// never one another run is still making) and their marks. Returns what could not be removed.
std::vector<std::string> removeUnfinishedCompanies(db::Connection& connection, const db::ConnectionParams& server,
                                                   const std::string& ex);

}  // namespace tarvo
