#include "lifecycle/newyear/nova_godina.h"

#include <algorithm>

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

constexpr const char* kApplications[] = {"Tarvo", "Kvedo", "Rulenbaro", "Zelu", "Zelu_virmani"};

std::string virmanDatabase(int godina) { return "virman_" + std::to_string(godina); }

}  // namespace

struct OtvaranjeNoveGodine::NovaFirma {
    TFirma firma;
    std::vector<std::pair<int, std::string>> registracije;  // vbid, database name
    std::vector<std::string> napravljene;                   // databases this run created
    bool virmani = false;                                   // this company makes the year's payment orders
};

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

OtvaranjeNoveGodine::OtvaranjeNoveGodine(TDM_firma& catalogue, UserPrompt& prompt, Log log)
    : catalogue_(catalogue), prompt_(prompt), log_(std::move(log)) {}

void OtvaranjeNoveGodine::execute(const std::string& sql) {
    if (log_) log_(sql);
    catalogue_.MyConnection1().execute(sql);
}

NovaGodinaRezultat OtvaranjeNoveGodine::otvori(const std::optional<TFirma>& staraFirma, const NovaGodinaOpcije& opcije) {
    NovaGodinaRezultat rezultat;
    db::Connection& connection = catalogue_.MyConnection1();
    db::DatabaseScope restore(connection);
    virmaniGotovi_ = false;
    if (opcije.godina < 1000 || opcije.godina > 9999) {
        prompt_.message("Neispravna godina: " + std::to_string(opcije.godina));
        return rezultat;
    }
    if (staraFirma) {
        if (staraFirma->godina == opcije.godina) {
            prompt_.message("Ova godina je već otvorena!");
            return rezultat;
        }
        // A year refused before anything was done ends without the closing message.
        if (!otvoriFirmu(*staraFirma, opcije, rezultat) && rezultat.failures.empty()) return rezultat;
    } else {
        const db::ResultSet firme = connection.query(
            "select id,naziv,tgodina from " + requireDatabaseName(catalogue_.names().ex) + ".firma order by id");
        for (const db::Row& row : firme.rows()) {
            TFirma stara(static_cast<int>(row[0].asInt()), row[1].asString(), static_cast<int>(row[2].asInt()));
            if (stara.godina == opcije.godina) {
                prompt_.message("Godina " + std::to_string(opcije.godina) + " već otvorena u firmi " + stara.naziv + "!");
                continue;
            }
            if (stara.godina <= 0) continue;  // a company without a business year has nothing to carry over
            catalogue_.GetBazeFirme(stara);
            otvoriFirmu(stara, opcije, rezultat);
        }
    }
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
    const long long registered =
        connection.scalar("select count(*) from " + ex + ".baza where fid=" + std::to_string(stara.id) +
                          " and godina=" + std::to_string(opcije.godina)).asInt();
    if (registered > 0) {
        prompt_.message("Godina " + std::to_string(opcije.godina) + " već otvorena u firmi " + stara.naziv + "!");
        return false;
    }
    for (DbRole role : {DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op}) {
        if (!isValidDatabaseName(stara.db(role))) {
            rezultat.failures.push_back(firmaText + "nema registrovanu bazu \"" + std::string(roleInfo(role).naziv) +
                                        "\" za godinu " + std::to_string(stara.godina));
            return false;
        }
    }

    NovaFirma nova{TFirma(stara.id, stara.naziv, opcije.godina), {}, {}, false};
    nova.firma.orgTip = stara.orgTip;
    if (!napraviBaze(stara, nova, opcije, rezultat)) return false;
    prenesiTabele(stara, nova, opcije, rezultat);
    try {
        upisiUKatalog(stara, nova);
    } catch (const std::exception& error) {
        ukloniNapravljeneBaze(nova);
        rezultat.failures.push_back(firmaText + "katalog nije promijenjen, godina " + std::to_string(opcije.godina) +
                                    " nije otvorena: " + error.what());
        return false;
    }
    if (nova.virmani) virmaniGotovi_ = true;
    rezultat.otvorene.push_back(stara.id);

    pocetnaStanja(stara, opcije, false, rezultat);
    if (opcije.obracuniZelu) obracuniNoveGodine(stara, nova, rezultat);
    pocetnaStanja(stara, opcije, true, rezultat);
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
    return true;
}

