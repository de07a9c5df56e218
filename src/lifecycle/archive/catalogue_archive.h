#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lifecycle/archive/archive_databases.h"

namespace tarvo {

class TDM_firma;

enum class ArchiveKind { Safety, Permanent };

struct ArchiveRequest {
    // One company year (id, year); nothing for every company and year of the local server.
    std::optional<std::pair<int, int>> company;
    ArchiveKind kind = ArchiveKind::Safety;
    // Permanent only: the latest permanent archive of the company year is removed once the new one exists.
    bool replace = false;
    // Safety only: archive even when nothing changed (before a receive overwrites the data).
    bool force = false;
    std::filesystem::path folder;
};

struct ArchiveResult {
    std::vector<int> made;          // catalogue ids of the archives written
    std::vector<std::string> errors;  // every failure; an empty list means every group went through
    bool ok() const { return errors.empty(); }
};

using ArchiveLog = std::function<void(const std::string& line)>;
// Called after each table written to an archive file (for progress).
using ArchiveProgress = std::function<void(const std::string& table)>;

// Number of safety archives kept per company year.
inline constexpr int kSafetyArchivesKept = 7;

// The archive folder: `dirArhive` when set, else the family folder's "arhiva".
std::filesystem::path defaultArchiveFolder(TDM_firma& catalogue);
// "kelma_" + six-digit id + ".xsql".
std::string archiveFileName(int id);

// The catalogue method: copies each company year into the archive databases, dumps them into a file of
// its own and registers it in `katalogarhiva`. A file is complete on disk before its row is committed,
// never overwrites another, and old archives are removed only after the new one is in place.
class CatalogueArchiver {
public:
    CatalogueArchiver(TDM_firma& catalogue, ArchiveDatabases archive = {});

    ArchiveResult novaArhiva(const ArchiveRequest& request, const ArchiveLog& log,
                             const ArchiveProgress& progress = {});

private:
    TDM_firma& catalogue_;
    ArchiveDatabases archive_;
};

}  // namespace tarvo
