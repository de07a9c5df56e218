/*
 * Starts the program. It answers --help and --version without Qt, creates the application, exits
 * quietly if another instance is running, parses the command line and makes sure a database server
 * answers. It then connects the catalogue, picks a company either automatically or through the
 * selection dialog, opens it, and builds and shows the main window over the session's data. A
 * later launch raises that window. Exceptions before the main window is built are shown in a
 * message and end with exit code 1.
 */
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "data/catalogue/credentials.h"
#include "data/gui/tform_izbor_firme.h"
#include "data/server/private_server.h"
#include "lifecycle/gui/archive_wiring.h"
#include "lifecycle/gui/company_wiring.h"
#include "shell/gui/main_window_wiring.h"
#include "shell/gui/tform1.h"
#include "shell/startup/session.h"
#include "ui/locked_colours.h"
#include "ui/qt_prompt.h"
#include "ui/single_instance.h"
#include "util/paths.h"

namespace {

// Used when the command line does not select a port.
constexpr unsigned kDefaultPort = 3306;

int fail(const std::string& text) {
    tarvo::ui::QtPrompt().message(text);
    return 1;
}

// The server the command line names, started privately when nothing answers on the local one.
tarvo::db::ConnectionParams serverFor(const tarvo::CommandLine& line) {
    // In port mode the command line's port is used, for example 3307; otherwise 3306.
    tarvo::db::ConnectionParams params;
    params.host = line.host.server();
    params.port = line.host.portMode() ? line.host.port() : kDefaultPort;
    // The same password fallback as the catalogue connection that follows.
    tarvo::db::ConnectionParams probe = params;
    // Only the probe carries the root passwords; the returned params have none set.
    probe.passwords = tarvo::rootPasswords();
    tarvo::server::ensureServer(probe, tarvo::server::defaultServerDir());
    return params;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt takes its own options out of argv: keep the program's arguments first.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Answered before any window or server: these need neither.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs("upotreba: tarvo [SERVER | port_NNNN] [ŠIFRA_FIRME [GODINA]]\n"
                   "  SERVER       server baze podataka (ime, adresa ili lista \"cvor-a,cvor-b:3307\")\n"
                   "  port_NNNN    lokalni server na portu NNNN\n"
                   "  ŠIFRA_FIRME GODINA  otvara tu firmu i godinu bez prozora za izbor\n"
                   "Opis: man tarvo\n",
                   stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("tarvo %s\n", TARVO_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(tarvo::shell::kApplicationName);
    // No display name: Qt would append " — Tarvo" to every window's title.
    tarvo::ui::applyLockedColours(app);

    // Keyed on the executable's path. A later launch of the same executable exits with 0, and the
    // first instance's raiseRequested, connected below, brings its window forward.
    tarvo::ui::SingleInstance instance(QApplication::applicationFilePath());
    if (!instance.isFirst()) return 0;

    tarvo::CommandLine line;
    tarvo::db::ConnectionParams server;
    try {
        line = tarvo::registrujParametre(args);
        server = serverFor(line);
    } catch (const std::exception& error) {
        return fail(error.what());
    }
    // The working directory changes only after the server check and before the session opens
    // anything.
    QDir::setCurrent(QString::fromStdString(tarvo::familyFolder().string()));

    tarvo::ui::QtPrompt prompt;
    tarvo::Session session(prompt, line, server);
    try {
        // A failed catalogue connection ends with 1 and no further message here.
        if (!session.connectCatalogue()) return 1;
        tarvo::IzborFirme selection(session.catalogue());
        std::optional<tarvo::TFirma> firma;
        if (line.autoSelect) {
            firma = session.autoSelect(selection);
        } else {
            tarvo::TFormIzborFirme dialog(selection, tarvo::shell::kApplicationName, tarvo::shell::kApplicationTitle);
            tarvo::lifecycle::wireSelectionWindow(dialog, selection, session.catalogue());
            tarvo::lifecycle::wireCompanyLifecycle(dialog, selection, session.catalogue());
            if (dialog.exec() == QDialog::Accepted) firma = dialog.firma();
        }
        // If no company was chosen, for example because the dialog was cancelled, or opening
        // failed, the exit code is 1 only when the session is terminating and 0 otherwise.
        if (!firma || !session.openCompany(*firma)) return session.terminating() ? 1 : 0;
    } catch (const std::exception& error) {
        return fail(error.what());
    }

    tarvo::TDataModule1& data = session.data();
    tarvo::shell::TForm1 window({data.parameters(), session.catalogue(), prompt, session.company(),
                                 &data.MyConnection1(), &data.MyConnection2()});
    // From here on the prompt has the main window as its Qt parent.
    prompt.setParent(&window);
    tarvo::shell::wireMainWindow(window, session);
    window.setGlobPar();
    window.applyScreenScale();
    // Restores a minimised window before raising and activating it.
    QObject::connect(&instance, &tarvo::ui::SingleInstance::raiseRequested, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    window.show();
    return app.exec();
}
