/*
 * Keeps a libzip archive open read-only and lays an in-memory overlay over it: replace and remove
 * record changes in replaced_ and removed_, while names_ holds the original entry order read once
 * in the constructor. contains and read check the overlay first, then the archive. save builds a
 * new archive in a temporary file, copies each untouched entry from the open source archive, puts
 * replacements back in their original place, appends new entries, and renames the result over the
 * target only after it is complete.
 */
#include "yearend/workbook/zip_package.h"

#include <zip.h>

#include <algorithm>
#include <fmt/format.h>
#include <random>
#include <system_error>

#include "yearend/workbook/workbook_error.h"

namespace tarvo::workbook {

namespace {

// A part larger than this is taken as a damaged or hostile file rather than a form.
constexpr zip_uint64_t kMaxPartSize = 256u * 1024u * 1024u;

std::string damaged(const std::filesystem::path& path, std::string_view why) {
  return fmt::format("Fajl {} nije ispravan Excel-obrazac (oštećen ili nepotpun): {}", path.string(), why);
}

// Turns the code zip_open reports into text; the zip_error_t is finalized to release what
// zip_error_strerror allocated.
std::string zipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// A hidden name such as ".book.xlsx.1a2b3c4d.tmp" in the target's own folder, so the final rename
// stays within one folder; ZIP_EXCL in save refuses a name that already exists.
std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
  std::random_device random;
  return target.parent_path() / fmt::format(".{}.{:08x}.tmp", target.filename().string(), random());
}

}  // namespace

ZipPackage::ZipPackage(const std::filesystem::path& path) : path_(path) {
  std::error_code ec;
  // Checked first so that a missing file gets its own message rather than a libzip error.
  if (!std::filesystem::is_regular_file(path, ec))
    throw WorkbookError(fmt::format("Fajl {} ne postoji.", path.string()));
  int code = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive_) throw WorkbookError(damaged(path, zipErrorText(code)));
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    // An entry libzip cannot name is kept as an empty string, so each position in names_ equals
    // the archive index that save passes to zip_source_zip.
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
    names_.emplace_back(name ? name : "");
  }
}

ZipPackage::~ZipPackage() {
  // zip_discard closes without writing anything back to the source file.
  if (archive_) zip_discard(archive_);
}

