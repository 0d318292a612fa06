// The screen tools through QivraProMCP on an X11 desktop against the tools
// a person would use, in the same run:
// - `screenshot` of the whole screen as PNG and as JPEG, each call timed
//   from request to answer, against `import -window root png:-` and
//   `xwd -root | xwdtopnm | pnmtopng` (goal: PNG no slower than the faster);
// - `read_screen` (depth 10) and its flat form of the controls window with
//   500 buttons, against a plain libatspi walk reading each element's role,
//   name, description, states, extents and children (goal: at most 1.25×).
// Prints the medians of the rounds and the machine's load. Runs under
// scripts/desktop-session.
#include <atspi/atspi.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench/AtspiApplication.h"
#include "bench/ControlsDesktop.h"
#include "bench/Timing.h"
#include "mcp/MCPClientToken.h"
#include "platform/files/AtomicFile.h"
#include "tests/mcp/MCPTestSupport.h"

namespace {

using namespace qivra;
using nlohmann::json;

constexpr int rounds = 7;
constexpr int buttons = 500;
const std::string token = "benchmark-token-0123456789";

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

bool runShell(const std::string& command) {
    testing::ChildProcess shell({"sh", "-c", command + " >/dev/null"});
    const int status = shell.wait();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class Server {
public:
    explicit Server(const std::filesystem::path& home) {
        const auto support = home / ".local/share/qivra-pro/mcp";
        std::filesystem::create_directories(support);
        platform::writeFileAtomically(support / "mcp-token.sha256",
                                      mcp::MCPClientToken::sha256Hex(token));
        platform::writeFileAtomically(support / "mcp-policy.json",
                                      R"({"globalLevel":"permissive","tools":{}})");
        std::vector<std::string> environment = {"HOME=" + home.string(), "PATH=/usr/bin:/bin",
                                                "QIVRA_MCP_TOKEN=" + token};
        for (const char* name : {"DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"})
            if (const char* value = std::getenv(name))
                environment.push_back(std::string(name) + "=" + value);
        program_ = std::make_unique<testing::ChildProgram>(QIVRA_MCP_PROGRAM,
                                                           std::vector<std::string>{}, environment);
    }
    json call(const std::string& tool, const json& arguments) {
        program_->send(json{{"jsonrpc", "2.0"},
                            {"id", ++id_},
                            {"method", "tools/call"},
                            {"params", {{"name", tool}, {"arguments", arguments}}}}
                           .dump() +
                       "\n");
        const auto line = program_->readLine();
        return line.empty() ? json() : json::parse(line)["result"];
    }

private:
    std::unique_ptr<testing::ChildProgram> program_;
    int id_ = 0;
};

// The plain walk: every element down to `depth` levels, its attributes read
// afresh; the elements read.
int plainWalk(AtspiAccessible* node, int depth) {
    atspi_accessible_clear_cache(node);
    g_free(atspi_accessible_get_role_name(node, nullptr));
    g_free(atspi_accessible_get_name(node, nullptr));
    g_free(atspi_accessible_get_description(node, nullptr));
    if (AtspiStateSet* states = atspi_accessible_get_state_set(node)) g_object_unref(states);
    if (AtspiComponent* component = atspi_accessible_get_component_iface(node)) {
        g_free(atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr));
        g_object_unref(component);
    }
    int read = 1;
    if (depth == 0) return read;
    const int count = atspi_accessible_get_child_count(node, nullptr);
    for (int i = 0; i < count; ++i)
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr)) {
            read += plainWalk(child, depth - 1);
            g_object_unref(child);
        }
    return read;
}

template <class Work>
double medianOf(Work work) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round)
        times.push_back(bench::secondsOf(work));
    return bench::median(times);
}

}  // namespace

int main() {
    const bench::ControlsDesktop desktop({std::to_string(buttons)});
    if (!desktop.ready()) return 1;
    const testing::ChildProcess& controls = *desktop.controls;
    Server server(desktop.folder.path());
    atspi_init();
    AtspiAccessible* app = nullptr;
    for (int i = 0; i < 300 && !(app = bench::applicationOf(controls.pid())); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!app || plainWalk(app, 10) < buttons) {
        std::fprintf(stderr, "the controls never showed their buttons on the bus\n");
        return 1;
    }
    // The controls as the server names them (its workspace's name for the program).
    std::string appName;
    const auto apps = server.call("list_apps", json::object());
    // (Parsed into a variable: a range-for over a member of a temporary dangles.)
    const json listed = json::parse(apps["content"][0]["text"].get<std::string>());
    for (const auto& row : listed["apps"])
        if (row["bundleId"] == "qivra-test-controls") appName = row["name"];
    const auto answer = server.call(
        "read_screen", {{"app_name", appName}, {"max_depth", 10}, {"max_children", 1000}});
    if (answer.value("isError", false) ||
        answer["content"][0]["text"].get<std::string>().find("Item " + std::to_string(buttons)) ==
            std::string::npos) {
        std::fprintf(stderr, "read_screen did not show the controls: %s\n%s\n",
                     answer.dump().substr(0, 500).c_str(), apps.dump().c_str());
        return 1;
    }

    std::size_t pngBytes = 0;
    const double png = medianOf([&] {
        pngBytes = server.call("screenshot", {{"format", "png"}}).dump().size();
    });
    const double jpeg = medianOf([&] { server.call("screenshot", {{"format", "jpeg"}}); });
    const double import = medianOf([] { runShell("import -window root png:-"); });
    const double xwd = medianOf([] { runShell("xwd -root | xwdtopnm 2>/dev/null | pnmtopng"); });
    std::printf("screenshot of the whole screen (median of %d, %zu bytes of answer):\n", rounds,
                pngBytes);
    std::printf("  QivraProMCP png   %8.1f ms\n  QivraProMCP jpeg  %8.1f ms\n", png * 1e3,
                jpeg * 1e3);
    std::printf("  import png        %8.1f ms\n  xwd|pnmtopng      %8.1f ms\n", import * 1e3,
                xwd * 1e3);
    std::printf("  png / faster peer %8.2f (goal <= 1.00)\n", png / std::min(import, xwd));

    int elements = 0;
    const double tree = medianOf([&] {
        server.call("read_screen",
                    {{"app_name", appName}, {"max_depth", 10}, {"max_children", 1000}});
    });
    const double flat = medianOf([&] {
        server.call("read_screen", {{"app_name", appName}, {"max_depth", 10}, {"flatten", true}});
    });
    const double plain = medianOf([&] { elements = plainWalk(app, 10); });
    g_object_unref(app);
    std::printf("read_screen of %d elements (median of %d):\n", elements, rounds);
    std::printf("  tree              %8.1f ms (%.2f x plain)\n", tree * 1e3, tree / plain);
    std::printf("  flatten           %8.1f ms (%.2f x plain)\n", flat * 1e3, flat / plain);
    std::printf("  plain libatspi    %8.1f ms (goal <= 1.25 x)\n", plain * 1e3);
    std::printf("load average: %s\n", loadAverage().c_str());
    return 0;
}
