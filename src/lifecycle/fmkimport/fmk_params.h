#pragma once
// The parameter tables of the package (PARAMS, KPARAMS): a value kept in pieces numbered by `rbr`.
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::fmkimport {

class FmkTable;

inline constexpr const char* kNazivFirme = "fn";  // `fvar` of the company name
inline constexpr const char* kSezona = "se";      // `fvar` of the year

// The pieces of one kind joined in `rbr` order, the byte 254 taken out before the conversion; none when
// the table holds no piece of that kind.
std::optional<std::string> joinedParameter(const FmkTable& params, std::string_view fvar);

}  // namespace tarvo::fmkimport
