/*
 * Refreshes the copy of the package's table folders that the import reads from the original
 * location. companyFolders gives the folders relative to both locations, refreshRefusal checks the
 * two locations before anything is touched, and refreshCopy runs that check itself and then,
 * folder by folder, deletes the copy's table files and copies the original's table files in. Paths
 * are compared only after normal has made them absolute and resolved them, so differently spelled
 * paths to one place are still caught.
 */
#include "lifecycle/fmkimport/fmk_copy.h"

#include <algorithm>
#include <array>

#include "lifecycle/fmkimport/fmk_source.h"
#include "util/utf8.h"

namespace tarvo::fmkimport {

namespace fs = std::filesystem;

namespace {

// The extension is lowercased before the lookup, so ".DBF" and ".Dbf" both match. A file with no
// extension gives an empty string and matches none.
bool isTableFile(const fs::path& file) {
    static constexpr std::array<std::string_view, 3> kExtensions = {".dbf", ".ntx", ".dbt"};
    const std::string extension = utf8Lower(file.extension().string());
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

// True when `inner` is `outer` or lies below it.
bool within(const fs::path& inner, const fs::path& outer) {
    // Compares path elements, not characters: outer /a/b with inner /a/b/c runs out of outer, so
    // the result is true, while /a/bc against /a/b differs at "bc" and gives false. An inner path
    // shorter than outer stops early and gives false.
    auto [end, rest] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    (void)rest;
    return end == outer.end();
}

// A trailing separator would leave an empty last element, and within would then reject "/x/y/"
// against "/x/y/z", so "/x/y/" becomes "/x/y". Errors are swallowed through `failed`.
fs::path normal(const fs::path& path) {
    std::error_code failed;
    fs::path result = fs::weakly_canonical(fs::absolute(path, failed), failed);
    if (!result.empty() && result.filename().empty()) result = result.parent_path();
    return result;
}

}  // namespace

// For example, company 3 with modules {"FIN"} gives FIN/31, FIN/KUM3 and SIF3, or SIF when the
// code tables are shared.
std::vector<fs::path> companyFolders(int company, const std::vector<std::string>& modules, bool separateCodeTables) {
    const std::string n = std::to_string(company);
    std::vector<fs::path> folders;
    for (const std::string& module : modules) {
        folders.push_back(fs::path(module) / (n + "1"));
        folders.push_back(fs::path(module) / ("KUM" + n));
    }
    folders.push_back(separateCodeTables ? "SIF" + n : "SIF");
    return folders;
}

std::string refreshRefusal(const fs::path& original, const fs::path& copy) {
    std::error_code failed;
    if (original.empty() || !fs::is_directory(original, failed))
        return "Lokacija originala FMK \"" + original.string() + "\" ne postoji.";
    if (copy.empty()) return "Lokacija kopije FMK nije upisana.";
    const fs::path a = normal(original), b = normal(copy);
    // Both directions are checked, and within is true for equal paths, so the same folder given
    // twice is refused too.
    if (within(a, b) || within(b, a))
        return "Lokacija kopije FMK \"" + copy.string() + "\" i lokacija originala FMK \"" + original.string() +
               "\" ne smiju biti iste niti jedna unutar druge: kopiranje bi obrisalo podatke FMK.";
    return {};
}

bool refreshCopy(const fs::path& original, const fs::path& copy, const std::vector<fs::path>& folders,
                 const std::function<void(const std::string&)>& log) {
    if (const std::string refusal = refreshRefusal(original, copy); !refusal.empty()) {
        log(refusal);
        return false;
    }
    bool ok = true;
    for (const fs::path& folder : folders) {
        std::vector<std::string> parts;
        for (const fs::path& part : folder) parts.push_back(part.string());
        const fs::path from = findInsensitive(original, parts);
        const fs::path to = findInsensitive(copy, parts);
        std::error_code failed;
        // A missing source folder is logged and skipped without setting the result to false.
        if (!fs::is_directory(from, failed)) {
            log("Folder \"" + from.string() + "\" ne postoji: kopija \"" + to.string() + "\" nije osvježena.");
            continue;
        }
        try {
            fs::create_directories(to);
            // Stale files are gathered first and removed after the walk, so the directory iterator
            // never runs over entries that are being deleted.
            std::vector<fs::path> stale;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(to))
                if (entry.is_regular_file() && isTableFile(entry.path())) stale.push_back(entry.path());
            for (const fs::path& file : stale) fs::remove(file);
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
                // Each entry keeps its path relative to `from` under `to`. Subfolders are created
                // even when they hold no tables.
                const fs::path target = to / fs::relative(entry.path(), from);
                if (entry.is_directory()) fs::create_directories(target);
                else if (entry.is_regular_file() && isTableFile(entry.path()))
                    fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
            }
        } catch (const fs::filesystem_error& error) {
            // A filesystem error ends only this folder. The remaining folders are still refreshed,
            // and the result becomes false.
            log("GREŠKA pri kopiranju \"" + from.string() + "\" u \"" + to.string() + "\": " + error.what());
            ok = false;
        }
    }
    return ok;
}

}  // namespace tarvo::fmkimport
