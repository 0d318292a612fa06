#pragma once

#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "mcp/ToolResults.h"
#include "mcp/tools/ScreenshotTool.h"

namespace qivra::mcp {

// A stored baseline: packed RGB, three bytes a pixel (the diff ignores
// alpha), so eight full-screen baselines take three quarters of RGBA.
struct Baseline {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// compare_screenshots: "snapshot" keeps a baseline under a label (at most
// `maxBaselines`, the least recently used leaving first); "diff" captures
// again and reports what changed, with a JPEG crop of it. Any thread; the
// store is guarded, capturing and comparing run outside the lock.
class ScreenCompareTool {
public:
    static constexpr std::size_t maxBaselines = 8;

    using Setup = CaptureSeams;
    explicit ScreenCompareTool(Setup setup) : seams_(setup) {}

    ToolResult compareScreenshots(const ToolArguments& arguments);

private:
    // Stores `baseline` as most recent; the label evicted, if any.
    std::optional<std::string> storeBaseline(Baseline baseline, const std::string& label);
    // The baseline of `label`, marked as used; nothing when there is none.
    std::optional<Baseline> baseline(const std::string& label);
    void touch(const std::string& label);  // with mutex_ held
    ToolResult diff(const Baseline& before, const platform::RgbaImage& after,
                    const ToolArguments& arguments) const;

    Setup seams_;
    std::mutex mutex_;
    std::map<std::string, Baseline> snapshots_;
    std::list<std::string> lruOrder_;  // least recently used first
};

}  // namespace qivra::mcp
