#pragma once

// The character conversion of the text print ("konvZnakovaZaDos"): the report's UTF-8 text becomes
// code page 1250 bytes, and the ten Bosnian letters may be replaced for printers without them.

#include <string>
#include <string_view>

namespace tarvo::textprint {

enum class KonvZnakova {
  ne,        // "ne": code page 1250 as it is
  osamUSedam,  // "8to7": the 7-bit national variant ([ { ] } ^ ~ @ ` \ |)
  sedamUOsam,  // "7to8": offered by the settings, changes nothing
  osamUAscii,  // "8toA": the letters without their marks (S s C c C c Z z D d)
  sedamUAscii, // "7toA": offered by the settings, changes nothing
};

// The mode of a stored setting; anything unknown (also an empty value) is "ne".
KonvZnakova konvZnakovaFrom(std::string_view setting);

// The text as code page 1250 bytes after the mode's replacement; one letter always gives one byte.
std::string toPrinterBytes(std::string_view utf8, KonvZnakova mode);

}  // namespace tarvo::textprint
