/*
 * Compresses the bytes into a zlib stream with one compress2 call into a buffer sized by
 * compressBound; any zlib failure throws std::runtime_error.
 */
#include "reporting/pdf/pdf_deflate.h"

#include <zlib.h>

#include <stdexcept>

namespace tarvo {

std::string deflateBytes(std::string_view bytes, int level) {
  uLongf size = compressBound(bytes.size());
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                bytes.size(), level) != Z_OK) {
    throw std::runtime_error("cannot compress PDF data");
  }
  out.resize(size);
  return out;
}

}  // namespace tarvo
