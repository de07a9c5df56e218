#pragma once
// "Automatsko kontiranje" without a window: the views, the selection of documents, TEST and KONTIRAJ,
// as the window TForm6 shows them and the automatic mode drives them.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "autopost/schemes/document_selection.h"
#include "autopost/schemes/posting_view.h"
#include "autopost/schemes/scheme_posting.h"
#include "data/db/result_set.h"
#include "journal/entry_result.h"
#include "reporting/core/multi_izbor.h"

namespace tarvo::autopost {

// The source document being posted: the current view and where its lines go.
struct TIzvorniDokument {
    long long viewId = 0;
    std::string viewSql;
    std::string finDatabase;
    long long voucherId = 0;  // the voucher open in the entry; 0 when none
};

class AutomatskoKontiranje {
public:
    static constexpr const char* kCaption = "Automatsko kontiranje";
    static constexpr const char* kTestCaption = "Odaberi koje od obuhvaćenih dokumenata želiš kontirati...";
    static constexpr const char* kKindsCaption = "Odaberi vrste dokumenata koje želiš da se kontiraju...";
    static const char* helpText();

    AutomatskoKontiranje(VoucherEntry& entry, SchemePostingContext context, UserPrompt& prompt);

    // The automatic flag: TEST chooses every document offered.
    void setAutomatski(bool on) { automatski_ = on; }
    bool automatski() const { return automatski_; }

    // On showing: reads the views and makes the first one of the open voucher's type current (the last
    // one when none has that type); both dates become today. False after the message of a failed read.
    bool aktiviraj(const Date& today);
    const std::vector<PostingView>& views() const { return views_; }
    std::optional<std::size_t> currentIndex() const { return current_; }
    const PostingView* currentView() const;
    // The first view of the type, or nothing.
    std::optional<std::size_t> viewOfType(long long vnalid) const;
    void setCurrentView(std::size_t index);

    DocumentFilter& filter() { return filter_; }
    const std::optional<DocumentKind>& kind() const { return kind_; }
    const TIzvorniDokument& izvorniDokument() const { return izvorni_; }

    // "postavi kao standard": the kind condition as the global default of the view's kind table.
    void postaviKaoStandard();
    // "pokaži": the list of kinds with the kinds of the current condition ticked; nothing after a message.
    std::optional<TFMultiIzborModel> vrsteDokumenata();
    // After OK in that list: the ticked keys joined by ";".
    void primijeniVrste(const TFMultiIzborModel& chosen);

    // The extraction; false after a message (a selection that cannot be used, an error of the view).
    bool izdvojiDokumente();
    bool izdvojeno() const { return extracted_; }
    const db::ResultSet& documents() const { return documents_; }
    // TEST: the extraction and the list of its documents, every one ticked; nothing after a message.
    std::optional<TFMultiIzborModel> test();
    // After OK in the TEST list: the chosen documents.
    void primijeniTest(const TFMultiIzborModel& chosen);
    // "ID-ovi dokumenata:".
    const std::string& edokIds() const { return edokIds_; }
    // The documents KONTIRAJ will post.
    std::vector<std::size_t> chosenRows() const;

    // KONTIRAJ: every chosen document (every one found, without TEST) into the open voucher.
    EntryResult kontiraj(PostingCount* count = nullptr);

private:
    VoucherEntry& entry_;
    SchemePostingContext context_;
    UserPrompt& prompt_;
    bool automatski_ = false;
    std::vector<PostingView> views_;
    std::optional<std::size_t> current_;
    std::optional<DocumentKind> kind_;
    TIzvorniDokument izvorni_;
    DocumentFilter filter_;
    bool extracted_ = false;
    db::ResultSet documents_;
    std::optional<std::set<std::string>> chosenKeys_;
    std::string keyColumn_;
    std::string edokIds_;
};

}  // namespace tarvo::autopost
