#pragma once
#include <string>

#include "data/catalogue/roles.h"

namespace tarvo {

namespace db {
class Connection;
}

// The four databases on the catalogue's server that hold the company year archived or restored last.
// Tests give them names of their own, since the real ones are shared by every workstation.
struct ArchiveDatabases {
    std::string pr = "x_prodaja";
    std::string fin = "x_finansije";
    std::string mat = "x_materijal";
    std::string op = "x_opl";

    const std::string& of(DbRole role) const;
    // Creates those that are missing; a fresh server has none of them.
    void ensureExist(db::Connection& connection) const;
};

}  // namespace tarvo
