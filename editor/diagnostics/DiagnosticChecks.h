#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "models/store/DataStore.h"

namespace qivra::editor {

// What a check's Fix button does on Linux.
enum class DiagnosticFix {
    none,
    // Switch the accessibility bus on and open the accessibility settings.
    accessibility,
    // The desktop's sound settings.
    microphone,
};

// One result row.
struct DiagnosticCheck {
    std::string name;
    std::string icon;
    bool passed = false;
    std::string detail;
    DiagnosticFix fix = DiagnosticFix::none;
};

// What the probes found out; they may wait on the session's buses and the
// display, so they run on a worker.
struct DiagnosticReadings {
    // The accessibility bus answers.
    bool accessibilityGranted = false;
    // The sound server offers a capture source.
    bool microphoneGranted = false;
    std::string microphoneRemedy;
    // The recognizer's model is installed.
    bool speechRecognitionGranted = false;
    std::string speechRecognitionRemedy;
    // An X11 display answers and its root window reads.
    bool screenCaptureGranted = false;
};

// What the main thread reads besides the probes.
struct DiagnosticState {
    const DataStore& store;
    bool engineRunning = false;
    bool monitoringActive = false;
    std::string monitoringDetail;
    // The verbal guide's and speech input's texts.
    std::string verbalDetail;
    std::string speechInputDetail;
    std::optional<std::string> mcpBinary;
    std::filesystem::path dataFolder;
};

// The eleven checks, in their order. Pure.
std::vector<DiagnosticCheck> buildDiagnosticChecks(const DiagnosticReadings& readings,
                                                   const DiagnosticState& state);

// Where the MCP server program may be: beside the program, in the build
// tree's sibling folder "mcp", the user's and the system's program folders,
// then the build trees of the projects in the usual code folders.
struct MCPBinarySearch {
    std::filesystem::path programFolder;
    std::filesystem::path home;
    // Where "/usr" is found.
    std::filesystem::path systemRoot = "/";
};
std::vector<std::filesystem::path> mcpBinaryCandidates(const MCPBinarySearch& search);
// The first candidate that exists; folders that cannot be listed are skipped.
std::optional<std::string> findMCPBinary(const MCPBinarySearch& search);

inline constexpr const char* mcpNotFoundDetail =
    "Not found. Build QivraProMCP (make build) or install it to ~/bin/QivraProMCP. The MCP "
    "binary enables AI tools to control Qivra.";

}  // namespace qivra::editor