bool OtvaranjeNoveGodine::napraviBaze(const TFirma& stara, NovaFirma& nova, const NovaGodinaOpcije& opcije,
                                      NovaGodinaRezultat& rezultat) {
    db::Connection& connection = catalogue_.MyConnection1();
    const std::string& ex = requireDatabaseName(catalogue_.names().ex);
    const std::string suffix = "_" + std::to_string(stara.id) + "_" + std::to_string(opcije.godina);
    const std::string firmaText = "Firma br. " + std::to_string(stara.id) + ": ";
    try {
        const db::ResultSet roles = connection.query("select id,naziv from " + ex + ".vbaze order by id");
        for (const db::Row& row : roles.rows()) {
            const int vbid = static_cast<int>(row[0].asInt());
            const std::string name = utf8Lower(trimmed(row[1].asString())) + suffix;
            if (!isValidCataloguedName(name)) throw std::invalid_argument("Neispravan naziv baze podataka: \"" + name + "\"");
            nova.registracije.emplace_back(vbid, name);
            if (const auto role = roleOfVbid(vbid)) nova.firma.db(*role) = name;
        }
        for (DbRole role : {DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op})
            if (nova.firma.db(role).empty())
                throw std::invalid_argument("Tabela vbaze nema ulogu \"" + std::string(roleInfo(role).naziv) + "\"");
        std::vector<std::string> databases = {nova.firma.db_pr, nova.firma.db_fin, nova.firma.db_mat, nova.firma.db_op};
        if (!virmaniGotovi_) {
            nova.virmani = true;
            databases.push_back(virmanDatabase(opcije.godina));
        }
        for (const std::string& database : databases) {
            if (databaseExists(connection, database)) continue;
            execute("create database if not exists " + database + " character set=utf8;");
            nova.napravljene.push_back(database);
        }
        return true;
    } catch (const std::exception& error) {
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
    std::vector<std::string> processed;
    for (const ListaTabela& lista : opcije.liste) {
        if (lista.aplikacija == "Zelu_virmani" && !nova.virmani) continue;
        std::vector<TableSetEntry> entries;
        for (const TableSetEntry& entry : tableSet(lista.aplikacija)) entries.push_back(entry);
        for (const auto& [table, ticked] : lista.tabele) {
            const auto entry = std::find_if(entries.begin(), entries.end(),
                                            [&](const TableSetEntry& e) { return e.name == table; });
            if (entry == entries.end()) continue;
            if (std::find(processed.begin(), processed.end(), table) != processed.end()) continue;
            processed.push_back(table);
            std::string target, source;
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
                connection.selectDatabase(target);
                execute(tableDefinition(table));
                addOwnIndexes(connection, {}, table);
                if (!ticked || !databaseExists(connection, source)) continue;
                const db::ResultSet shape = connection.query("select * from " + table + " limit 0");
                std::string columns;
                for (const db::Column& column : shape.columns())
                    columns += (columns.empty() ? "" : ",") + db::quoteIdentifier(column.name);
                execute("insert into " + target + "." + table + "(" + columns + ") select " + columns + " from " +
                        source + "." + table);
            } catch (const std::exception& error) {
                // The table may stay empty; the year goes on and the final message names it.
                rezultat.failures.push_back(firmaText + "tabela " + target + "." + table + ": " + error.what());
            }
        }
    }
}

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
        },
        {.isolation = db::Isolation::ServerDefault});
}

void OtvaranjeNoveGodine::ukloniNapravljeneBaze(const NovaFirma& nova) {
    for (auto it = nova.napravljene.rbegin(); it != nova.napravljene.rend(); ++it) {
        try {
            execute("drop database if exists " + *it);
        } catch (const std::exception&) {
            // Left behind empty of any registration; a later run reuses it.
        }
    }
}

void OtvaranjeNoveGodine::pocetnaStanja(const TFirma& stara, const NovaGodinaOpcije& opcije, bool zelu,
                                        NovaGodinaRezultat& rezultat) {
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
            prenesiPocetnoStanje(catalogue_, stara, stanje.vbNaziv);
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
    const std::string s = oldOp + ".obracun sgo where sgo.godina=" + godina + " or sgo.datisplate between \"" + godina +
                          ".01.01\" and \"" + godina + ".12.31\"";
    const std::string t = oldOp + ".obrad psg where psg.obracunid in (select id from " + s + ")";
    const std::string statements[] = {
        "insert into " + newOp + ".obracun select * from " + s,
        "insert into " + newOp + ".obrad select * from " + oldOp + ".obrad sg where sg.obracunid in (select id from " +
            s + ")",
        "insert into " + newOp + ".obradosnova select * from " + oldOp +
            ".obradosnova sg where sg.obradid in (select id from " + t + ")",
    };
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
