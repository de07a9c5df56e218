// Archive and restore of a year of a million posting lines, by the catalogue method and the batch method,
// beside the server's own dump and client programs on the same data. Prints for every phase the wall time,
// the CPU time of this process (with the programs it runs) and of the database server, and the file size.
//
//   bench_archive [LINES]      (default: 1000000)
//
// On a server of one's own (TARVO_BENCH_PORT with TARVO_BENCH_FOREIGN_SERVER=1) the books are kept and
// reused by the next run.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_server.h"
#include "data/catalogue/dm_firma.h"
#include "data/catalogue/server_setup.h"
#include "lifecycle/archive/archive_restore.h"
#include "lifecycle/archive/batch_archive.h"
#include "lifecycle/archive/catalogue_archive.h"
#include "lifecycle/demo/demo_books.h"
#include "util/process.h"
#include "util/user_prompt.h"

using namespace tarvo;

namespace {

// Times archiving and restoring one generated company year in several ways: the catalogue archiver
// and the opening of its archive into archive databases, the batch archiver and the restore of its
// finance dump, and, for reference, the server's dump and client programs on the same finance
// database. measure wraps each phase, reading the wall time, this process's CPU and the server
// process's CPU before and after. report prints one line per phase, with the file size when a file
// is given. The books are generated first unless a kept copy is large enough, and the scratch
// databases and folder are removed at the end.
constexpr int kFid = 901;
constexpr int kYear = 2024;
constexpr const char* kRoles[] = {"prodaja", "finansije", "materijal", "opl"};

// Sums the user and system time of this process and of its children that have ended and been
// waited for, which is how the programs it runs get counted.
double ownCpuSeconds() {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

// CPU seconds the server process has used so far; 0 when it cannot be read (a server on another machine).
class ServerCpu {
public:
    // Reads the server's pid from its pid file. When the file cannot be read, extraction fails and
    // leaves pid_ at 0, for which seconds() answers 0.
    explicit ServerCpu(db::Connection& c) {
        std::ifstream pidFile(c.scalar("select @@pid_file").asString());
        pidFile >> pid_;
    }
    double seconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string line;
        if (pid_ <= 0 || !std::getline(stat, line)) return 0;
        // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
        std::size_t at = line.rfind(')');
        std::vector<std::string> fields;
        std::string field;
        // Starting two past the parenthesis skips it and the following space, so fields[0] is
        // field 3. Running to size() inclusive pushes the last field, which makes fields[11] utime
        // (field 14) and fields[12] stime (field 15).
        for (std::size_t i = at + 2; i <= line.size(); ++i) {
            if (i == line.size() || line[i] == ' ') {
                fields.push_back(field);
                field.clear();
            } else {
                field += line[i];
            }
        }
        if (fields.size() < 13) return 0;
        // Both values are in clock ticks, and dividing by the tick rate gives seconds: for
        // example, 250 ticks at 100 per second is 2.5 s.
        return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

private:
    long pid_ = 0;
};

struct Phase {
    double wall = 0, ownCpu = 0, serverCpu = 0;
};

Phase measure(const ServerCpu& server, const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    // The phase figures are differences of readings taken before and after the work, so what the
    // process and the server spent earlier is left out.
    const double own = ownCpuSeconds(), served = server.seconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), ownCpuSeconds() - own,
            server.seconds() - served};
}

void report(const char* what, const Phase& phase, const std::filesystem::path& file = {}) {
    std::printf("%-46s %8.2f s  cpu %7.2f s  server cpu %7.2f s", what, phase.wall, phase.ownCpu, phase.serverCpu);
    if (!file.empty()) std::printf("  %9.1f MB", static_cast<double>(std::filesystem::file_size(file)) / 1e6);
    std::printf("\n");
    std::fflush(stdout);
}

