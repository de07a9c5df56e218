#pragma once
// Work that makes or replaces a company's databases and catalogue rows (a new company, a new year, the
// opening-balance transfer), and automatic posting, runs for one company at a time, across workstations and cluster nodes. A
// server lock would not do: GET_LOCK does not replicate, and the DDL of a new year commits any open
// transaction. The lease is a committed row of our own, unique per company, held by a connection of its
// own; the row goes when the work ends. A row whose connection is gone, or that has not been renewed for
// a few minutes on another node, was left by a killed run and is taken over.
#include <optional>
#include <string>

#include "data/db/connection.h"

namespace tarvo {

enum class CompanyWork { NovaFirma, NovaGodina, PocetnoStanje, AutomatskoKontiranje };

// What the user is told when another workstation holds the company for `work`.
std::string companyBusyMessage(CompanyWork work);

class CompanyLease {
public:
    // The lease of company `fid` for `work`, in the catalogue `ex` on the server of `server`; nothing when
    // another run holds it (`heldFor` then says for what). Throws db::DbError.
    static std::optional<CompanyLease> take(const db::ConnectionParams& server, const std::string& ex, int fid,
                                            CompanyWork work, CompanyWork* heldFor = nullptr);

    CompanyLease(CompanyLease&&) noexcept;
    CompanyLease& operator=(CompanyLease&&) noexcept;
    ~CompanyLease();

    // Keeps the lease from looking abandoned during long work.
    void renew();

private:
    CompanyLease(db::Connection connection, std::string table, int fid);
    void release() noexcept;

    db::Connection connection_;
    std::string table_;
    int fid_;
    bool held_ = true;
};

}  // namespace tarvo
