/*
 * Maps the voucher entry's mode to and from its stored text, and derives for each mode which
 * controls are shown, enabled and focused. entryModeFromText and entryModeText round-trip the four
 * named modes. Any other text reads as Nista, which writes back as "ništa". entryControls starts
 * from a default EntryControls and sets only the flags that a mode needs, so every other flag
 * keeps whatever EntryControls default-constructs to.
 */
#include "journal/entry_mode.h"

namespace tarvo {

EntryMode entryModeFromText(std::string_view text) {
    if (text == "novidokument") return EntryMode::NoviDokument;
    if (text == "dokument") return EntryMode::Dokument;
    if (text == "stavke") return EntryMode::Stavke;
    if (text == "laviranje") return EntryMode::Laviranje;
    // Unknown or empty text falls back to Nista, and so does "ništa" itself, since it matches none
    // of the four texts above.
    return EntryMode::Nista;
}

std::string_view entryModeText(EntryMode mode) {
    switch (mode) {
        case EntryMode::NoviDokument: return "novidokument";
        case EntryMode::Dokument: return "dokument";
        case EntryMode::Stavke: return "stavke";
        case EntryMode::Laviranje: return "laviranje";
        // Nista leaves the switch so that it shares the final return with any value the switch
        // does not name.
        case EntryMode::Nista: break;
    }
    return "ništa";
}

EntryControls entryControls(EntryMode mode, bool voucherHasLines, bool nalogKoristiID2) {
    EntryControls c;
    // Laviranje and Nista share these settings. The grid, header editing and the new-line action
    // are enabled, editing a line is enabled only when the voucher already has lines, and focus
    // goes to the new-line button.
    auto browsing = [voucherHasLines](EntryControls& controls) {
        controls.gridEnabled = true;
        controls.headerEdit = controls.newLine = true;
        controls.editLine = voucherHasLines;
        controls.focus = EntryFocus::NewLineButton;
    };
    switch (mode) {
        case EntryMode::NoviDokument:
        case EntryMode::Dokument:
            c.headerGroup = true;
            // A new voucher has no lines yet, so only a voucher taken for correction (Dokument)
            // shows the line group and the grid.
            c.lineGroupVisible = mode == EntryMode::Dokument;
            c.gridVisible = mode == EntryMode::Dokument;
            c.headerConfirm = c.headerCancel = true;
            // A voucher taken for correction may be deleted before its header is confirmed.
            c.brisi = mode == EntryMode::Dokument;
            // The first input focused depends on which voucher-type field the voucher uses.
            c.focus = nalogKoristiID2 ? EntryFocus::VoucherTypeId2 : EntryFocus::VoucherType;
            break;
        case EntryMode::Stavke:
            c.lineGroupEnabled = true;
            c.lineConfirm = c.lineCancel = true;
            c.focus = EntryFocus::LineDescription;
            break;
        case EntryMode::Laviranje:
            c.pregledaj = c.brisi = c.skloni = true;
            browsing(c);
            break;
        case EntryMode::Nista:
            c.ispravi = c.novi = c.nalogPocetnogStanja = true;
            browsing(c);
            break;
    }
    return c;
}

}  // namespace tarvo
