// The program: the help, the version and the verbs for the running copy,
// with Qt Core and the session bus alone; the application itself starts from
// the launch module (ApplicationModules.h).

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/ApplicationModules.h"
#include "app/Verbs.h"
#include "engine/LegacyAppDetector.h"
#include "platform/Environment.h"
#include "platform/ProductVersion.h"
#include "platform/ondemand/ProgramModule.h"
#include "platform/qt/QtSessionBus.h"

namespace {

using namespace qivra;

// A verb or a link for the running copy: sent over the session bus, the
// answer printed. With no copy running, one is started first.
int runVerb(const app::VerbCall& call, int argc, char** argv) {
    QCoreApplication application(argc, argv);
    platform::QtSessionBus bus;
    const auto startApplication = [&bus] {
        // Detached from this verb's output, which a caller may be reading
        // to its end.
        QProcess application;
        application.setProgram(QCoreApplication::applicationFilePath());
        application.setStandardOutputFile(QProcess::nullDevice());
        application.setStandardErrorFile(QProcess::nullDevice());
        if (!application.startDetached()) return false;
        for (int waited = 0; waited < 200; ++waited) {
            if (bus.hasOtherOwner(LegacyAppDetector::busName)) return true;
            QThread::msleep(50);
        }
        return false;
    };
    int status = 1;
    bool answered = false;
    app::runVerb(call, bus, startApplication, [&](app::VerbResult result) {
        std::cout << result.out << std::flush;
        std::cerr << result.err << std::flush;
        status = result.status;
        answered = true;
        QCoreApplication::exit(result.status);
    });
    // The answer may have come at once (no copy to ask).
    if (!answered) QCoreApplication::exec();
    return status;
}

// Runs what the command line asks; with no arguments, or Qt's own options
// only, the application starts from its launch module.
int run(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    const auto verb = app::parseVerb(arguments, platform::processEnvironment());
    if (!verb) {
        platform::ProgramModule launchStage(app::launchModule);
        return launchStage.entry<app::LaunchApplication>(app::launchSymbol)(argc, argv);
    }
    using Local = app::VerbRequest::Local;
    switch (verb->local) {
        case Local::help:
            std::cout << app::helpText();
            return 0;
        case Local::version:
            std::cout << "Qivra Pro " << productVersion << "\n";
            return 0;
        case Local::mcpToken: {
            platform::ProgramModule application(app::applicationModule);
            return application.entry<app::PrintMCPToken>(app::printMCPTokenSymbol)();
        }
        case Local::none:
            break;
    }
    if (!verb->call) {
        std::cerr << "qivra-pro: " << verb->usageError << "\n\n" << app::helpText();
        return 2;
    }
    return runVerb(*verb->call, argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "qivra-pro: " << error.what() << "\n";
        return 1;
    }
}
