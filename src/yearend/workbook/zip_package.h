#pragma once

// A ZIP package (an Office Open XML file) read once and written back with every entry that was
// not replaced copied as it is: same bytes, same compression, same order.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace tarvo::workbook {

class ZipPackage {
 public:
  // Throws WorkbookError when the file is missing or not a readable ZIP archive.
  explicit ZipPackage(const std::filesystem::path& path);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool contains(const std::string& name) const;
  // The current content of an entry (a replacement wins); throws WorkbookError when it is
  // missing or damaged.
  std::string read(const std::string& name) const;

  void replace(const std::string& name, std::string content);
  void remove(const std::string& name);

  // Writes the package to a temporary file beside the target and renames it over the target.
  // Throws WorkbookError on failure; the target is then untouched.
  void save(const std::filesystem::path& target) const;

 private:
  std::filesystem::path path_;
  zip* archive_ = nullptr;
  std::vector<std::string> names_;
  std::map<std::string, std::string> replaced_;
  std::vector<std::string> removed_;
};

}  // namespace tarvo::workbook