bool ZipPackage::contains(const std::string& name) const {
  // A replacement wins over a removal, but replace and remove each clear the other's record, so at
  // most one of them applies.
  if (replaced_.count(name)) return true;
  if (std::find(removed_.begin(), removed_.end(), name) != removed_.end()) return false;
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::string ZipPackage::read(const std::string& name) const {
  if (const auto it = replaced_.find(name); it != replaced_.end()) return it->second;
  if (!contains(name)) throw WorkbookError(damaged(path_, fmt::format("nedostaje dio {}", name)));
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive_, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
    throw WorkbookError(damaged(path_, fmt::format("dio {} se ne može pročitati", name)));
  // The size is checked before the string is allocated, so no buffer above 256 MiB is ever
  // requested.
  if (stat.size > kMaxPartSize) throw WorkbookError(damaged(path_, fmt::format("dio {} je prevelik", name)));
  zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
  if (!file) throw WorkbookError(damaged(path_, fmt::format("dio {}: {}", name, zip_strerror(archive_))));
  std::string content(static_cast<std::size_t>(stat.size), '\0');
  zip_uint64_t done = 0;
  // zip_fread may return fewer bytes than asked, so reading repeats until the declared size is
  // filled; 0 means the entry ended early and a negative value is a read error, and both close the
  // file before throwing.
  while (done < stat.size) {
    const zip_int64_t got = zip_fread(file, content.data() + done, stat.size - done);
    if (got <= 0) {
      const std::string why = got < 0 ? zip_file_strerror(file) : "prerano završen";
      zip_fclose(file);
      throw WorkbookError(damaged(path_, fmt::format("dio {}: {}", name, why)));
    }
    done += static_cast<zip_uint64_t>(got);
  }
  // The CRC is checked at the end of the data: read once more to make libzip compare it.
  char probe;
  const zip_int64_t tail = zip_fread(file, &probe, 1);
  const std::string why = tail < 0 ? zip_file_strerror(file) : std::string();
  zip_fclose(file);
  // A non-zero tail means either a read error or data beyond the declared size.
  if (tail != 0) throw WorkbookError(damaged(path_, fmt::format("dio {}: {}", name, tail < 0 ? why : "dužina ne odgovara")));
  return content;
}

// Overwrites an earlier replacement and cancels a removal; a name the archive lacks becomes a new
// entry.
void ZipPackage::replace(const std::string& name, std::string content) {
  removed_.erase(std::remove(removed_.begin(), removed_.end(), name), removed_.end());
  replaced_[name] = std::move(content);
}

void ZipPackage::remove(const std::string& name) {
  replaced_.erase(name);
  removed_.push_back(name);
}

void ZipPackage::save(const std::filesystem::path& target) const {
  const std::filesystem::path temporary = temporaryBeside(target);
  int code = 0;
  zip_t* out = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
  if (!out)
    throw WorkbookError(fmt::format("Ne mogu upisati fajl {}: {}", temporary.string(), zipErrorText(code)));
  // fail discards the partial archive, deletes the temporary file and throws, so it never returns
  // and the target is left as it was.
  auto fail = [&](const std::string& why) {
    zip_discard(out);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw WorkbookError(fmt::format("Ne mogu upisati fajl {}: {}", target.string(), why));
  };
  // zip_file_add takes ownership of the source only on success, so the source is freed here when
  // adding fails.
  auto addSource = [&](const std::string& name, zip_source_t* source, zip_int32_t method) {
    if (!source) fail(zip_strerror(out));
    const zip_int64_t index = zip_file_add(out, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      fail(zip_strerror(out));
    }
    zip_set_file_compression(out, static_cast<zip_uint64_t>(index), method, 0);
  };
  // zip_source_buffer with freep 0 reads the string in place when zip_close runs, so the strings
  // in replaced_ must stay unchanged until then.
  auto addBuffer = [&](const std::string& name, const std::string& content) {
    addSource(name, zip_source_buffer(out, content.data(), content.size(), 0), ZIP_CM_DEFLATE);
  };
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const std::string& name = names_[i];
    if (std::find(removed_.begin(), removed_.end(), name) != removed_.end()) continue;
    if (const auto it = replaced_.find(name); it != replaced_.end()) {
      addBuffer(name, it->second);
    } else {
      // With the entry's own method and without start and length, libzip copies the stored bytes unchanged.
      zip_stat_t stat;
      zip_stat_init(&stat);
      // When the stored method is not reported, deflate is requested instead.
      const bool known = zip_stat_index(archive_, i, 0, &stat) == 0 && (stat.valid & ZIP_STAT_COMP_METHOD);
      addSource(name, zip_source_zip(out, archive_, i, 0, 0, -1),
                known ? static_cast<zip_int32_t>(stat.comp_method) : ZIP_CM_DEFLATE);
    }
  }
  // Names the original archive lacked go after all original entries, in the map's name order.
  for (const auto& [name, content] : replaced_)
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) addBuffer(name, content);
  // zip_close is where the data is actually read and written, so its failure gets the same
  // cleanup.
  if (zip_close(out) != 0) fail(zip_strerror(out));
  std::error_code ec;
  std::filesystem::rename(temporary, target, ec);
  // If the rename fails, the temporary file is removed and the target keeps its old content.
  if (ec) {
    std::filesystem::remove(temporary, ec);
    throw WorkbookError(fmt::format("Ne mogu upisati fajl {}: {}", target.string(), ec.message()));
  }
}

}  // namespace tarvo::workbook
