#include "mcp/tools/ScreenCompareTool.h"

#include <algorithm>
#include <cstdlib>

#include "mcp/tools/ScreenCaptureRules.h"
#include "mcp/tools/ToolNumbers.h"

namespace qivra::mcp {

namespace {

Baseline packed(const platform::RgbaImage& image) {
    Baseline baseline{image.width, image.height, {}};
    const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
    baseline.rgb.resize(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i)
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(i * 4), 3,
                    baseline.rgb.begin() + static_cast<std::ptrdiff_t>(i * 3));
    return baseline;
}

platform::RgbaImage cropped(const platform::RgbaImage& image, int x, int y, int width, int height) {
    width = std::min(width, image.width - x);
    height = std::min(height, image.height - y);
    platform::RgbaImage crop{width, height, {}};
    crop.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        const auto from =
            image.pixels.begin() + (static_cast<std::ptrdiff_t>(y + row) * image.width + x) * 4;
        std::copy_n(from, static_cast<std::ptrdiff_t>(width) * 4,
                    crop.pixels.begin() + static_cast<std::ptrdiff_t>(row) * width * 4);
    }
    return crop;
}

}  // namespace

void ScreenCompareTool::touch(const std::string& label) {
    lruOrder_.remove(label);
    lruOrder_.push_back(label);
}

std::optional<std::string> ScreenCompareTool::storeBaseline(Baseline baseline,
                                                            const std::string& label) {
    std::lock_guard lock(mutex_);
    snapshots_[label] = std::move(baseline);
    touch(label);
    if (snapshots_.size() <= maxBaselines || lruOrder_.empty()) return std::nullopt;
    std::string evicted = lruOrder_.front();
    lruOrder_.pop_front();
    snapshots_.erase(evicted);
    return evicted;
}

std::optional<Baseline> ScreenCompareTool::baseline(const std::string& label) {
    std::lock_guard lock(mutex_);
    const auto found = snapshots_.find(label);
    if (found == snapshots_.end()) return std::nullopt;
    touch(label);
    return found->second;
}

ToolResult ScreenCompareTool::compareScreenshots(const ToolArguments& arguments) {
    const auto mode = stringArgument("mode", arguments).value_or("diff");
    if (mode != "snapshot" && mode != "diff")
        return toolErrorResult("mode must be 'snapshot' or 'diff'", "INVALID_ARGS");
    const auto label = stringArgument("label", arguments).value_or("default");
    if (mode == "snapshot") {
        const auto captured = captureByRules(arguments, seams_.capture, seams_.screen);
        if (!captured.image)
            return toolErrorResult("Failed to capture snapshot", "PERMISSION_MISSING");
        const int width = captured.image->width, height = captured.image->height;
        const auto evicted = storeBaseline(packed(*captured.image), label);
        std::string text = "Snapshot '" + label + "' stored (" + std::to_string(width) + "\u00d7" +
                           std::to_string(height) +
                           "). Perform your action, then call compare_screenshots with "
                           "mode='diff' and the same label/capture args.";
        if (evicted)
            text += " (Baseline '" + *evicted + "' evicted \u2014 max " +
                    std::to_string(maxBaselines) + " baselines are kept.)";
        return toolTextResult(text);
    }
    const auto before = baseline(label);
    if (!before)
        return toolErrorResult(
            "No snapshot stored under label '" + label + "'. Call mode='snapshot' first.",
            "INVALID_ARGS");
    const auto captured = captureByRules(arguments, seams_.capture, seams_.screen);
    if (!captured.image)
        return toolErrorResult("Failed to capture comparison image", "PERMISSION_MISSING");
    return diff(*before, *captured.image, arguments);
}

ToolResult ScreenCompareTool::diff(const Baseline& before, const platform::RgbaImage& after,
                                   const ToolArguments& arguments) const {
    if (before.width != after.width || before.height != after.height)
        return toolErrorResult("Image sizes differ (before " + std::to_string(before.width) +
                                   "\u00d7" + std::to_string(before.height) + ", after " +
                                   std::to_string(after.width) + "\u00d7" +
                                   std::to_string(after.height) +
                                   ") \u2014 window resized between captures?",
                               "TOOL_FAILED");
    const std::size_t pixels = static_cast<std::size_t>(after.width) * after.height;
    if (before.rgb.size() != pixels * 3 || after.pixels.size() != pixels * 4)
        return toolErrorResult("Failed to read pixel data", "TOOL_FAILED");
    const int tolerance = static_cast<int>(
        std::clamp<std::int64_t>(intArgument("tolerance", arguments).value_or(8), 0, 255));
    std::size_t changed = 0;
    int minX = after.width, minY = after.height, maxX = -1, maxY = -1;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * after.width + x;
            const std::uint8_t* old = &before.rgb[i * 3];
            const std::uint8_t* now = &after.pixels[i * 4];
            if (std::abs(old[0] - now[0]) > tolerance || std::abs(old[1] - now[1]) > tolerance ||
                std::abs(old[2] - now[2]) > tolerance) {
                ++changed;
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        }
    const double percent =
        pixels == 0 ? 0.0
                    : hundredths(static_cast<double>(changed) / static_cast<double>(pixels) * 100);
    nlohmann::json report = {{"size", {{"width", after.width}, {"height", after.height}}},
                             {"changed_pixels", changed},
                             {"percent_changed", jsonNumber(percent)},
                             {"tolerance", tolerance}};
    nlohmann::json content = nlohmann::json::array();
    if (changed > 0) {
        const int width = maxX - minX + 1, height = maxY - minY + 1;
        report["changed_region"] = {{"x", minX}, {"y", minY}, {"width", width}, {"height", height}};
    }
    content.push_back(toolJsonResult(report)["content"][0]);
    if (changed > 0 && boolArgument("include_changed_crop", arguments).value_or(true)) {
        const int x = std::max(minX - 8, 0), y = std::max(minY - 8, 0);
        const int width = std::min(maxX - minX + 1 + 16, after.width);
        const int height = std::min(maxY - minY + 1 + 16, after.height);
        if (const auto bytes = seams_.encoder.encode(cropped(after, x, y, width, height),
                                                     platform::ImageFormat::jpeg, 0.8))
            content.push_back(toolImageResult(base64Text(*bytes), "image/jpeg"));
    }
    return {{"content", std::move(content)}};
}

}  // namespace qivra::mcp