// Only the port is taken from params. The host is always the loopback address over TCP with the
// user root, and the extra options follow these.
std::vector<std::string> clientOptions(const db::ConnectionParams& params, std::vector<std::string> more) {
    std::vector<std::string> args{"--host=127.0.0.1", "--port=" + std::to_string(params.port), "--user=root",
                                  "--protocol=TCP"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string database(const char* role) { return std::string(role) + "_" + std::to_string(kFid) + "_" + std::to_string(kYear); }

}  // namespace

int main(int argc, char** argv) {
    const long long lines = argc > 1 ? std::atoll(argv[1]) : 1000000;
    // Keeping the books depends only on TARVO_BENCH_PORT being set.
    const bool keepBooks = std::getenv("TARVO_BENCH_PORT") != nullptr;
    const db::ConnectionParams server = bench::serverParams();
    ScriptedPrompt prompt;
    const CatalogueNames names{"tarvo_bench_archive_ex", "tarvo_bench_archive_pf"};
    TDM_firma dm(prompt, {}, server, names);
    if (!dm.srediKonekciju()) return 1;
    db::Connection& c = dm.MyConnection1();
    const ServerCpu serverCpu(c);
    const std::string fin = database("finansije");
    bool reused = false;
    try {
        // The books are reused only when they are kept and already hold at least the requested
        // lines. If the finance database is missing, the query throws and the books are made.
        reused = keepBooks && c.scalar("select count(*) from " + fin + ".konnal").asInt() >= lines;
    } catch (const std::exception&) {
        // not made yet
    }
    DemoOptions options;
    options.fid = kFid;
    options.godina = kYear;
    options.lines = lines;
    if (!reused) {
        // A fresh start drops the catalogue and all four role databases before the server is
        // prepared and the generator runs.
        c.execute("drop database if exists " + names.ex);
        for (const char* role : kRoles) c.execute("drop database if exists " + database(role));
        if (!prepareServer(dm).ok()) return 1;
        DemoCompanyReport demo;
        report("knjige (generator)", measure(serverCpu, [&] { demo = createDemoCompany(dm, options); }));
        if (!demo.ok()) return 1;
    } else if (!prepareServer(dm).ok()) {
        return 1;
    }
    std::printf("knjige: %lld stavki u %s, load average na pocetku: ", c.scalar("select count(*) from " + fin + ".konnal").asInt(),
                fin.c_str());
    double load[3] = {0, 0, 0};
    // The starting load average is printed beside the figures, or a question mark when it cannot
    // be read.
    if (getloadavg(load, 3) == 3) std::printf("%.2f %.2f %.2f\n", load[0], load[1], load[2]);
    else std::printf("?\n");

    // The folder is named by the process id and emptied first, so runs side by side do not share
    // files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tarvo_bench_archive_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const ArchiveDatabases archive{"tarvo_bench_x_pr", "tarvo_bench_x_fin", "tarvo_bench_x_mat", "tarvo_bench_x_op"};

    ArchiveRequest request;
    request.company = std::pair{kFid, kYear};
    request.kind = ArchiveKind::Permanent;
    request.folder = folder;
    ArchiveResult made;
    const Phase catalogue =
        measure(serverCpu, [&] { made = CatalogueArchiver(dm, archive).novaArhiva(request, [](const std::string&) {}); });
    // If no archive was made, the run ends with 1 before any other phase is timed.
    if (made.made.empty()) return 1;
    report("arhiva (katalog, cijela godina)", catalogue, folder / archiveFileName(made.made.front()));
    report("otvaranje arhive (u arhivske baze)",
           measure(serverCpu, [&] { otvoriArhivu(dm, made.made.front(), archive); }));

    TFirma firma(kFid, options.naziv, kYear);
    dm.GetBazeFirme(firma);
    const std::filesystem::path batchFolder = folder / "batch";
    const Phase batch =
        measure(serverCpu, [&] { runBatchArchive(dm, firma, batchFolder, [](const std::string&) {}); });
    std::filesystem::path finDump;
    // The finance dump is the batch file whose name contains "fin_". If several names match, the
    // last one the iteration meets is kept.
    for (const auto& entry : std::filesystem::directory_iterator(batchFolder))
        if (entry.path().filename().string().find("fin_") != std::string::npos) finDump = entry.path();
    report("arhiva (batch, mariadb-dump kroz skriptu)", batch, finDump);
    RestoreOutcome restored;
    report("povrat batch arhive finansija (nas izvrsilac)",
           measure(serverCpu, [&] { restored = dearhiviraj(dm, firma, finDump); }));
    // A failed restore prints its message, and the run goes on to the reference programs.
    if (!restored.ok) std::printf("%s\n", restored.message.c_str());

    const std::filesystem::path reference = folder / "reference.sql";
    report("referenca: mariadb-dump finansija", measure(serverCpu, [&] {
               // --single-transaction gives a consistent dump without locking the tables, and
               // --quick streams rows instead of buffering whole tables.
               runProgram("mariadb-dump",
                          clientOptions(server, {"--single-transaction", "--quick",
                                                 "--result-file=" + reference.string(), fin}),
                          true);
           }),
           reference);
    report("referenca: mariadb klijent (povrat)", measure(serverCpu, [&] {
               runProgram("mariadb", clientOptions(server, {fin, "-e", "source " + reference.string()}), true);
           }));
    if (getloadavg(load, 3) == 3) std::printf("load average na kraju: %.2f %.2f %.2f\n", load[0], load[1], load[2]);

    // The archive databases are always dropped. The books, catalogue and work databases are
    // dropped only when they are not kept.
    for (const std::string* x : {&archive.pr, &archive.fin, &archive.mat, &archive.op}) c.execute("drop database if exists " + *x);
    if (!keepBooks) {
        for (const char* role : kRoles) c.execute("drop database if exists " + database(role));
        c.execute("drop database if exists " + names.ex);
        c.execute("drop database if exists " + names.work);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
