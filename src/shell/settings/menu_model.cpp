/*
 * Holds the main window's menu bar, context menu, buttons and keyboard shortcuts as constexpr
 * tables of MenuEntry and ShortcutRow, nested through each entry's children span. The accessors
 * hand the tables out as spans. allHandledEntries flattens the menus and buttons, depth first,
 * into pointers to the entries that have a handler, and findEntry searches that list by handler
 * name. All tables have static storage, so the spans and pointers stay valid for the whole
 * program.
 */
#include "shell/settings/menu_model.h"

#include <array>

namespace tarvo::shell {
namespace {

// Entries: caption, handler, shortcut, built, hidden, refused while a voucher is open.
constexpr std::array kDokument{
    MenuEntry{"Pregledaj", "Pregledaj1Click", "Ctrl+P"},
    MenuEntry{"Novi", "Novi1Click", "Ctrl+N"},
    MenuEntry{"Ispravi", "Ispravi1Click"},
    MenuEntry{"Briši", "Brisi1Click", "Ctrl+F9"},
    MenuEntry{"Skloni (ažuriraj)", "Auriraj1Click", "Alt+A"},
    MenuEntry{"Napravi nalog početnog stanja", "NalogPocetnogStanja1Click"},
};

// Defined before kPregled because a constexpr array must exist before another entry can take it as
// children.
constexpr std::array kBrutoBilans{
    MenuEntry{"(Sub)analitički bruto bilans", "AnalitickiBrutoBilans1Click"},
    MenuEntry{"Sintetički bruto bilans", "SintetickiBrutoBilans1Click"},
};

// "Bilans stanja" appears twice with different handlers; the second is hidden, like "Bilans
// uspjeha". findEntry tells them apart only by handler.
constexpr std::array kPregled{
    MenuEntry{"Nalozi za period", "NaloziZaPeriod1Click"},
    MenuEntry{"Kartica", "Kartica1Click"},
    MenuEntry{"Specifikacija", "Specifikacija1Click"},
    MenuEntry{"Bruto bilans", "", "", false, false, false, kBrutoBilans},
    MenuEntry{"Bilans stanja", "BilansStanja1Click"},
    MenuEntry{"Bilans uspjeha", "BilansUspjeha1Click", "", false, true},
    MenuEntry{"Bilans stanja", "BilansStanja2Click", "", false, true},
    MenuEntry{"Dnevnik blagajne za period", "DnevnikBlagajne1Click"},
};

// Both entries are refused while a voucher is open; kPrvoZavrsiteObradu is the matching message.
constexpr std::array kZatvaranjeKartica{
    MenuEntry{"Zatvaranje kartica (za čitav period)", "ZatvaranjeKartica1Click", "", false, false, true},
    MenuEntry{"Dnevno zatvaranje za blagajnu", "DnevnoZatvaranje1Click", "", false, false, true},
};

constexpr std::array kRazno{
    MenuEntry{"Administracija", "Administracija1Click"},
    MenuEntry{"Zatvaranje kartica", "", "", false, false, false, kZatvaranjeKartica},
    MenuEntry{"Završni obračun", "ZavrsniObracun1Click"},
    MenuEntry{"Izvod otvorenih stavki", "IzvodOtvorenihStavki1Click"},
};

constexpr std::array kSpecificne{
    MenuEntry{"Kompenzacije", "Kompenzacije1Click"},
    MenuEntry{"Osnovna/stalna sredstva", "Osnovnastalnasredstva1Click"},
    MenuEntry{"Izvodi banke", "IzvodiBanke1Click"},
};

// The settings of the context menu, also in the menu bar where a user looks for them.
constexpr std::array kPodesavanja{
    MenuEntry{"postavke aplikacije", "postavkeAplikacije1Click", "", true},
    MenuEntry{"globalni parametri", "globalniParametri1Click", "", true},
    MenuEntry{"neki parametri stanja", "nekiParametriStanja1Click", "", true},
    MenuEntry{"osvježi podatke", "osvjeziPodatke1Click", "", true},
};

// Submenus have an empty handler; only "Izlaz" sits directly in the bar with a handler.
constexpr std::array kMainMenu{
    MenuEntry{"Dokument", "", "", false, false, false, kDokument},
    MenuEntry{"Pregled", "", "", false, false, false, kPregled},
    MenuEntry{"Razno", "", "", false, false, false, kRazno},
    MenuEntry{"Specifične evidencije", "", "", false, false, false, kSpecificne},
    MenuEntry{"Podešavanja", "", "", false, false, false, kPodesavanja},
    MenuEntry{"Izlaz", "Izlaz1Click", "", true},
};

// Repeats four handlers of kPodesavanja, so allHandledEntries lists those twice.
// findEntry("postavkeAplikacije1Click") returns the kPodesavanja entry because the main menu is
// collected first.
constexpr std::array kContextMenu{
    MenuEntry{"neki parametri stanja", "nekiParametriStanja1Click", "", true},
    MenuEntry{"osvježi podatke (zatvori pa otvori tabele i ponovo učitaj parametre)", "osvjeziPodatke1Click", "",
              true},
    MenuEntry{"definicije izvještaja", "definicijeIzvjestaja1Click"},
    MenuEntry{"globalni parametri", "globalniParametri1Click", "", true},
    MenuEntry{"postavke aplikacije", "postavkeAplikacije1Click", "", true},
    MenuEntry{"počisti tj. izbriši sadržaj pomoćnih tabela za pripremu naloga", "pocistiPomocneTabele1Click"},
};

constexpr std::array kButtons{
    MenuEntry{"Kvedo", "KvedoClick", "", true},
    MenuEntry{"Rulenbaro", "RulenbaroClick", "", true},
    MenuEntry{"OTVORI ARHIVU", kOtvoriArhivu},
};

// Rows are tried in order. For Ctrl+N with the panel visible: dodajNovogPartnera runs if
// fokusNaPartneru holds, otherwise dodajNoviKonto if fokusNaKontu holds, otherwise novaStavka
// unconditionally. With the panel hidden, Novi1Click runs.
constexpr std::array kShortcuts{
    ShortcutRow{"Alt+A", PanelState::Any, "Auriraj1Click"},
    ShortcutRow{"Ctrl+N", PanelState::Hidden, "Novi1Click"},
    ShortcutRow{"Ctrl+N", PanelState::Visible, "dodajNovogPartnera", "fokusNaPartneru"},
    ShortcutRow{"Ctrl+N", PanelState::Visible, "dodajNoviKonto", "fokusNaKontu"},
    ShortcutRow{"Ctrl+N", PanelState::Visible, "novaStavka"},
    ShortcutRow{"Ctrl+P", PanelState::Any, "Pregledaj1Click"},
    ShortcutRow{"Esc", PanelState::Visible, "otkaziUnosIspravku"},
    ShortcutRow{"Esc", PanelState::Visible, "otkaziUnosIspravku2"},
    ShortcutRow{"Enter", PanelState::Visible, "ispraviStavku", "fokusNaStavkama"},
    ShortcutRow{"Ctrl+T", PanelState::Visible, "brisiStavku", "ispraviOsnPodatkeIStavku"},
    ShortcutRow{"Ctrl+F9", PanelState::Any, "Brisi1Click"},
    ShortcutRow{"Alt+R", PanelState::Visible, "popuniKolonu", "fokusNaStavkama"},
    ShortcutRow{"Ctrl+F", PanelState::Visible, "traziKonto", "fokusNaKontuZaPretragu"},
    ShortcutRow{"Ctrl+F", PanelState::Visible, "pretrazivanje", "fokusNaPartneruZaPretragu"},
};

// Pre-order: a parent is pushed before its children. A submenu's own entry is skipped because it
// has no handler, but its children are still visited.
void collect(std::span<const MenuEntry> entries, std::vector<const MenuEntry*>& out) {
    for (const MenuEntry& entry : entries) {
        if (!entry.handler.empty()) out.push_back(&entry);
        collect(entry.children, out);
    }
}

}  // namespace

std::span<const MenuEntry> mainMenu() { return kMainMenu; }
std::span<const MenuEntry> mainContextMenu() { return kContextMenu; }
std::span<const MenuEntry> mainButtons() { return kButtons; }
std::span<const ShortcutRow> mainShortcuts() { return kShortcuts; }

// Rebuilt on each call, in the order menu bar, context menu, buttons.
std::vector<const MenuEntry*> allHandledEntries() {
    std::vector<const MenuEntry*> entries;
    collect(kMainMenu, entries);
    collect(kContextMenu, entries);
    collect(kButtons, entries);
    return entries;
}

// Linear search over a freshly built list. With duplicate handlers the first match wins, and an
// unknown handler gives nullptr.
const MenuEntry* findEntry(std::string_view handler) {
    for (const MenuEntry* entry : allHandledEntries())
        if (entry->handler == handler) return entry;
    return nullptr;
}

}  // namespace tarvo::shell
