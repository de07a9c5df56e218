/*
 * Holds one open company year: a connection to its pr database, one to its finance database, and
 * the datasets the windows read from them. The order of calls matters. srediKonekciju or setujBaze
 * puts the connections in place, otvoriTabele builds and opens the datasets, and zatvoriTabele or
 * zatvoriKonekcije closes them. Lookups tie datasets together, so vrstanal, konto and partner are
 * built before the tables that look into them. Dataset objects survive reopening through reopenAs,
 * and the local parameter table is cached until the pr database changes.
 */
#include "data/company_year/tdatamodule1.h"

#include "data/catalogue/identifiers.h"
#include "data/db/bulk_loader.h"
#include "data/db/error.h"

namespace tarvo {
namespace {

constexpr const char* kNoConnection = "Nema potrebne konekcije! Napuštam aplikaciju!";
constexpr const char* kDefaultKonnalIndex = "nalogid;rbr;id";

constexpr const char* kDefizQuery =
    "SELECT defiz.id, defiz.iid, defiz.sekcija, defiz.opis, defiz.atribut, defiz.kljuc, defiz.imefonta, "
    "defiz.stilfonta, defiz.velfonta, defiz.xpos, defiz.ypos, defiz.sirina, defiz.redova, defiz.prikaziopis, "
    "defiz.linetype, defiz.lx, defiz.ly, defiz.ltox, defiz.ltoy, defiz.akfmt, defiz.opfmt, defiz.brushcolor, "
    "defiz.spejsing, defiz.vrvpomak FROM defiz";

// The windows hold on to the tables (drop-down lists, lookups of the working copy), so a table opened
// again keeps its object and only takes the new definition.
void reopenAs(std::unique_ptr<db::Dataset>& slot, db::Dataset fresh) {
    // Only a first opening allocates; later ones move the new definition into the object already
    // handed out.
    if (slot) *slot = std::move(fresh);
    else slot = std::make_unique<db::Dataset>(std::move(fresh));
}

void tableOf(std::unique_ptr<db::Dataset>& slot, db::Connection& connection, const std::string& table,
             const char* index = "") {
    reopenAs(slot, db::Dataset::table(connection, table));
    // The index is set after every reopen, because the fresh definition carries none.
    slot->setIndexFields(index);
}

}  // namespace

TDataModule1::TDataModule1(UserPrompt& prompt) : prompt_(prompt) {}

void TDataModule1::copyFrom(const TFirma& firma) {
    db_pr = firma.db_pr;
    db_fin = firma.db_fin;
    db_mat = firma.db_mat;
    db_op = firma.db_op;
    hostPr = firma.hostPr;
    hostFin = firma.hostFin;
    hostMat = firma.hostMat;
    hostOp = firma.hostOp;
}

RoleNames TDataModule1::roles() const { return RoleNames{db_fin, db_mat, db_op, db_pr}; }

db::ConnectionParams TDataModule1::paramsFor(const std::string& host, const std::string& database) const {
    // Copying server_ keeps user, password and port; an empty host keeps the server's host.
    db::ConnectionParams params = server_;
    if (!host.empty()) params.host = host;
    params.database = database;
    return params;
}

bool TDataModule1::connectOne(db::Connection& connection, const std::string& host, const std::string& database) {
    try {
        // Any exception, whether from the name check or from open, becomes false, and its text is
        // not kept.
        requireDatabaseName(database);
        connection.open(paramsFor(host, database));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TDataModule1::setujBaze() {
    // The cached parameters came from the old pr database, so they are dropped before switching.
    parameters_.reset();
    // Closed connections are skipped; srediKonekciju opens them later with the new names.
    for (auto [connection, host, database] : {std::tuple{&pr_, &hostPr, &db_pr}, std::tuple{&fin_, &hostFin, &db_fin}}) {
        if (!connection->isOpen()) continue;
        // An empty host is compared as server_.host. On the same host only the default database
        // changes, and otherwise the connection is reopened.
        const bool sameServer = connection->params().host == (host->empty() ? server_.host : *host);
        try {
            requireDatabaseName(*database);
            if (sameServer) connection->selectDatabase(*database);
            else connection->open(paramsFor(*host, *database));
        } catch (const std::exception& error) {
            prompt_.message("Baza " + *database + " se ne može otvoriti:\n" + error.what());
            return false;
        }
    }
    return true;
}

bool TDataModule1::srediKonekciju() {
    // pr is tried first, and fin is not tried if it fails. Connections already open are left as
    // they are.
    if (!pr_.isOpen() && !connectOne(pr_, hostPr, db_pr)) {
        prompt_.message(kNoConnection);
        return false;
    }
    if (!fin_.isOpen() && !connectOne(fin_, hostFin, db_fin)) {
        prompt_.message(kNoConnection);
        return false;
    }
    return true;
}

void TDataModule1::zatvoriKonekcije() {
    zatvoriTabele();
    parameters_.reset();
    pr_.close();
    fin_.close();
}

std::string TDataModule1::qualified(const std::string& prefix, const std::string& table) const {
    // The prefix is joined without a separator, so it carries its own dot: "finansije_3_2024." +
    // "konto".
    return prefix.empty() ? table : prefix + table;
}

void TDataModule1::otvoriTabele() {
    // Closing first makes a second call reopen everything from scratch.
    zatvoriTabele();
    tableOf(parametar_, pr_, "parametar");
    tableOf(partner_, pr_, qualified(prefixes.partner, "partner"), "naziv");
    tableOf(izvjestaj_, pr_, "izvjestaj");
    reopenAs(defiz_, db::Dataset::query(pr_, kDefizQuery, "defiz"));
    defiz_->setIndexFields("iid;sekcija;id");
    tableOf(konto_, fin_, qualified(prefixes.konto, "konto"), "id");
    tableOf(vrstanal_, fin_, "vrstanal", "id");
    tableOf(nalog_, fin_, "nalog", "vnalid;id");
    // These lookups read vrstanal_, which is why it is built just before nalog_.
    nalog_->addLookupField("nazivVrsteNaloga", "vnalid", *vrstanal_, "id", "opis");
    nalog_->addLookupField("vnalid2", "vnalid", *vrstanal_, "id", "id2");
    // `1=0` gives konnal its columns with no rows until prikaziStavkeNaloga narrows it to one
    // voucher.
    reopenAs(konnal_, db::Dataset::query(fin_, "select * from konnal where 1=0", "konnal"));
    // konnalIndex_ is used so that a sort list set earlier survives reopening.
    konnal_->setIndexFields(konnalIndex_);
    konnal_->addLookupField("nazivKonta", "kontoid", *konto_, "id", "naziv");
    konnal_->addLookupField("nazivPartnera", "partnerid", *partner_, "id", "naziv");
    konnal_->addLookupField("partnerid2", "partnerid", *partner_, "id", "id2");
    tableOf(fpogidok_, fin_, "fpogidok", "id");
    fpogidok_->addLookupField("opisVrsteNaloga", "vnalid", *vrstanal_, "id", "opis");
    tableOf(sfkidok_, fin_, "sfkidok");
    sfkidok_->addLookupField("opisPogleda", "fpogidok_id", *fpogidok_, "id", "opis");
    tableOf(dsfkidok_, fin_, "dsfkidok", "sfkidok_id;redoslijed");
    dsfkidok_->addLookupField("opisSheme", "sfkidok_id", *sfkidok_, "id", "opis");

    // The year's voucher headers are read when a window shows them (MyTable_nalog).
    for (db::Dataset* dataset : {parametar_.get(), partner_.get(), izvjestaj_.get(), defiz_.get(), konto_.get(),
                                 vrstanal_.get(), konnal_.get(), fpogidok_.get(), sfkidok_.get(), dsfkidok_.get()}) {
        // nalog_ is deliberately absent here; MyTable_nalog opens it on demand.
        dataset->open();
    }
    // If an open throws, open_ stays false, since zatvoriTabele cleared it first.
    open_ = true;
}

void TDataModule1::zatvoriTabele() {
    // Slots are closed in reverse build order, and null slots from before the first otvoriTabele
    // are skipped.
    for (auto* dataset : {&dsfkidok_, &sfkidok_, &fpogidok_, &konnal_, &nalog_, &vrstanal_, &konto_, &defiz_,
                          &izvjestaj_, &partner_, &parametar_}) {
        if (*dataset) (*dataset)->close();
    }
    open_ = false;
}

db::Dataset& TDataModule1::MyTable_nalog() {
    // After zatvoriTabele, open_ is false and nalog_ is returned closed.
    if (open_ && !nalog_->isOpen()) nalog_->open();
    return *nalog_;
}

void TDataModule1::refreshShownVouchers() {
    // The null check covers calls made before the first otvoriTabele.
    if (nalog_ && nalog_->isOpen()) nalog_->refresh();
}

void TDataModule1::prikaziStavkeNaloga(long long nalogid) {
    // The id is an integer written with to_string, so the filter needs no quoting.
    konnal_->setSql("select * from konnal where nalogid = " + std::to_string(nalogid));
    if (!konnal_->isOpen()) konnal_->open();
}

std::string TDataModule1::setKonnalIndex(const std::string& fields) {
    // The list is stored first so the next otvoriTabele uses it even while konnal is closed.
    konnalIndex_ = fields;
    if (konnal_ && konnal_->isOpen()) {
        try {
            konnal_->setIndexFields(fields);
        } catch (const db::DbError&) {
            konnalIndex_ = kDefaultKonnalIndex;
            konnal_->setIndexFields(konnalIndex_);
        }
    }
    return konnalIndex_;
}

ParameterTable& TDataModule1::parameters() {
    // The table is read from pr_ on first use and kept until setujBaze or zatvoriKonekcije drops
    // it.
    if (!parameters_) parameters_ = std::make_unique<ParameterTable>(localParameters(pr_, db_pr));
    return *parameters_;
}

std::string TDataModule1::getParam(const std::string& key) { return parameters().getParam(key); }

std::string TDataModule1::sgetParam(const std::string& key, const std::string& defaultValue) {
    return parameters().sgetParam(key, defaultValue);
}

bool TDataModule1::setParam(const std::string& key, const std::string& value) {
    return parameters().setParam(key, value);
}

void TDataModule1::RekalkUkupno(long long nalogid) {
    const std::string id = std::to_string(nalogid);
    // Each total is rounded to two decimals, and ifnull gives 0 when there are no lines; for
    // example, duguje lines of 10.25 and 5.5 give ukdug 15.75.
    fin_.execute("update nalog set ukdug=(select ifnull(round(sum(duguje),2),0) from konnal where nalogid=" + id +
                 "), ukpot=(select ifnull(round(sum(potrazuje),2),0) from konnal where nalogid=" + id +
                 ") where id=" + id);
}

std::string TDataModule1::substitute(std::string_view sql, const std::vector<SqlKey>& keys) const {
    // Role placeholders are filled from roles(), which orders the names fin, mat, op, pr.
    return substituteSql(sql, prefixes, keys, roles());
}

}  // namespace tarvo
