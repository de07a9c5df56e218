/*
 * Holds the create statements of the five bank-statement tables of the catalogue as one constant
 * array and hands them out as a span. Each entry pairs a table name and a second field ("ex") with
 * the raw statement. createCatalogue in creation.cpp runs each statement in the catalogue database
 * through createTable. definedAmountColumn reads the "double(digits,decimals)" declarations from
 * the same text to learn a column's range. The statements say "if not exists", so running them
 * against a catalogue that already has a table leaves that table as it is.
 */
#include "data/schema/bank_statement_tables.h"

#include <array>

namespace tarvo {
namespace {

// `banka` is at most 30 characters so that "AOP:izvod " + the bank fits a posting line's description.
// `oznaka` (the bank's own statement id) and `otisak` (a fingerprint of the content) recognise a statement
// imported twice; the counterparty columns of `transakcija` are what the dictionaries are matched on.
constexpr std::array kDefinitions{
    TableDefinition{"racunfirma", "ex", R"sql(create table if not exists racunfirma(
  id int(6) not null auto_increment,
  fid int(3) not null,
  banka char(30) not null default "",
  racun char(34) not null default "",
  primary key (id),
  index i1 (fid),
  index i2 (racun)
) ENGINE=InnoDB DEFAULT CHARSET=utf8)sql"},
    TableDefinition{"izvod", "ex", R"sql(create table if not exists izvod(
  id int(9) not null auto_increment,
  datum date,
  status char(20) not null default "ceka na obradu",
  racunfirma_id int(6) not null,
  vlasnik char(160) not null default "",
  godina int(4),
  oznaka char(60) not null default "",
  otisak char(16) not null default "",
  pocetnostanje double(15,2),
  krajnjestanje double(15,2),
  primary key (id),
  index i1 (racunfirma_id),
  index i2 (status),
  index i3 (godina),
  index i4 (oznaka),
  index i5 (otisak)
) ENGINE=InnoDB DEFAULT CHARSET=utf8)sql"},
    TableDefinition{"transakcija", "ex", R"sql(create table if not exists transakcija(
  id int(9) not null auto_increment,
  izvod_id int(9) not null,
  datum date,
  duguje double(15,2) not null default 0.00,
  potrazuje double(15,2) not null default 0.00,
  rjecnik_konta_id int(9),
  rjecnik_partnera_id int(9),
  racun char(34) not null default "",
  naziv char(140) not null default "",
  opis char(255) not null default "",
  referenca char(60) not null default "",
  primary key (id),
  index i1 (izvod_id),
  index i2 (datum)
) ENGINE=InnoDB DEFAULT CHARSET=utf8)sql"},
    TableDefinition{"rjecnik_konta", "ex", R"sql(create table if not exists rjecnik_konta(
  id int(9) not null auto_increment,
  fid int(3) not null,
  racun char(34) not null default "",
  kljuc char(60) not null default "",
  konto_id char(9) not null default "",
  e1konto_id char(9),
  procenat1 double(7,2) not null default 100.00,
  procenat2 double(7,2) not null default 0.00,
  primary key (id),
  index i1 (fid),
  index i2 (racun)
) ENGINE=InnoDB DEFAULT CHARSET=utf8)sql"},
    TableDefinition{"rjecnik_partnera", "ex", R"sql(create table if not exists rjecnik_partnera(
  id int(9) not null auto_increment,
  fid int(3) not null,
  racun char(34) not null default "",
  naziv char(140) not null default "",
  partner_id int(9) not null,
  primary key (id),
  index i1 (fid),
  index i2 (racun)
) ENGINE=InnoDB DEFAULT CHARSET=utf8)sql"},
};

}  // namespace

// The span views the static array itself, so it stays valid for the whole program and nothing is
// copied. definedAmountColumn searches tableDefinitions() before this list. For `izvod`, which
// both lists name, the first definition that declares the asked column wins: `duguje` is found
// only here, while a column the invoicing `izvod` declares comes from there.
std::span<const TableDefinition> bankStatementTableDefinitions() { return kDefinitions; }

}  // namespace tarvo
