#pragma once
// The refresh of the copy the import reads, from the package's own folder.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::fmkimport {

// The folders of one source company the refresh takes, relative to both locations: for each module its
// "n1" and "KUMn" folders, and the code tables ("SIFn", or "SIF" when they are shared).
std::vector<std::filesystem::path> companyFolders(int company, const std::vector<std::string>& modules,
                                                  bool separateCodeTables);

// Empty when the copy may be refreshed from the original; otherwise why not: a location is missing, or
// one lies inside the other (a refresh would then delete the package's own data).
std::string refreshRefusal(const std::filesystem::path& original, const std::filesystem::path& copy);

// Replaces the tables (*.DBF, *.NTX, *.DBT, any case) of each folder of the copy, subfolders included, by
// those of the original; other files stay. A folder missing in the original leaves the copy's alone.
// Nothing inside the original is ever written or deleted. Each problem goes to `log`; false when any.
bool refreshCopy(const std::filesystem::path& original, const std::filesystem::path& copy,
                 const std::vector<std::filesystem::path>& folders, const std::function<void(const std::string&)>& log);

}  // namespace tarvo::fmkimport
