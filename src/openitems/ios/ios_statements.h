#pragma once

// The statement of open items sent to partners (report 1160) and the "Specifikacija otvorenih stavki"
// (report 1161): the engine's keys and its master run over the partners with open lines.

#include <optional>
#include <string>

#include "util/dates.h"

namespace tarvo {
class TMyRep;
}

namespace tarvo::ios {

inline constexpr const char* kStatementReport = "1160";
inline constexpr const char* kSpecificationReport = "1161";

struct StatementRequest {
    Date od{};
    Date doDatuma{};
    std::string konto;                   // the account prefix
    std::optional<long long> partner;    // the partner shown in the window
    bool allPartners = false;            // "IOS za sve": every partner with open lines
    bool newPagePerPartner = true;       // "nova kartica -> nova stranica"
};

// The place in "ostatakAdrese": its parts split at blanks and commas, without a leading postal code
// ("71000 Sarajevo" gives "Sarajevo").
std::string mjestoIz(const std::string& ostatakAdrese);

// Loads report 1160 into `rep` (its context set to the company year) and starts its master run; the
// caller writes the document and ends the master run. False when the definition or the master query
// failed (already said).
bool prepareStatement(TMyRep& rep, const StatementRequest& request, Date today);

// The same for report 1161, always over every partner with open lines; `partnerKoristiID2` prints the
// partners' second code before their names.
bool prepareSpecification(TMyRep& rep, const StatementRequest& request, bool partnerKoristiID2);

}  // namespace tarvo::ios
