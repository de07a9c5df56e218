#pragma once

// Compensations between the company and one partner: the register `kompenzacija` with its two lists of
// documents, `duznik` (the debtor party owes) and `povjerilac` (the creditor party owes). The balance
// `saldo` follows every change of a list; nothing is posted to the journal.

#include <optional>
#include <string>
#include <vector>

#include "journal/voucher_entry.h"

namespace tarvo {
class UserPrompt;
namespace db {
class Connection;
}
}  // namespace tarvo

namespace tarvo::compensation {

// "Moja firma je"
enum class MojaFirma { Duznik = 0, Povjerilac = 1 };
enum class Lista { Duznik, Povjerilac };

const char* tableOf(Lista lista);

struct Kompenzacija {
    long long id = 0;
    std::string broj;
    std::optional<long long> duznikid, povjerilacid;
    std::string rok;  // yyyy-mm-dd, empty when not set
    int brPrimjeraka = 2;
    int brZaVracanje = 1;
    double saldo = 0;
};

struct Dokument {
    long long id = 0;  // 0 for a row not saved yet
    long long kid = 0;
    std::string broj;
    std::string datum, valuta;  // yyyy-mm-dd, empty when not set
    double iznos = 0;
};

// The other side: "Dužnik" when the company is the creditor, "Povjerilac" when it is the debtor.
std::string partnerLabel(MojaFirma mojaFirma);
std::optional<long long> partnerOf(const Kompenzacija& k, MojaFirma mojaFirma);
// The list of the partner's side: `duznik` when the company is the creditor.
Lista partnerList(MojaFirma mojaFirma);

class Compensations {
public:
    Compensations(db::Connection& fin, BooksNames names, UserPrompt& prompt);

    // Ids in order; when the register is empty, one empty compensation is created first (FormCreate).
    std::vector<long long> ids();
    std::optional<Kompenzacija> read(long long id);
    // NOVA: an empty compensation with the table's defaults; returns its id.
    long long nova();
    // AŽURIRAJ: the header as edited (`saldo` is never taken from the window). A number longer than its
    // column is refused with a message (false).
    bool save(const Kompenzacija& k);
    // "Moja firma je": the company's own side is emptied and saved at once.
    void setMojaFirma(long long id, MojaFirma mojaFirma);
    // BRIŠI: after the question, the compensation and both its lists in one transaction. When no
    // compensation is left an empty one is created. False when the user declined or nothing was deleted.
    bool brisi(long long id);

    std::vector<Dokument> documents(Lista lista, long long kid);
    // A new or edited document of compensation `kid` (its `kid` is set here), then the balance again.
    // Returns the row's id; 0 (after a message) when the number is longer than its column or the amount does
    // not fit its column.
    long long saveDocument(Lista lista, long long kid, Dokument dokument);
    void deleteDocument(Lista lista, long long kid, long long documentId);
    // Sum of `duznik` minus sum of `povjerilac`, stored in the compensation; returns it.
    double recomputeSaldo(long long kid);

    // STANJE: the partner's balance on customer (21) and supplier (43) accounts, one line each; or the
    // message that no partner is chosen.
    std::vector<std::string> stanje(const Kompenzacija& k, MojaFirma mojaFirma);
    // GENERIŠI: the partner's lines of accounts 21* into its list (debit amounts) and of accounts 43*
    // into the company's list (credit amounts). Returns the number of rows added; db::DbError, with nothing
    // added, when a line's amount does not fit the documents' column.
    int generisi(const Kompenzacija& k, MojaFirma mojaFirma);

private:
    long long insertEmpty();

    db::Connection& fin_;
    BooksNames names_;
    UserPrompt& prompt_;
};

}  // namespace tarvo::compensation
