#pragma once

// Texts in the order of the Bosnian alphabet, for the lists the program sorts itself:
// a b c č ć d dž đ e f g h i j k l lj m n nj o p r s š t u v z ž, letter case ignored. Blanks and
// punctuation come first, then digits, then letters; other letters follow by their code.

#include <string>
#include <string_view>

namespace tarvo {

// The text as a key whose byte order is the Bosnian order; compute once per text when sorting many.
std::string bosnianSortKey(std::string_view text);
// <0, 0 or >0; texts equal in that order are then told apart by their bytes, so the order is total.
int compareBosnian(std::string_view a, std::string_view b);

}  // namespace tarvo
