#pragma once
// On a Galera cluster a read may run before the node applied what other nodes committed just before. While a
// CausalReads lives, the connection's reads wait for that (wsrep_sync_wait=1); a server without the
// variable reads as it always does.

namespace tarvo::db {

class Connection;

// Makes every later read of the session causal; false where the server knows no such setting.
bool makeReadsCausal(Connection& connection);

class CausalReads {
public:
    explicit CausalReads(Connection& connection);
    ~CausalReads();
    CausalReads(const CausalReads&) = delete;
    CausalReads& operator=(const CausalReads&) = delete;

private:
    Connection& connection_;
    bool set_ = false;
};

}  // namespace tarvo::db
