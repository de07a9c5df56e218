// Archive and restore of a year of a million posting lines, by the catalogue method and the batch method,
// beside the server's own dump and client programs on the same data. Prints seconds and file sizes.
#include <chrono>
#include <cstdio>
#include <filesystem>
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

constexpr std::size_t kLines = 1000000;
constexpr int kFid = 901;
constexpr int kYear = 2024;

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* what, double secs, const std::filesystem::path& file = {}) {
    if (file.empty()) std::printf("%-44s %8.2f s\n", what, secs);
    else std::printf("%-44s %8.2f s  %10.1f MB\n", what, secs, static_cast<double>(std::filesystem::file_size(file)) / 1e6);
}

std::vector<std::string> clientOptions(const db::ConnectionParams& params, std::vector<std::string> more) {
    std::vector<std::string> args{"--host=127.0.0.1", "--port=" + std::to_string(params.port), "--user=root",
                                  "--protocol=TCP"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

}  // namespace

int main() {
    const db::ConnectionParams server = bench::serverParams();
    ScriptedPrompt prompt;
    const CatalogueNames names{"tarvo_bench_archive_ex", "tarvo_bench_archive_pf"};
    TDM_firma dm(prompt, {}, server, names);
    if (!dm.srediKonekciju()) return 1;
    db::Connection& c = dm.MyConnection1();
    c.execute("drop database if exists " + names.ex);
    for (const char* role : {"prodaja", "finansije", "materijal", "opl"})
        c.execute(std::string("drop database if exists ") + role + "_" + std::to_string(kFid) + "_" + std::to_string(kYear));
    if (!prepareServer(dm).ok()) return 1;
    DemoOptions options;
    options.fid = kFid;
    options.godina = kYear;
    options.vouchers = 20;
    const DemoCompanyReport demo = createDemoCompany(dm, options);
    if (!demo.ok()) return 1;
    generateLargeBooks(c, demo.finDatabase, kLines, options.seed, kYear);
    std::printf("knjige: %lld stavki u %s\n", c.scalar("select count(*) from " + demo.finDatabase + ".konnal").asInt(),
                demo.finDatabase.c_str());

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarvo_bench_archive";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const ArchiveDatabases archive{"tarvo_bench_x_pr", "tarvo_bench_x_fin", "tarvo_bench_x_mat", "tarvo_bench_x_op"};

    ArchiveRequest request;
    request.company = std::pair{kFid, kYear};
    request.kind = ArchiveKind::Permanent;
    request.folder = folder;
    ArchiveResult made;
    const double catalogueSecs =
        seconds([&] { made = CatalogueArchiver(dm, archive).novaArhiva(request, [](const std::string&) {}); });
    if (made.made.empty()) return 1;
    report("arhiva (katalog, cijela godina)", catalogueSecs, folder / archiveFileName(made.made.front()));
    report("otvaranje arhive (u arhivske baze)", seconds([&] { otvoriArhivu(dm, made.made.front(), archive); }));

    TFirma firma(kFid, options.naziv, kYear);
    dm.GetBazeFirme(firma);
    const std::filesystem::path batchFolder = folder / "batch";
    const double batchSecs = seconds([&] { runBatchArchive(dm, firma, batchFolder, [](const std::string&) {}); });
    std::filesystem::path finDump;
    for (const auto& entry : std::filesystem::directory_iterator(batchFolder))
        if (entry.path().filename().string().find("fin_") != std::string::npos) finDump = entry.path();
    report("arhiva (batch, mariadb-dump kroz skriptu)", batchSecs, finDump);
    RestoreOutcome restored;
    report("povrat batch arhive finansija (nas izvrsilac)", seconds([&] { restored = dearhiviraj(dm, firma, finDump); }));
    if (!restored.ok) std::printf("%s\n", restored.message.c_str());

    const std::filesystem::path reference = folder / "reference.sql";
    report("referenca: mariadb-dump finansija", seconds([&] {
               runProgram("mariadb-dump",
                          clientOptions(server, {"--single-transaction", "--quick",
                                                 "--result-file=" + reference.string(), demo.finDatabase}),
                          true);
           }),
           reference);
    report("referenca: mariadb klijent (povrat)", seconds([&] {
               runProgram("mariadb", clientOptions(server, {demo.finDatabase, "-e", "source " + reference.string()}), true);
           }));

    for (const std::string* x : {&archive.pr, &archive.fin, &archive.mat, &archive.op}) c.execute("drop database if exists " + *x);
    for (const char* role : {"prodaja", "finansije", "materijal", "opl"})
        c.execute(std::string("drop database if exists ") + role + "_" + std::to_string(kFid) + "_" + std::to_string(kYear));
    c.execute("drop database if exists " + names.ex);
    c.execute("drop database if exists " + names.work);
    std::filesystem::remove_all(folder);
    return 0;
}
