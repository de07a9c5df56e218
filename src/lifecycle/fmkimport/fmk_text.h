#pragma once
// Texts of the other package's tables: the four code-page choices of "KODNA STRANA U FMK".
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::fmkimport {

enum class FmkKodnaStrana { Mix437i852, Ascii437, Cp852, NeZnam };

// The choices as the window lists them, in the order of the enum.
inline constexpr std::array<const char*, 4> kKodneStrane = {"mix 437 i 852", "437", "852", "ne znam"};

std::optional<FmkKodnaStrana> kodnaStranaOf(std::string_view caption);
const char* captionOf(FmkKodnaStrana kodnaStrana);

// The stored bytes of a text field as UTF-8, through the conversions of the chosen code page.
std::string fmkTextToUtf8(std::string_view raw, FmkKodnaStrana kodnaStrana);

}  // namespace tarvo::fmkimport
