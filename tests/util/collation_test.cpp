/*
 * Checks compareBosnian, a three-way comparison here used as the sort predicate. Letters follow
 * the Bosnian alphabet: Č and Ć come after C, Dž and Đ after D, Lj after L, Nj after N, Š after S
 * and Ž after Z, and digits come before letters. Case is ignored except to break ties, so two
 * different strings never compare equal.
 */
#include "util/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tarvo {
namespace {

TEST(BosnianCollation, SortsByTheBosnianAlphabetIgnoringCase) {
    std::vector<std::string> names = {"Žepče", "zenica", "Šamac", "Sarajevo", "Đakovo", "Džemal", "doboj",
                                      "Ćazim", "Čapljina", "cazin", "njiva", "Novi Grad", "ljubuški", "Lukavac",
                                      "Zvornik", "2 brata", "ABC"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return compareBosnian(a, b) < 0; });
    const std::vector<std::string> expected = {"2 brata", "ABC",      "cazin",  "Čapljina", "Ćazim",   "doboj",
                                               "Džemal",  "Đakovo",   "Lukavac", "ljubuški", "Novi Grad", "njiva",
                                               "Sarajevo", "Šamac",   "zenica", "Zvornik",  "Žepče"};
    EXPECT_EQ(names, expected);
}

TEST(BosnianCollation, EqualLettersAreToldApartByCaseSoTheOrderIsTotal) {
    EXPECT_EQ(compareBosnian("Banja Luka", "Banja Luka"), 0);
    // The two strings differ only in case and still must not compare equal.
    EXPECT_NE(compareBosnian("banja", "Banja"), 0);
    // A string that is a prefix of the other sorts first whatever its case: "Banja" before
    // "banjaluka".
    EXPECT_LT(compareBosnian("Banja", "banjaluka"), 0);
    EXPECT_LT(compareBosnian("", "a"), 0);
}

}  // namespace
}  // namespace tarvo
