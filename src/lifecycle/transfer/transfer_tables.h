#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/catalogue/firma.h"
#include "data/db/connection.h"
#include "lifecycle/archive/archive_databases.h"

namespace tarvo {

class TDM_firma;

enum class TransferKind { FinNalozi, KifKuf, ObracunPlata };

struct TransferTable {
    std::string name;
    bool ticked = true;
};

struct TransferKindInfo {
    std::string prefix;  // of the file name, "prenos_FINnalozi"
    std::string label;   // "finansijskih naloga"
    std::vector<TransferTable> base;
    std::vector<TransferTable> code;
};
const TransferKindInfo& transferKind(TransferKind kind);

// The voucher types of the target company's books, for the choice of the vouchers to take over.
struct VoucherType {
    int id = 0;
    std::string text;  // id2 + "/" + three-digit id + " - " + opis
};

struct TransferImport {
    std::vector<std::string> base;  // found base tables to take over
    std::vector<std::string> code;  // found code tables to take over
    bool replacePartners = false;   // "potpuno zamijeni"; otherwise the partners are merged
    bool replaceAccounts = false;   // "potpuno zamijeni"; otherwise the chart is completed
    std::optional<int> voucherType; // only vouchers of this type; nothing: the whole tables
};

struct TransferReport {
    std::vector<std::string> errors;
    std::vector<std::string> done;
    bool ok() const { return errors.empty(); }
};

// One row of the partner mapping the user may review before the posting lines are changed.
struct PartnerMapping {
    int pidold = 0;
    int pidnew = 0;
    std::string status;  // "prepoznata" or "novootvorena"
    std::string oldName;  // in the received file
    std::string newName;  // in the company
};

// Moving tables of one company to another through a file (the core of the table-transfer window): the
// export copies the chosen tables into the archive databases and dumps them; the receiving side restores
// the file there and takes the tables over, whole or merged.
class TransferTables {
public:
    TransferTables(TDM_firma& catalogue, TFirma firma, TransferKind kind, ArchiveDatabases archive = {});

    const TFirma& firma() const { return firma_; }
    const TransferKindInfo& kind() const { return transferKind(kind_); }
    // kind + "_f" + company id + "_" + safeIdentifier(name) + ".sql" in the folder.
    std::filesystem::path transferFile(const std::filesystem::path& folder) const;

    // "Prenesi podatke u fajl". Throws db::DbError when the file cannot be written; tables that could not be
    // copied are listed in the report.
    TransferReport prenesiUFajl(const std::vector<std::string>& tables, const std::filesystem::path& file);

    // "Preuzmi podatke iz fajla": the file's tables in the archive databases; returns those holding rows
    // (base tables first, then code tables, in the kind's order). Throws db::DbError.
    std::vector<std::string> preuzmiIzFajla(const std::filesystem::path& file);

    std::vector<VoucherType> vrsteNaloga();

    // "Primi podatke u firmu". A whole table is built aside and swapped in only when complete, so a file
    // that lacks a column leaves the table as it was; vouchers of one type are replaced in one transaction
    // with their ids moved above the target's highest. `review` may change the partner mapping; a new id
    // that is no partner of the company stops the merge before any line is changed.
    using PartnerReview = std::function<void(std::vector<PartnerMapping>&)>;
    TransferReport primiUFirmu(const TransferImport& import, const PartnerReview& review = {});

    // The name of a partner of the company; nothing when there is no such partner.
    std::optional<std::string> partnerName(int id);

private:
    std::string archiveTable(const std::string& table) const;
    std::string companyTable(const std::string& table) const;
    // The tables of one database (the first's), taken whole from the file in one step: all or none.
    bool replaceWhole(const std::vector<std::string>& tables, TransferReport& report);
    bool mergeVouchers(int type, TransferReport& report);
    void mergePartners(const std::string& lineCondition, const PartnerReview& review, TransferReport& report);
    void mergeAccounts(const std::string& lineCondition, TransferReport& report);
    int mapPartner(int oldId, bool& added);

    TDM_firma& catalogue_;
    db::Connection connection_;  // its own, as the transfer always had
    TFirma firma_;
    TransferKind kind_;
    ArchiveDatabases archive_;
    TFirma archiveFirma_;
};

}  // namespace tarvo
