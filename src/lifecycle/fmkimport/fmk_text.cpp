/*
 * Maps the window's code-page captions to the enum and back by their position in kKodneStrane, and
 * turns the stored bytes of a text field into UTF-8 through the conversion chain of the chosen
 * code page.
 */
#include "lifecycle/fmkimport/fmk_text.h"

#include "util/codepage.h"

namespace tarvo::fmkimport {

// A linear search over the four captions, so an unknown caption gives nullopt.
std::optional<FmkKodnaStrana> kodnaStranaOf(std::string_view caption) {
    for (size_t i = 0; i < kKodneStrane.size(); ++i)
        if (caption == kKodneStrane[i]) return static_cast<FmkKodnaStrana>(i);
    return std::nullopt;
}

const char* captionOf(FmkKodnaStrana kodnaStrana) { return kKodneStrane[static_cast<size_t>(kodnaStrana)]; }

std::string fmkTextToUtf8(std::string_view raw, FmkKodnaStrana kodnaStrana) {
    switch (kodnaStrana) {
        case FmkKodnaStrana::Ascii437: return cp1250ToUtf8(yuAsciiToCp1250(raw));
        case FmkKodnaStrana::Cp852: return cp1250ToUtf8(cp852ToCp1250(raw));
        case FmkKodnaStrana::NeZnam:
            // For NeZnam, the text goes through the yu-ASCII step, is then taken from 1250 back to
            // 852, and is read as 852.
            return cp852ToUtf8(convertCodePage(yuAsciiToCp1250(raw), CodePage::Cp1250, CodePage::Cp852));
        case FmkKodnaStrana::Mix437i852: break;
    }
    // Mix437i852 lands here: the 852 conversion first, then the yu-ASCII one, then from 1250 to
    // UTF-8.
    return cp1250ToUtf8(yuAsciiToCp1250(cp852ToCp1250(raw)));
}

}  // namespace tarvo::fmkimport
