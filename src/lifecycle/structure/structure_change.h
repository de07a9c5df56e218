#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/connection.h"

namespace tarvo {

class TDM_firma;
class TFirma;
struct ArchiveDatabases;
struct CatalogueNames;

namespace lifecycle {

// One database a structure change runs against.
struct StructureTarget {
    std::string server;
    std::string database;
    bool pointOfSale = false;  // a register's database, often on a remote machine
    bool optional = false;     // a sibling program's database, which an installation without it lacks
};

enum class StructureMode {
    ByStatement,  // "IZVRŠI PROMJENE": the line rule, also on the archive databases
    WholeScript,  // "PROMIJENI V.2": the streaming runner, without the archive databases
};

// The shared databases every company's change also touches, named by the caller so that tests use their own.
struct SharedDatabases {
    std::string materijal = "p_materijal";
    std::string finansije = "p_finansije";
    std::string prodaja = "p_prodaja";
};

// Registers of the company year, its four databases, the year's "virman_" database on the op host, the
// shared working databases and, statement by statement only, the archive databases.
std::vector<StructureTarget> structureTargets(db::Connection& catalogue, const CatalogueNames& names,
                                              const TFirma& firma, StructureMode mode,
                                              const SharedDatabases& shared, const ArchiveDatabases& archive);

// A statement of the line rule: it ends at a line whose last character, trailing blanks and CR aside, is ";".
struct LineStatement {
    size_t number = 0;  // from 1, in script order
    size_t line = 0;    // the line it begins on, from 1
    std::string text;   // its lines joined with "\n"
    bool terminated = true;
};
std::vector<LineStatement> splitByLineRule(std::string_view script);

struct StructureLog {
    std::vector<std::string> ok;       // "Uspješni upiti:"
    std::vector<std::string> failed;   // "Neuspješni upiti:"
    std::vector<std::string> skipped;  // optional databases that do not exist
};

// Opens a connection to a target's server; the run makes one per target and drops it afterwards.
using TargetConnector = std::function<db::Connection(const StructureTarget& target)>;

// Connects as the catalogue does (its user, password and server rule), with a short connect time-out for
// registers, which often sit on machines that are switched off.
TargetConnector catalogueConnector(const TDM_firma& catalogue);
inline constexpr unsigned kPointOfSaleConnectTimeout = 5;

// Runs the script against every target. Nothing stops the run: each statement and each unreachable target
// lands in one of the two logs, a failed statement with its number and the server's message; an optional
// target whose database does not exist is only listed as skipped.
StructureLog applyStructureChange(const std::vector<StructureTarget>& targets, const std::filesystem::path& script,
                                  StructureMode mode, const TargetConnector& connect);

}  // namespace lifecycle
}  // namespace tarvo
