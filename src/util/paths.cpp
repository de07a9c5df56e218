/*
 * Resolves where the program's files live. The family folder comes from KELMA_HOME, else HOME plus
 * kelma, else /tmp/kelma, and is created on each call. Stored Windows-style paths under a kelma
 * root are remapped into it. Shipped data is looked for in the family folder first, then in
 * TARVO_DATA_DIR, then in the nearest share/tarvo above the running executable.
 */
#include "util/paths.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "util/utf8.h"


namespace tarvo {
namespace fs = std::filesystem;

fs::path familyFolder() {
    fs::path folder;
    if (const char* home = std::getenv("KELMA_HOME"); home && *home) {
        folder = home;
    } else {
        const char* user = std::getenv("HOME");
        folder = fs::path(user && *user ? user : "/tmp") / "kelma";
    }
    // Creation errors are ignored, so the path is returned even when it could not be made.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

fs::path familySubfolder(std::string_view name) {
    fs::path folder = familyFolder() / utf8Lower(name);
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

fs::path mapStoredPath(std::string_view stored) {
    std::string path(stored);
    for (char& c : path)
        if (c == '\\') c = '/';
    std::string lower = utf8Lower(path);
    size_t start = 0;
    // A drive letter is skipped by position: "C:/kelma/x" and "/kelma/x" both match below, with
    // start 2 and 0.
    if (lower.size() >= 2 && lower[1] == ':') start = 2;
    if (lower.compare(start, 7, "/kelma/") == 0) {
        // Inside the family folder every folder name is lower case; the file name keeps its case.
        std::string rest = path.substr(start + 7);
        size_t slash = rest.rfind('/');
        // "TABELE/konto.sql" splits into folders "tabele/" and file "konto.sql"; with no slash,
        // the whole rest is the file name.
        std::string folders = slash == std::string::npos ? "" : utf8Lower(rest.substr(0, slash + 1));
        std::string file = slash == std::string::npos ? rest : rest.substr(slash + 1);
        return familyFolder() / (folders + file);
    }
    return fs::path(path);
}

fs::path installedDataFolder() {
    std::error_code failed;
    const fs::path program = fs::read_symlink("/proc/self/exe", failed);
    if (failed) return {};
    // Installed as <prefix>/bin/tarvo next to <prefix>/share/tarvo; the build tree links build/share/tarvo
    // to the sources' data, a few levels above the programs and tests.
    for (fs::path dir = program.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        const fs::path candidate = dir / "share" / "tarvo";
        if (fs::is_directory(candidate, failed)) return candidate;
        // The root's parent is itself, so without this stop the loop would never end.
        if (dir == dir.root_path()) break;
    }
    return {};
}

fs::path findShippedFile(std::string_view relative) {
    const fs::path rel(relative);
    std::vector<fs::path> roots{familyFolder()};
    if (const char* dir = std::getenv("TARVO_DATA_DIR"); dir && *dir) roots.emplace_back(dir);
    if (fs::path installed = installedDataFolder(); !installed.empty()) roots.push_back(std::move(installed));
    std::error_code ignored;
    // The first root that holds the file wins, in the order the roots were pushed above.
    for (const auto& root : roots)
        if (fs::exists(root / rel, ignored)) return root / rel;
    return {};
}

}  // namespace tarvo
