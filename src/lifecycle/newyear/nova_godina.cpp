/*
 * Opens a new business year for one company, or for every company in the catalogue. otvori chooses
 * the companies and calls otvoriFirmu for each one. otvoriFirmu takes the company's lease, creates
 * the new databases (napraviBaze) and makes and fills their tables (prenesiTabele). It then moves
 * the catalogue in one transaction (upisiUKatalog), dropping the databases it created if that
 * fails. After that it carries the opening balances and payroll runs, sets the working month and
 * year, and deletes the kNedovrseneGodine row that marks the year unfinished. virmaniGotovi_ is
 * shared across the companies of one run, so the yearly payment-order database is created and
 * filled only by the first company whose catalogue move succeeds.
 */
#include "lifecycle/newyear/nova_godina.h"

#include <algorithm>

#include "data/catalogue/company_lease.h"
#include "data/catalogue/dm_firma.h"
#include "data/catalogue/identifiers.h"
#include "data/db/bulk_loader.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "data/schema/own_indexes.h"
#include "data/schema/table_definitions.h"
#include "data/schema/table_sets.h"
#include "lifecycle/transfer/prenos.h"
#include "util/strings.h"
#include "util/user_prompt.h"
#include "util/utf8.h"

namespace tarvo {
namespace {

// pocetneOpcije builds one table list per name, in this order; prenesiTabele then walks the lists
// in whatever order the options hold.
constexpr const char* kApplications[] = {"Tarvo", "Kvedo", "Rulenbaro", "Zelu", "Zelu_virmani"};

// The name carries no company id, so one payment-order database serves all companies of a year:
// 2025 gives "virman_2025".
std::string virmanDatabase(int godina) { return "virman_" + std::to_string(godina); }

// Years registered in the catalogue whose opening balances and payroll runs are not carried yet: the
// catalogue changes in one transaction with this row, and the row goes when everything after it is done.
constexpr const char* kNedovrseneGodine = "tarvo_nova_godina";

}  // namespace

// Built by napraviBaze. registracije go into the catalogue's baza table. napravljene holds only
// the databases this run created, so ukloniNapravljeneBaze never drops one that existed before.
struct OtvaranjeNoveGodine::NovaFirma {
    TFirma firma;
    std::vector<std::pair<int, std::string>> registracije;  // vbid, database name
    std::vector<std::string> napravljene;                   // databases this run created
    bool virmani = false;                                   // this company makes the year's payment orders
};

// Each application's table set becomes one list, with every table ticked by its carryOver flag;
// the stanje flags and obracuniZelu keep their defaults from the struct.
NovaGodinaOpcije pocetneOpcije(int godina) {
    NovaGodinaOpcije opcije;
    opcije.godina = godina;
    for (const char* application : kApplications) {
        ListaTabela lista{application, {}};
        for (const TableSetEntry& entry : tableSet(application))
            lista.tabele.emplace_back(std::string(entry.name), entry.carryOver);
        opcije.liste.push_back(std::move(lista));
    }
    return opcije;
}

// Counts account and partner cards on accounts starting with 5 or 6 whose net, rounded to cents,
// is not zero. An invalid finance database name returns "" without running a query. For example, 3
// such cards in 2024 produce "U godini 2024 firme … ima 3 otvorenih kartica…".
std::string upozorenjeZaPrihodeIRashode(db::Connection& connection, const TFirma& stara) {
    if (!isValidDatabaseName(stara.db_fin)) return {};
    const long long open = connection.scalar(
        "select count(*) from (select kontoid from " + stara.db_fin + ".konnal where kontoid like '5%' or kontoid like "
        "'6%' group by kontoid, partnerid having round(sum(duguje)-sum(potrazuje),2)<>0) t").asInt();
    if (open == 0) return {};
    return "U godini " + std::to_string(stara.godina) + " firme " + stara.naziv + " ima " + std::to_string(open) +
           " otvorenih kartica prihoda i rashoda (klase 5 i 6): ušle bi u početno stanje nove godine. Prije "
           "otvaranja nove godine ih zatvorite (\"Završna knjiženja prihoda i rashoda\").";
}

OtvaranjeNoveGodine::OtvaranjeNoveGodine(TDM_firma& catalogue, UserPrompt& prompt, Log log)
    : catalogue_(catalogue), prompt_(prompt), log_(std::move(log)) {}

// The statement is logged before it runs, so the last logged statement may be one that then threw.
void OtvaranjeNoveGodine::execute(const std::string& sql) {
    if (log_) log_(sql);
    catalogue_.MyConnection1().execute(sql);
}

NovaGodinaRezultat OtvaranjeNoveGodine::otvori(const std::optional<TFirma>& staraFirma, const NovaGodinaOpcije& opcije) {
    NovaGodinaRezultat rezultat;
    db::Connection& connection = catalogue_.MyConnection1();
    // Puts the catalogue connection back on its database when otvori returns, including when it
    // throws, because prenesiTabele switches databases.
    db::DatabaseScope restore(connection);
    // Resetting here makes each run create the payment-order database again, for its first
    // successful company.
    virmaniGotovi_ = false;
    // Only four-digit years are accepted; 999 or 10000 stop the run before any company is touched.
    if (opcije.godina < 1000 || opcije.godina > 9999) {
        prompt_.message("Neispravna godina: " + std::to_string(opcije.godina));
        return rezultat;
    }
    if (staraFirma) {
        TFirma stara = *staraFirma;
        // A company already in the target year is either fully open, which is refused, or left
        // unfinished. If unfinished, the year it was opened from comes from kNedovrseneGodine and
        // its databases are reloaded for that year.
        if (stara.godina == opcije.godina) {
            const std::optional<int> izGodine = nedovrsenaGodina(stara.id, opcije.godina);
            if (!izGodine) {
                prompt_.message("Ova godina je već otvorena!");
                rezultat.vecOtvorena = true;
                return rezultat;
            }
            stara.godina = *izGodine;
            catalogue_.GetBazeFirme(stara);
        }
        // A year refused before anything was done ends without the closing message.
        if (!otvoriFirmu(stara, opcije, rezultat) && rezultat.failures.empty()) return rezultat;
    } else {
        // In all-companies mode a company already fully in the target year only gets a message and
        // is skipped. The loop goes on, and zavrsi runs at the end.
        const db::ResultSet firme = connection.query(
            "select id,naziv,tgodina from " + requireDatabaseName(catalogue_.names().ex) + ".firma order by id");
        for (const db::Row& row : firme.rows()) {
            TFirma stara(static_cast<int>(row[0].asInt()), row[1].asString(), static_cast<int>(row[2].asInt()));
            if (stara.godina == opcije.godina) {
                // Only a year whose run was killed half-way is taken up again.
                const std::optional<int> izGodine = nedovrsenaGodina(stara.id, opcije.godina);
                if (!izGodine) {
                    prompt_.message("Godina " + std::to_string(opcije.godina) + " već otvorena u firmi " +
                                    stara.naziv + "!");
                    continue;
                }
                stara.godina = *izGodine;
            }
            if (stara.godina <= 0) continue;  // a company without a business year has nothing to carry over
            catalogue_.GetBazeFirme(stara);
            otvoriFirmu(stara, opcije, rezultat);
        }
    }
    return zavrsi(rezultat);
}

// The failures are appended to the closing message: two failures give "Nije uspjelo (2):" followed
// by one line for each.
NovaGodinaRezultat OtvaranjeNoveGodine::zavrsi(NovaGodinaRezultat& rezultat) {
    std::string text = "OTVARANJE NOVE GODINE JE IZVRŠENO!";
    if (!rezultat.failures.empty()) {
        text += "\n\nNije uspjelo (" + std::to_string(rezultat.failures.size()) + "):";
        for (const std::string& failure : rezultat.failures) text += "\n" + failure;
    }
    prompt_.message(text);
    return rezultat;
}

bool OtvaranjeNoveGodine::otvoriFirmu(const TFirma& stara, const NovaGodinaOpcije& opcije,
                                      NovaGodinaRezultat& rezultat) {
    db::Connection& connection = catalogue_.MyConnection1();
    const std::string& ex = requireDatabaseName(catalogue_.names().ex);
    const std::string firmaText = "Firma br. " + std::to_string(stara.id) + ": ";
    CompanyWork heldFor = CompanyWork::NovaGodina;
    // When another work holds the company, heldFor is set and names that work in the message. The
    // lease object lives until this function returns, and pocetnaStanja renews it before each
    // balance.
    std::optional<CompanyLease> lease =
        CompanyLease::take(catalogue_.connectionParams(), ex, stara.id, CompanyWork::NovaGodina, &heldFor);
    if (!lease) {
        prompt_.message(companyBusyMessage(heldFor) + " (" + stara.naziv + ")!");
        return false;
    }
    // Databases registered for the target year with no unfinished row mean the year is whole, so
    // it is refused. An unfinished row means the catalogue already moved, so database creation,
    // copying and the catalogue step are skipped.
    const bool unfinished = nedovrsenaGodina(stara.id, opcije.godina).has_value();
    const long long registered =
        connection.scalar("select count(*) from " + ex + ".baza where fid=" + std::to_string(stara.id) +
                          " and godina=" + std::to_string(opcije.godina)).asInt();
    if (registered > 0 && !unfinished) {
        prompt_.message("Godina " + std::to_string(opcije.godina) + " već otvorena u firmi " + stara.naziv + "!");
        rezultat.vecOtvorena = true;
        return false;
    }

    // The new company record keeps the old id, name and organisation type, but carries the target
    // year.
    NovaFirma nova{TFirma(stara.id, stara.naziv, opcije.godina), {}, {}, false};
    nova.firma.orgTip = stara.orgTip;
    if (unfinished) {
        // A run killed after the catalogue changed: its databases are whole, what came after is done again.
        catalogue_.GetBazeFirme(nova.firma);
    } else {
        // All four roles must have a valid database in the old year before anything is created,
        // because the tables are copied from them.
        for (DbRole role : {DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op}) {
            if (!isValidDatabaseName(stara.db(role))) {
                rezultat.failures.push_back(firmaText + "nema registrovanu bazu \"" +
                                            std::string(roleInfo(role).naziv) + "\" za godinu " +
                                            std::to_string(stara.godina));
                return false;
            }
        }
        // A database failure ends the company here and leaves the catalogue unchanged. Table-copy
        // failures only add to failures, and the catalogue still moves.
        if (!napraviBaze(stara, nova, opcije, rezultat)) return false;
        prenesiTabele(stara, nova, opcije, rezultat);
        try {
            upisiUKatalog(stara, nova);
        } catch (const std::exception& error) {
            ukloniNapravljeneBaze(nova);
            rezultat.failures.push_back(firmaText + "katalog nije promijenjen, godina " +
                                        std::to_string(opcije.godina) + " nije otvorena: " + error.what());
            return false;
        }
    }
    // The payment-order database counts as done only after the catalogue commits, so a company
    // that failed earlier leaves it to the next company.
    if (nova.virmani) virmaniGotovi_ = true;
    rezultat.otvorene.push_back(stara.id);

    // Only failures from this point on keep the unfinished marker. Table-copy failures recorded
    // earlier do not.
    const size_t failuresBefore = rezultat.failures.size();
    // The order is: finance, material and sales balances first, then the payroll runs, then the
    // payroll balance.
    pocetnaStanja(stara, opcije, false, *lease, rezultat);
    if (opcije.obracuniZelu) obracuniNoveGodine(stara, nova, rezultat);
    pocetnaStanja(stara, opcije, true, *lease, rezultat);
    // In the new pr database's parametar table, the working month is set to 1 and the working year
    // to the target. Each update runs, and fails, on its own.
    const std::string parametar = nova.firma.db_pr + ".parametar";
    for (const std::string& sql :
         {"update " + parametar + " set value=\"1\" where id=\"mjesecRada\"",
          "update " + parametar + " set value=\"" + std::to_string(opcije.godina) + "\" where id=\"godinaRada\""}) {
        try {
            execute(sql);
        } catch (const std::exception& error) {
            rezultat.failures.push_back(firmaText + error.what());
        }
    }
    // A year whose opening balances failed stays unfinished: the next run carries them again.
    if (rezultat.failures.size() == failuresBefore) {
        try {
            execute("delete from " + ex + "." + kNedovrseneGodine + " where fid=" + std::to_string(stara.id) +
                    " and godina=" + std::to_string(opcije.godina));
        } catch (const std::exception& error) {
            rezultat.failures.push_back(firmaText + error.what());
        }
    }
    // Returns true even when later steps failed, because the catalogue already holds the new year.
    return true;
}

// Creates the marker table on first use, so the lookup works on a catalogue that never had one.
// For example, a row (7, 2025, 2024) returns 2024 for fid 7 and godina 2025; no row returns
// nullopt.
std::optional<int> OtvaranjeNoveGodine::nedovrsenaGodina(int fid, int godina) {
    db::Connection& connection = catalogue_.MyConnection1();
    const std::string& ex = requireDatabaseName(catalogue_.names().ex);
    connection.execute("create table if not exists " + ex + "." + kNedovrseneGodine +
                       " (fid int not null, godina int not null, iz_godine int not null, primary key (fid, godina))"
                       " engine=InnoDB");
    const db::ResultSet found = connection.query("select iz_godine from " + ex + "." + kNedovrseneGodine +
                                                 " where fid=" + std::to_string(fid) + " and godina=" +
                                                 std::to_string(godina));
    if (found.empty()) return std::nullopt;
    return static_cast<int>(found.at(0, 0).asInt());
}

bool OtvaranjeNoveGodine::napraviBaze(const TFirma& stara, NovaFirma& nova, const NovaGodinaOpcije& opcije,
                                      NovaGodinaRezultat& rezultat) {
    db::Connection& connection = catalogue_.MyConnection1();
    const std::string& ex = requireDatabaseName(catalogue_.names().ex);
    // For company 7 and year 2025 the suffix is "_7_2025", so a vbaze row named " Finansije "
    // yields "finansije_7_2025".
    const std::string suffix = "_" + std::to_string(stara.id) + "_" + std::to_string(opcije.godina);
    const std::string firmaText = "Firma br. " + std::to_string(stara.id) + ": ";
    try {
        const db::ResultSet roles = connection.query("select id,naziv from " + ex + ".vbaze order by id");
        for (const db::Row& row : roles.rows()) {
            const int vbid = static_cast<int>(row[0].asInt());
            const std::string name = utf8Lower(trimmed(row[1].asString())) + suffix;
            if (!isValidCataloguedName(name)) throw std::invalid_argument("Neispravan naziv baze podataka: \"" + name + "\"");
            nova.registracije.emplace_back(vbid, name);
            // A vbaze row without a known role is still registered in the catalogue, but it sets
            // no role database.
            if (const auto role = roleOfVbid(vbid)) nova.firma.db(*role) = name;
        }
        for (DbRole role : {DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op})
            if (nova.firma.db(role).empty())
                throw std::invalid_argument("Tabela vbaze nema ulogu \"" + std::string(roleInfo(role).naziv) + "\"");
        std::vector<std::string> databases = {nova.firma.db_pr, nova.firma.db_fin, nova.firma.db_mat, nova.firma.db_op};
        // Only the first company of the run, while virmaniGotovi_ is false, adds the payment-order
        // database and handles the Zelu_virmani list.
        if (!virmaniGotovi_) {
            nova.virmani = true;
            databases.push_back(virmanDatabase(opcije.godina));
        }
        for (const std::string& database : databases) {
            // Existing databases are not recorded in napravljene, so a failure never drops them
            // and a database left by an earlier run is reused.
            if (databaseExists(connection, database)) continue;
            execute("create database if not exists " + database + " character set=utf8;");
            nova.napravljene.push_back(database);
        }
        return true;
    } catch (const std::exception& error) {
        // Any throw, including a bad name or a missing role, drops only the databases this call
        // created.
        ukloniNapravljeneBaze(nova);
        rezultat.failures.push_back(firmaText + "baze nove godine nisu kreirane, katalog nije promijenjen: " +
                                    error.what());
        return false;
    }
}

void OtvaranjeNoveGodine::prenesiTabele(const TFirma& stara, const NovaFirma& nova, const NovaGodinaOpcije& opcije,
                                        NovaGodinaRezultat& rezultat) {
    db::Connection& connection = catalogue_.MyConnection1();
    db::DatabaseScope restore(connection);
    const std::string firmaText = "Firma br. " + std::to_string(stara.id) + ": ";
    // A table named in more than one list is handled once, by the first list in the options.
    std::vector<std::string> processed;
    for (const ListaTabela& lista : opcije.liste) {
        if (lista.aplikacija == "Zelu_virmani" && !nova.virmani) continue;
        std::vector<TableSetEntry> entries;
        for (const TableSetEntry& entry : tableSet(lista.aplikacija)) entries.push_back(entry);
        for (const auto& [table, ticked] : lista.tabele) {
            const auto entry = std::find_if(entries.begin(), entries.end(),
                                            [&](const TableSetEntry& e) { return e.name == table; });
            // Names missing from the application's table set are ignored, as are entries whose
            // role is neither "vi" nor a known database role.
            if (entry == entries.end()) continue;
            if (std::find(processed.begin(), processed.end(), table) != processed.end()) continue;
            processed.push_back(table);
            std::string target, source;
            // For "vi" tables, source and target are the payment-order databases of the old and
            // new years.
            if (entry->role == "vi") {
                target = virmanDatabase(opcije.godina);
                source = virmanDatabase(stara.godina);
            } else if (const auto role = roleOfName(entry->role)) {
                target = nova.firma.db(*role);
                source = stara.db(*role);
            } else {
                continue;
            }
            try {
                // The table is created in the target even when unticked. Rows are copied only when
                // it is ticked and the source database exists.
                connection.selectDatabase(target);
                execute(tableDefinition(table));
                addOwnIndexes(connection, {}, table);
                if (!ticked || !databaseExists(connection, source)) continue;
                // Rows are copied in one statement: a table that has any was filled by a killed run. That run's
                // copy may still be running on the server, its rows not yet visible: they are then taken once.
                if (!connection.query("select 1 from " + table + " limit 1").empty()) continue;
                // The column list comes from the target table's shape and is used on both sides,
                // each name quoted by quoteIdentifier. Columns id and naziv give "insert ignore
                // into T.x(id,naziv) select id,naziv from S.x", with the names quoted.
                const db::ResultSet shape = connection.query("select * from " + table + " limit 0");
                std::string columns;
                for (const db::Column& column : shape.columns())
                    columns += (columns.empty() ? "" : ",") + db::quoteIdentifier(column.name);
                execute("insert ignore into " + target + "." + table + "(" + columns + ") select " + columns +
                        " from " + source + "." + table);
            } catch (const std::exception& error) {
                // The table may stay empty; the year goes on and the final message names it.
                rezultat.failures.push_back(firmaText + "tabela " + target + "." + table + ": " + error.what());
            }
        }
    }
}

// In one transaction: the company's year moves, its current databases become "stara", the new ones
// are inserted as "tekuca", and the unfinished marker is written with the old year. replace
// overwrites any earlier marker for the same company and year. Throws reach otvoriFirmu, which
// drops the created databases.
void OtvaranjeNoveGodine::upisiUKatalog(const TFirma& stara, const NovaFirma& nova) {
    db::Connection& connection = catalogue_.MyConnection1();
    const std::string& ex = requireDatabaseName(catalogue_.names().ex);
    const std::string fid = std::to_string(stara.id);
    const std::string godina = std::to_string(nova.firma.godina);
    db::runTransaction(
        connection,
        [&] {
            execute("update " + ex + ".firma set tgodina=" + godina + " where id=" + fid);
            execute("update " + ex + ".baza set status=\"stara\" where fid=" + fid + " and status=\"tekuca\"");
            for (const auto& [vbid, name] : nova.registracije)
                execute("insert into " + ex + ".baza(naziv,vbid,fid,godina,status) values(" + sqlQuoted(name) + "," +
                        std::to_string(vbid) + "," + fid + "," + godina + ",\"tekuca\")");
            execute("replace into " + ex + "." + kNedovrseneGodine + " values(" + fid + "," + godina + "," +
                    std::to_string(stara.godina) + ")");
        },
        {.isolation = db::Isolation::ServerDefault});
}

// Drops in reverse creation order. A failed drop is ignored, so the loop still tries the rest.
void OtvaranjeNoveGodine::ukloniNapravljeneBaze(const NovaFirma& nova) {
    for (auto it = nova.napravljene.rbegin(); it != nova.napravljene.rend(); ++it) {
        try {
            execute("drop database if exists " + *it);
        } catch (const std::exception&) {
            // Left behind empty of any registration; a later run reuses it.
        }
    }
}

// With zelu false it handles the finance, material and sales balances; with zelu true it handles
// the payroll one ("opl"). Each failure is shown and recorded, and the loop goes on.
void OtvaranjeNoveGodine::pocetnaStanja(const TFirma& stara, const NovaGodinaOpcije& opcije, bool zelu,
                                        CompanyLease& lease, NovaGodinaRezultat& rezultat) {
    struct Stanje {
        bool on;
        const char* vbNaziv;
        const char* aplikacija;
    };
    const std::vector<Stanje> stanja =
        zelu ? std::vector<Stanje>{{opcije.stanjeZelu, "opl", "Zelu"}}
             : std::vector<Stanje>{{opcije.stanjeTarvo, "finansije", "Tarvo"},
                                   {opcije.stanjeKvedo, "materijal", "Kvedo"},
                                   {opcije.stanjeRulenbaro, "prodaja", "Rulenbaro"}};
    for (const Stanje& stanje : stanja) {
        if (!stanje.on) continue;
        // Balances carry only into the next year: 2024 to 2025 passes, while opening 2026 from
        // 2024 reports the problem and skips.
        if (opcije.godina != stara.godina + 1) {
            const std::string text = "Početno stanje u " + std::string(stanje.aplikacija) +
                                     " se prenosi samo u godinu poslije " + std::to_string(stara.godina) +
                                     ", a otvorena je godina " + std::to_string(opcije.godina) + ": nije preneseno.";
            prompt_.message(text);
            rezultat.failures.push_back(text);
            continue;
        }
        try {
            if (log_) log_("početno stanje: " + std::string(stanje.vbNaziv));
            // The lease is renewed before each balance and passed on, so a long transfer keeps the
            // company held.
            lease.renew();
            prenesiPocetnoStanje(catalogue_, stara, stanje.vbNaziv, &lease);
        } catch (const std::exception& error) {
            const std::string text = "Greška pri prenosu početnog stanja u " + std::string(stanje.aplikacija) + "!";
            prompt_.message(text + "\n" + error.what());
            rezultat.failures.push_back("Firma br. " + std::to_string(stara.id) + ": " + text + " " + error.what());
        }
    }
}

void OtvaranjeNoveGodine::obracuniNoveGodine(const TFirma& stara, const NovaFirma& nova, NovaGodinaRezultat& rezultat) {
    const std::string godina = std::to_string(nova.firma.godina);
    const std::string& oldOp = stara.db_op;
    const std::string& newOp = nova.firma.db_op;
    // s selects the old payroll runs that belong to the new year, either by godina or by a payment
    // date inside it: for 2025, between "2025.01.01" and "2025.12.31". t selects their obrad rows,
    // and obradosnova rows follow through those obrad ids.
    const std::string s = oldOp + ".obracun sgo where sgo.godina=" + godina + " or sgo.datisplate between \"" + godina +
                          ".01.01\" and \"" + godina + ".12.31\"";
    const std::string t = oldOp + ".obrad psg where psg.obracunid in (select id from " + s + ")";
    // Carried already by a run killed after it.
    try {
        if (!catalogue_.MyConnection1().query("select 1 from " + newOp + ".obracun limit 1").empty()) return;
    } catch (const db::DbError&) {
        // No such table: the statements below say so.
    }
    const std::string statements[] = {
        "insert into " + newOp + ".obracun select * from " + s,
        "insert into " + newOp + ".obrad select * from " + oldOp + ".obrad sg where sg.obracunid in (select id from " +
            s + ")",
        "insert into " + newOp + ".obradosnova select * from " + oldOp +
            ".obradosnova sg where sg.obradid in (select id from " + t + ")",
    };
    // Each statement runs on its own. A failure is shown and recorded, and the next statement
    // still runs.
    for (const std::string& sql : statements) {
        try {
            execute(sql);
        } catch (const std::exception& error) {
            const std::string text = "Firma br. " + std::to_string(stara.id) +
                                     ": Greška pri prenosu obračuna koji pripadaju novoj godini (Zelu) - možda ni ne "
                                     "postoje?!\r\n" + sql;
            prompt_.message(text);
            rezultat.failures.push_back(text + " " + error.what());
        }
    }
}

}  // namespace tarvo
