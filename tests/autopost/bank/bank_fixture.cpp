/*
 * Builds the bank-statement catalogue for import tests. The tables are created in the ex database
 * and filled with one partner rule and two account rules for company kFid, plus a partner rule for
 * kFid + 1. The insert ids of the kFid rules are kept for comparison with what an import reports.
 * target() points imports at kFid and kAccount in that database, importFixture() reads a named
 * file from BANK_FIXTURES over the same connection, and count() reads row counts back.
 */
#include "bank_fixture.h"

#include <filesystem>

#include "data/schema/bank_statement_tables.h"

namespace tarvo::test {

BankCatalogue::BankCatalogue() : connection(exDb.connect()) {
    for (const TableDefinition& table : bankStatementTableDefinitions()) connection.execute(table.sql);
    const std::string fid = std::to_string(kFid);
    connection.execute("insert into rjecnik_partnera (fid, racun, naziv, partner_id) values (" + fid +
                       ",'BA393385804800211234','Alfa d.o.o.',1)");
    alfaRule = static_cast<long long>(connection.lastInsertId());
    // Another company's rule for the same account must not count.
    connection.execute("insert into rjecnik_partnera (fid, racun, naziv, partner_id) values (" + std::to_string(kFid + 1) +
                       ",'BA391011111111111111','Nepoznata firma',9)");
    // The fee rule has an empty account and the key 'provizija'.
    connection.execute("insert into rjecnik_konta (fid, racun, kljuc, konto_id) values (" + fid + ",'','provizija','5530')");
    feeRule = static_cast<long long>(connection.lastInsertId());
    // This rule has an account and an empty key, and sets both konto_id and e1konto_id, with
    // procenat1 60 and procenat2 40.
    connection.execute("insert into rjecnik_konta (fid, racun, kljuc, konto_id, e1konto_id, procenat1, procenat2) values (" +
                       fid + ",'BA391020500000106698','','4520','4521',60,40)");
    taxRule = static_cast<long long>(connection.lastInsertId());
}

bank::ImportTarget BankCatalogue::target() const {
    bank::ImportTarget target;
    target.ex = exDb.name();
    target.fid = kFid;
    target.racun = kAccount;
    return target;
}

std::string BankCatalogue::fixturePath(const std::string& name) const {
    return (std::filesystem::path(BANK_FIXTURES) / name).string();
}

bank::ImportReport BankCatalogue::importFixture(const std::string& name) {
    return bank::importStatementFile(connection, target(), fixturePath(name));
}

// The where text goes into the SQL as given, and the table is qualified with the ex database's
// name.
long long BankCatalogue::count(const std::string& table, const std::string& where) {
    return connection.scalar("select count(*) from " + exDb.name() + "." + table + " where " + where).asInt();
}

}  // namespace tarvo::test
