#include "journal/failover_recovery.h"

#include "data/db/retrying_transaction.h"
#include "journal/dataset_reload.h"

namespace tarvo {

namespace {

// A cut noticed while the answer of a text of several statements was read leaves the session on the server
// that went away; a read moves it to the next one (a write would only be reported there).
void moveToLiveServer(db::Connection& connection) { connection.execute("select 1"); }

}  // namespace

bool cutByFailover(const db::DbError& error, const db::Connection& connection) {
    return db::isConnectionLost(error.code()) && connection.isHostList() && connection.isOpen();
}

unsigned long long runRepeatable(db::Connection& connection, const std::string& sql) {
    try {
        return db::runStatement(connection, sql);
    } catch (const db::DbError& error) {
        if (!cutByFailover(error, connection)) throw;
    }
    moveToLiveServer(connection);
    return db::runStatement(connection, sql);
}

void finishPostCutByFailover(db::Dataset& dataset, db::Connection& connection, const std::string& countWritten,
                             std::string_view keyField) {
    moveToLiveServer(connection);
    if (dataset.state() == db::Dataset::State::Edit) return dataset.post();
    if (dataset.state() != db::Dataset::State::Insert) return;
    if (connection.scalar(countWritten).asInt() == 0) return dataset.post();
    const std::string key = dataset.field(keyField).asString();
    dataset.cancel();
    reloadDataset(dataset);
    dataset.locate(keyField, key);
}

}  // namespace tarvo
