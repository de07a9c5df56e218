#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// zlib (FlateDecode) data of `bytes`; `level` 1 (fast) to 9 (small).
std::string deflateBytes(std::string_view bytes, int level);

}  // namespace tarvo
