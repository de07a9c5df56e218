/*
 * Rebuilds one parameter value that the package keeps split over several PARAMS records. The
 * pieces of one `fvar` are gathered and put in `rbr` order. Each is padded back to the `fv` width,
 * and the joined bytes are converted to UTF-8 with outer blanks trimmed.
 */
#include "lifecycle/fmkimport/fmk_params.h"

#include <algorithm>
#include <vector>

#include "lifecycle/fmkimport/fmk_source.h"
#include "util/strings.h"

namespace tarvo::fmkimport {

std::optional<std::string> joinedParameter(const FmkTable& params, std::string_view fvar) {
    struct Piece {
        long long rbr;
        std::string raw;
    };
    std::vector<Piece> pieces;
    for (const DbfRecord& record : params.records())
        if (trimmed(params.raw(record, "fvar")) == fvar)
            pieces.push_back({params.integer(record, "rbr"), params.raw(record, "fv")});
    if (pieces.empty()) return std::nullopt;
    // The stable sort keeps pieces with equal `rbr` in file order; pieces with `rbr` 2 "grad",
    // then 1 "Naziv", join as "Naziv" then "grad".
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.rbr < b.rbr; });
    // The reader drops trailing blanks; a blank at the end of a piece still separates words.
    const size_t width = params.width("fv");
    std::string joined;
    // With `fv` width 10, the piece "Naziv" gets 5 blanks. `std::min` keeps a piece longer than
    // the width from making the count wrap around.
    for (const Piece& piece : pieces) joined += piece.raw + std::string(width - std::min(width, piece.raw.size()), ' ');
    std::erase(joined, '\xFE');
    return trimmed(params.convert(joined));
}

}  // namespace tarvo::fmkimport
