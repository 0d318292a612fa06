#pragma once

namespace qivra::app {

// qivra-pro itself (main.cpp) links Qt Core and the session bus only: it
// answers the help and the version and sends the verbs and links to the
// running copy, with no Qt Gui, QML or X connection. The application starts
// in two stages from there, so that its tray bolt shows about as soon as any
// Qt program's icon would. The first, the module "qivra-pro-launch.so"
// beside the program (LaunchModule.cpp), links Qt Widgets and the launch
// seams only: it takes the instance lock, hands over to a running copy, and
// shows the bolt. Then it loads the second stage, the module
// "qivra-pro-application.so", which links the engine, the editor's view
// models, speech and the other backends, and runs the application from
// there; it loads the Qt Quick windows and the backends used now and then
// from modules of their own on first use (QuickWindows.h,
// BackendModules.h). Each module's entry point composes the program as its
// main would: it chooses the backends.

// The launch module's entry point (extern "C", found with dlsym):
// `qivraProLaunch` starts the application with the command line Qt reads
// (none, or Qt's own options) and returns its exit status.
using LaunchApplication = int(int argc, char** argv);
inline constexpr const char* launchModule = "qivra-pro-launch.so";
inline constexpr const char* launchSymbol = "qivraProLaunch";

// The application module's entry points: `qivraProRunApplication` runs the
// application until it quits and returns its exit status;
// `qivraProPrintMCPToken` prints the MCP token (`--mcp-token`, which reads
// the keyring) and returns the exit status.
struct Launch;
using RunApplication = int(Launch&);
using PrintMCPToken = int();
inline constexpr const char* applicationModule = "qivra-pro-application.so";
inline constexpr const char* runApplicationSymbol = "qivraProRunApplication";
inline constexpr const char* printMCPTokenSymbol = "qivraProPrintMCPToken";

}  // namespace qivra::app
