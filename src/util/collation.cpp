/*
 * Builds sort keys whose byte order is the Bosnian order. The UTF-8 text is decoded and
 * lower-cased per code point, then consumed greedily, each step appending a three-byte weight:
 * alphabet letters, with dž, lj and nj as single letters, get 0x2000 plus their position, while
 * digits, other ASCII and other code points fall in the ranges named above appendWeight.
 * compareBosnian compares the keys, then the raw bytes.
 */
#include "util/collation.h"

#include "util/utf8.h"

namespace tarvo {
namespace {

constexpr std::u32string_view kAlphabet[] = {
    U"a", U"b", U"c", U"č", U"ć", U"d", U"dž", U"đ", U"e", U"f", U"g", U"h", U"i", U"j", U"k",
    U"l", U"lj", U"m", U"n", U"nj", U"o", U"p", U"q", U"r", U"s", U"š", U"t", U"u", U"v", U"w",
    U"x", U"y", U"z", U"ž",
};

// Weights: 0x0001.. for blanks and punctuation, 0x1000.. digits, 0x2000.. letters, 0x3000.. the rest.
void appendWeight(std::string& key, unsigned weight) {
    // Most significant byte first, so comparing keys as strings compares weights; 0x3000 plus any
    // code point fits in 24 bits.
    key += static_cast<char>((weight >> 16) & 0xFF);
    key += static_cast<char>((weight >> 8) & 0xFF);
    key += static_cast<char>(weight & 0xFF);
}

}  // namespace

std::string bosnianSortKey(std::string_view text) {
    std::u32string letters;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Char c = decodeUtf8(text, pos);
        letters += lowerCodePoint(c.codePoint);
        pos += c.size;
    }
    std::string key;
    for (std::size_t i = 0; i < letters.size();) {
        int letter = -1;
        std::size_t taken = 1;
        for (int a = 0; a < static_cast<int>(std::size(kAlphabet)); ++a) {
            const std::u32string_view candidate = kAlphabet[a];
            // The longest match wins: at "lj" both "l" and "lj" match and "lj" is kept, so
            // "ljubav" starts with weight 0x2010 and sorts after "lz", whose "l" is 0x200F.
            if (letters.compare(i, candidate.size(), candidate) == 0 && candidate.size() >= taken) {
                letter = a;
                taken = candidate.size();
            }
        }
        const char32_t c = letters[i];
        if (letter >= 0) appendWeight(key, 0x2000 + static_cast<unsigned>(letter));
        else if (c >= U'0' && c <= U'9') appendWeight(key, 0x1000 + static_cast<unsigned>(c - U'0'));
        else if (c < 0x80) appendWeight(key, 0x0001 + static_cast<unsigned>(c));
        else appendWeight(key, 0x3000 + static_cast<unsigned>(c));
        // Skips every code point of the matched letter, two for a digraph.
        i += taken;
    }
    return key;
}

int compareBosnian(std::string_view a, std::string_view b) {
    if (const int byLetters = bosnianSortKey(a).compare(bosnianSortKey(b)); byLetters != 0) return byLetters;
    // Texts with equal keys, such as "Ana" and "ana", are ordered by their bytes.
    return a.compare(b);
}

}  // namespace tarvo
