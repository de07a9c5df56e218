/*
 * Runs the batch archive method. batchProgram picks the program to run: the stored komandaArhive
 * value, or the shipped asve.sh. batchCommands turns an optional company into one dump command per
 * database role, or into a single command for all databases. runBatchArchive runs each command so
 * that its output goes to a .tmp name and the credentials come from a CredentialsFile path, then
 * publishes the finished file. The CredentialsFile lives for the whole run, so every command reads
 * the same option file, and its folder goes when the run ends, by exception too. Failures are
 * collected per command, so one failed dump does not stop the others.
 */
#include "lifecycle/archive/batch_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "data/catalogue/dm_firma.h"
#include "lifecycle/archive/archive_file.h"
#include "util/paths.h"
#include "util/process.h"
#include "util/strings.h"

namespace tarvo {
namespace {

// When the stored command ends with this name, batchProgram treats it as unset and falls back to
// the shipped script.
constexpr std::string_view kWindowsDefault = "asve.bat";

// An option-file value in double quotes, so that any character of a password survives.
std::string optionValue(std::string_view text) {
    // A backslash is put before each double quote and each backslash, and then the whole value is
    // wrapped in quotes. For example, pa"ss becomes "pa\"ss".
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A private folder with the option file; both are removed when it goes.
class CredentialsFile {
public:
    // mkdtemp fills in the XXXXXX and creates the folder for the current user only. client.cnf is
    // then written inside it. The password comes from the live connection, not from
    // connectionParams.
    explicit CredentialsFile(TDM_firma& catalogue) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvo-dump-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("Ne mogu napraviti privremeni folder");
        folder_ = pattern;
        path_ = folder_ / "client.cnf";
        const db::ConnectionParams params = catalogue.connectionParams();
        std::string text = "[client]\nuser=" + optionValue(params.user) + "\npassword=" +
                           optionValue(catalogue.MyConnection1().password()) + "\n";
        if (params.port != 0) {
            text += "host=" + optionValue(params.host == "localhost" ? "127.0.0.1" : params.host) +
                    "\nport=" + std::to_string(params.port) + "\nprotocol=TCP\n";
        } else {
            // Port 0 means a local connection. The host is written as it is stored, and a socket
            // line is added only when a socket is configured.
            text += "host=" + optionValue(params.host) + "\n";
            if (!params.socket.empty()) text += "socket=" + optionValue(params.socket) + "\n";
        }
        // O_EXCL refuses a file that already exists, and mode 0600 leaves it readable by its owner
        // only. A partial write counts as a failure.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            if (fd >= 0) ::close(fd);
            throw std::runtime_error("Ne mogu zapisati privremeni fajl " + path_.string());
        }
        ::close(fd);
    }
    // Removes the folder together with the option file in it. Errors are ignored, so the
    // destructor never throws.
    ~CredentialsFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

}  // namespace

// Twelve digits, two each for year, month, day, hour, minute and second, plus the terminator, fit
// in 16 bytes. localtime_r fills a local struct and uses no shared one.
std::string batchStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%y%m%d%H%M%S", &local);
    return text;
}

// With company id 7 and stamp S the files are f7fin_S.sql, f7mat_S.sql, f7pr_S.sql and f7op_S.sql,
// in that order. An empty database name is passed through as it is; runBatchArchive reports it and
// skips that command.
std::vector<BatchCommand> batchCommands(const std::optional<TFirma>& firma, const std::filesystem::path& folder,
                                        const std::string& stamp) {
    if (!firma) return {{"--all-databases", folder / ("s" + stamp + ".sql")}};
    std::vector<BatchCommand> commands;
    const std::string prefix = "f" + std::to_string(firma->id);
    for (const auto& [role, part] : {std::pair{DbRole::Fin, "fin_"}, std::pair{DbRole::Mat, "mat_"},
                                     std::pair{DbRole::Pr, "pr_"}, std::pair{DbRole::Op, "op_"}})
        commands.push_back({firma->db(role), folder / (prefix + part + stamp + ".sql")});
    return commands;
}

std::filesystem::path batchProgram(TDM_firma& catalogue) {
    std::string stored = trimmed(catalogue.izGlobPar("komandaArhive"));
    // Each pair of backslashes in the stored value is collapsed to one before the path is mapped.
    for (size_t at = stored.find("\\\\"); at != std::string::npos; at = stored.find("\\\\", at + 1)) stored.erase(at, 1);
    // A non-empty value that does not name the Windows default is used after mapping. Otherwise
    // the shipped script is looked up. When it is found, it is stored back, so the next call takes
    // the first branch. When it is not found, an empty path is returned.
    if (!stored.empty() && !stored.ends_with(kWindowsDefault)) return mapStoredPath(stored);
    const std::filesystem::path shipped = findShippedFile("programi/asve.sh");
    if (!shipped.empty()) catalogue.uGlobPar("komandaArhive", shipped.string());
    return shipped;
}

ArchiveResult runBatchArchive(TDM_firma& catalogue, const std::optional<TFirma>& firma,
                              const std::filesystem::path& folder, const ArchiveLog& log) {
    ArchiveResult result;
    auto fail = [&](const std::string& text) {
        log(text);
        result.errors.push_back(text);
    };
    try {
        // The folder, the program lookup and the option file are all set up before any command
        // runs. An exception from any of them ends the run with a single error.
        std::filesystem::create_directories(folder);
        const std::filesystem::path program = batchProgram(catalogue);
        CredentialsFile credentials(catalogue);
        for (const BatchCommand& command : batchCommands(firma, folder, batchStamp())) {
            if (command.argument.empty()) {
                fail("Firma nema bazu podataka za " + command.output.filename().string());
                continue;
            }
            // Dumping under the .tmp name means that a failed or killed program leaves nothing
            // under the final name.
            const std::filesystem::path temporary = command.output.string() + ".tmp";
            log(program.string() + " " + command.argument + " \"" + command.output.string() + "\"");
            // The credentials reach the program only as the path of the option file, so they are
            // not on its command line.
            std::vector<std::string> arguments{command.argument, temporary.string(), credentials.path().string()};
            // An installed script may have lost its execute bit.
            const bool script = program.extension() == ".sh";
            // For a script the argument order becomes: script, database argument, temporary file,
            // option file.
            if (script) arguments.insert(arguments.begin(), program.string());
            const ProgramRun run = runProgram(script ? "/bin/sh" : program.string(), arguments, true);
            if (!run.started) {
                fail(run.message);
                continue;
            }
            // Both a nonzero exit and a refused move to the final name discard the temporary dump.
            // When the move is refused, the exit code in the message is 0.
            if (run.exitStatus != 0 || !publishWithoutOverwrite(temporary, command.output)) {
                std::error_code ignored;
                std::filesystem::remove(temporary, ignored);
                fail("GREŠKA! Arhiva " + command.output.string() + " nije napravljena (izlazni kod " +
                     std::to_string(run.exitStatus) + ")");
                continue;
            }
            log("...OK");
        }
    } catch (const std::exception& e) {
        fail(std::string("GREŠKA! ") + e.what());
    }
    // The end marker is logged on every path, including after errors.
    log("******* KRAJ *******");
    return result;
}

}  // namespace tarvo
