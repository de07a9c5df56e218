#pragma once
// Automatic posting for the open company year of a session, with the settings the main window applied.
#include <vector>

#include "autopost/schemes/scheme_posting.h"

namespace tarvo {
class Session;
namespace shell {
struct AppliedSettings;
}
}  // namespace tarvo

namespace tarvo::autopost {

SchemePostingContext postingContext(Session& session, const shell::AppliedSettings& settings);

// `sifraNalogaZaIzvode`, `sifraNalogaZaIzlazneFakture`, `sifraNalogaZaUlazneFakture`, in this order.
std::vector<long long> automaticTypes(const shell::AppliedSettings& settings);

}  // namespace tarvo::autopost
