/*
 * Reads and writes a company's detail parameters in the parametar table of the database given at
 * construction. It also copies the accountant's details to the parametar tables of a year's vbid 1
 * databases, and collects detail values from a year-end workbook's UnosPod sheet. ucitaj loads
 * every key detaljiPolja lists plus the type and VAT keys. snimi saves the whole given map in one
 * setParams call and then sets the TFirma's organization type and workbook patterns from that same
 * map. Between these functions, values travel as a DetaljiVrijednosti map keyed by parameter id.
 */
#include "lifecycle/company/detalji_firme.h"

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/firma.h"
#include "data/catalogue/identifiers.h"
#include "data/db/error.h"
#include "data/params/parameter_table.h"
#include "util/utf8.h"
#include "yearend/workbook/workbook.h"

namespace tarvo {
namespace {

// The organization type and VAT keys are read and saved alongside the detaljiPolja keys but are
// not listed among them.
constexpr const char* kTip = "OrganizacioniTip";
constexpr const char* kPdv = "firma_uPDVsistemu";

struct WorkbookPattern {
    const char* key;
    const char* defaultValue;
};
// Each year-end workbook key, with the TFirma default that ucitaj uses when the stored value is
// empty.
constexpr WorkbookPattern kPatterns[] = {
    {"ZOPreduzecaIzlazniObrazac", TFirma::kZoIzlazniObrazac},
    {"ZOPreduzecaUlazniObrazac", TFirma::kZoUlazniObrazac},
    {"ZOUdruzenjaIzlazniObrazac", TFirma::kZoIzlazniObrazac},
    {"ZOUdruzenjaUlazniObrazac", TFirma::kZoUlazniObrazac},
};

// A missing key reads as empty and, unlike operator[], is not added to the map.
std::string valueOf(const DetaljiVrijednosti& values, const std::string& key) {
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

// Cells of one row of "UnosPod": a single cell, or a run read one character per cell.
class UnosPod {
public:
    UnosPod(const workbook::Workbook& book) : book_(book) {}
    // Returns nullopt when cellText gives no text. run skips such cells, so gaps inside a run
    // close up: cells 1, empty, 2 give "12".
    std::optional<std::string> cell(int row, int column) const {
        return workbook::cellText(book_.cell("UnosPod", {row, column}));
    }
    std::string run(int row, int first, int count) const {
        std::string text;
        for (int column = first; column < first + count; ++column)
            if (auto piece = cell(row, column)) text += *piece;
        return text;
    }

private:
    const workbook::Workbook& book_;
};

// Column numbers passed to cell for the sheet's fields. Every run starts at kAB.
constexpr int kF = 5, kAB = 27, kAM = 38;

}  // namespace

const std::vector<DetaljPolje>& detaljiPolja() {
    // The entries are in display order, each as group heading, label and parameter key; an empty
    // heading means no group. The last four keys are the ones kPatterns gives defaults for.
    static const std::vector<DetaljPolje> fields = {
        {"", "Jedinstveni identifikacioni/matični broj", "JIB_JMB"},
        {"", "Poreski broj", "porBroj"},
        {"", "Naziv firme", "imeFirme"},
        {"", "Ostatak adrese (PTT broj, mjesto)", "ostatakAdrese"},
        {"", "Ulica", "ulica"},
        {"Vrsta djelatnosti", "Šifra i naziv", "vrstaDjelatnosti"},
        {"Vrsta djelatnosti", "šifra: Nova", "vrstaDjelatnosti_novaSifra"},
        {"Vrsta djelatnosti", "Stara", "vrstaDjelatnosti_staraSifra"},
        {"Vrsta djelatnosti", "Pretežna djelatnost", "preteznaDjelatnost"},
        {"", "Općina (šifra)", "opcina"},
        {"", "Telefon", "telefonFirme"},
        {"", "E-mail", "emailFirme"},
        {"", "Kanton", "firma_kanton"},
        {"", "Većinski vlasnik", "firma_vecinskiVlasnik"},
        {"", "% kapitala većinskog vlasnika", "firma_procenatVV"},
        {"", "Direktor", "firma_direktor"},
        {"", "Kantonalni ured PU", "firma_kantUredPU"},
        {"", "Ispostava PU", "firma_ispostavaPU"},
        {"", "Br.poslovn.jed.", "firma_brPoslJed"},
        {"BANKOVNI RAČUNI", "I banka:", "nazivBanka1"},
        {"BANKOVNI RAČUNI", "br.računa", "racunBanka1"},
        {"BANKOVNI RAČUNI", "II banka:", "nazivBanka2"},
        {"BANKOVNI RAČUNI", "br.računa", "racunBanka2"},
        {"BANKOVNI RAČUNI", "III banka:", "nazivBanka3"},
        {"BANKOVNI RAČUNI", "br.računa", "racunBanka3"},
        {"RAČUNOVOĐA", "Ime i prezime", "racunovodja_ime"},
        {"RAČUNOVOĐA", "Broj dozvole", "racunovodja_brDozvole"},
        {"RAČUNOVOĐA", "Broj telefona", "racunovodja_brTelefona"},
        {"RAČUNOVOĐA", "Adresa", "racunovodja_adresa"},
        {"RAČUNOVOĐA", "JMB", "racunovodja_JMB"},
        {"RAČUNOVOĐA", "E-mail", "racunovodja_email"},
        {"Završni obračun(excel)-obrasci za godine", "PREDUZEĆE: tekuća", "ZOPreduzecaIzlazniObrazac"},
        {"Završni obračun(excel)-obrasci za godine", "PREDUZEĆE: prethodna", "ZOPreduzecaUlazniObrazac"},
        {"Završni obračun(excel)-obrasci za godine", "UDRUŽENJE: tekuća", "ZOUdruzenjaIzlazniObrazac"},
        {"Završni obračun(excel)-obrasci za godine", "UDRUŽENJE: prethodna", "ZOUdruzenjaUlazniObrazac"},
    };
    return fields;
}

const std::vector<std::string_view>& racunovodjaKljucevi() {
    // The same six keys as the RAČUNOVOĐA entries of detaljiPolja.
    static const std::vector<std::string_view> keys = {"racunovodja_ime",    "racunovodja_brDozvole",
                                                       "racunovodja_brTelefona", "racunovodja_adresa",
                                                       "racunovodja_JMB",    "racunovodja_email"};
    return keys;
}

// The comparison is done in lower case, so Udruzenje and UDRUZENJE both give 1. Any other text,
// empty included, gives 0, which snimi treats as an enterprise.
int tipOrganizacijeIndeks(std::string_view organizacioniTip) {
    const std::string lower = utf8Lower(organizacioniTip);
    if (lower == "samostalnadjelatnost") return 2;
    if (lower == "udruzenje") return 1;
    return 0;
}

// Only "ne", in any letter case, means outside the system. An empty value counts as inside.
bool uSistemuPdv(std::string_view stored) { return utf8Lower(stored) != "ne"; }

// requireDatabaseName checks the name before it becomes part of the table name used in SQL.
DetaljiFirme::DetaljiFirme(db::Connection& connection, std::string prDatabase)
    : connection_(connection), table_(requireDatabaseName(prDatabase) + ".parametar") {}

// Every field key is present in the result, empty when unset. After that come the pattern
// defaults, the VAT flag normalised to "da" or "ne", and the organization type as stored.
DetaljiVrijednosti DetaljiFirme::ucitaj() {
    ParameterTable parameters(connection_, table_);
    parameters.load();
    DetaljiVrijednosti values;
    for (const DetaljPolje& field : detaljiPolja()) values[std::string(field.kljuc)] = parameters.getParam(field.kljuc);
    for (const WorkbookPattern& pattern : kPatterns)
        if (values[pattern.key].empty()) values[pattern.key] = pattern.defaultValue;
    values[kPdv] = uSistemuPdv(parameters.getParam(kPdv)) ? "da" : "ne";
    values[kTip] = parameters.getParam(kTip);
    return values;
}

// setParams receives every entry of the map, the type and VAT keys included. When it refuses, the
// function throws and firma is left unchanged. Type index 0 gives PRED and the enterprise
// patterns; 1 or 2 give UDR and the association patterns.
void DetaljiFirme::snimi(const DetaljiVrijednosti& values, TFirma& firma) {
    ParameterTable parameters(connection_, table_);
    parameters.load();
    // The details are saved together or not at all.
    if (!parameters.setParams({values.begin(), values.end()}))
        throw db::DbError("Parametri firme nisu upisani u " + table_ + ".");
    const bool enterprise = tipOrganizacijeIndeks(valueOf(values, kTip)) == 0;
    firma.orgTip = enterprise ? "PRED" : "UDR";
    firma.zoIzlazniObrazac = valueOf(values, enterprise ? "ZOPreduzecaIzlazniObrazac" : "ZOUdruzenjaIzlazniObrazac");
    firma.zoUlazniObrazac = valueOf(values, enterprise ? "ZOPreduzecaUlazniObrazac" : "ZOUdruzenjaUlazniObrazac");
}

// The targets are the year's distinct vbid 1 database names, in name order, and each gets one
// update per accountant key. An update only changes rows whose id already exists; a missing key is
// not inserted. The statementsFor lambda holds a reference to values, which outlives copyToAll
// because copyToAll returns before this function does.
CopyToAllResult kopirajRacunovodju(TDM_firma& catalogue, int godina, const DetaljiVrijednosti& values,
                                   const std::function<void(const std::string&)>& status) {
    db::Connection& connection = catalogue.MyConnection1();
    CopyToAllJob job;
    const db::ResultSet rows = connection.query("select distinct naziv from " + requireDatabaseName(catalogue.names().ex) +
                                                ".baza where vbid=1 and godina=" + std::to_string(godina) + " order by naziv");
    for (const db::Row& row : rows.rows()) job.targets.push_back(row[0].asString());
    job.statementsFor = [&values](const std::string& target) {
        const std::string table = requireDatabaseName(target) + ".parametar";
        std::vector<CopyStatement> statements;
        for (std::string_view key : racunovodjaKljucevi())
            statements.push_back({"update " + table + " set value=" + sqlQuoted(valueOf(values, std::string(key))) +
                                  " where id=" + sqlQuoted(key)});
        return statements;
    };
    job.logLine = [](const std::string& target) { return "baza \"" + target + "\""; };
    job.statusLine = [](std::size_t i, std::size_t n) { return std::to_string(i) + "/" + std::to_string(n); };
    const CopyToAllResult result = copyToAll(connection, job);
    // status receives one line per target only after the whole copy has finished, not while it
    // runs.
    if (status)
        for (const CopyTargetResult& target : result.targets)
            status(std::string(target.ok ? "OK" : "GREŠKA!") + " ... baza \"" + target.target + "\"");
    return result;
}

// single leaves a key unset when its cell has no text, while run always sets its key, possibly to
// an empty string.
DetaljiVrijednosti preuzmiIzZavrsnogObracuna(const std::filesystem::path& path, bool enterprise, int sourceYear) {
    const workbook::Workbook book(path);
    if (!book.hasSheet("UnosPod"))
        throw workbook::WorkbookError("Radna sveska " + path.string() + " nema list \"UnosPod\".");
    const UnosPod sheet(book);
    DetaljiVrijednosti values;
    auto single = [&](const char* key, int row, int column) {
        if (auto text = sheet.cell(row, column)) values[key] = *text;
    };
    auto run = [&](const char* key, int row, int count) { values[key] = sheet.run(row, kAB, count); };

    single("racunovodja_ime", 3, kF);
    single("racunovodja_brDozvole", 3, kAB);
    single("racunovodja_brTelefona", 3, kAM);
    single("racunovodja_adresa", 4, kF);
    run("racunovodja_JMB", 4, 13);
    single("imeFirme", 8, kF);
    run("JIB_JMB", 8, 13);
    single("ostatakAdrese", 9, kF);
    run("porBroj", 9, 12);
    single("ulica", 10, kF);
    run("vrstaDjelatnosti_staraSifra", 10, 5);
    // Row 11 and row 12 depend on the type. An enterprise has the canton and the new activity code
    // in row 11 and opcina in row 12; an association has opcina in row 11.
    if (enterprise) {
        single("firma_kanton", 11, kF);
        run("vrstaDjelatnosti_novaSifra", 11, 4);
        run("opcina", 12, 3);
    } else {
        run("opcina", 11, 3);
    }
    single("firma_vecinskiVlasnik", 12, kF);
    const workbook::CellValue share = book.cell("UnosPod", {13, kF});
    // A numeric share is scaled by 100 when sourceYear is after 2013, so 0.35 becomes 35. Text, or
    // a share from an earlier year, is taken as written.
    if (share.kind == workbook::CellKind::Number && sourceYear > 2013) {
        workbook::CellValue percent = share;
        percent.number = share.number * 100;
        if (auto text = workbook::cellText(percent)) values["firma_procenatVV"] = *text;
    } else {
        single("firma_procenatVV", 13, kF);
    }
    single("nazivBanka1", 13, kAB);
    single("firma_direktor", 14, kF);
    run("racunBanka1", 14, 16);
    single("vrstaDjelatnosti", 15, kF);
    single("nazivBanka2", 15, kAB);
    single("firma_kantUredPU", 16, kF);
    run("racunBanka2", 16, 16);
    single("firma_ispostavaPU", 17, kF);
    single("nazivBanka3", 17, kAB);
    single("firma_brPoslJed", 18, kF);
    run("racunBanka3", 18, 16);
    return values;
}

}  // namespace tarvo
