#include "editor/shell/SidebarRows.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <unordered_map>

namespace qivra::editor {

namespace {

constexpr std::array<ContextKind, 5> kinds{{
    {ContextType::anyAppActivated, "", "app.dashed", "", "Universal"},
    {ContextType::appActivated, "Application in Front", "app.fill", "Application Front",
     "app front"},
    {ContextType::appDeactivated, "Application in Background", "app", "Application Back",
     "app back"},
    {ContextType::appRunning, "Application Running", "play.circle", "Application Running",
     "app running"},
    {ContextType::appNotRunning, "Application Not Running", "stop.circle",
     "Application not Running", "app not running"},
}};

struct SystemRow {
    AuxSection section;
    std::string_view title;
    std::string_view symbol;
    std::string_view tooltip;
    std::optional<PreferencesTab> tab;
};

constexpr std::array<SystemRow, 7> systemRows{{
    {AuxSection::log, "Activity Log", "list.bullet.rectangle",
     "View shortcut execution history and errors", std::nullopt},
    {AuxSection::coach, "AI Coach", "sparkles", "", PreferencesTab::coach},
    {AuxSection::speech, "Speech", "waveform.circle", "", PreferencesTab::speech},
    {AuxSection::teach, "Teach", "figure.walk.motion", "", PreferencesTab::general},
    {AuxSection::skills, "Skills", "puzzlepiece.extension.fill",
     "Install curated automation packages or create your own.", std::nullopt},
    {AuxSection::canvas, "AI Canvas", "paintbrush.pointed",
     "Visual workflow builder for complex automations", std::nullopt},
    {AuxSection::security, "Security", "shield.checkered",
     "Manage permissions: Accessibility, Microphone, etc.", std::nullopt},
}};

SidebarRow header(std::string title) {
    SidebarRow row;
    row.kind = SidebarRow::Kind::header;
    row.title = std::move(title);
    return row;
}

SidebarRow entry(std::string_view title, std::string_view symbol, SidebarSelection selection,
                 std::string_view tooltip) {
    SidebarRow row;
    row.title = std::string(title);
    row.symbol = std::string(symbol);
    row.selection = selection;
    row.tooltip = std::string(tooltip);
    return row;
}

SidebarRow contextRow(const Context& context, const ApplicationIconLookup& icon) {
    SidebarRow row;
    row.title = context.name;
    row.symbol = std::string(contextKind(context.contextType).symbol);
    row.subtitle = applicationName(context.applicationPath);
    if (!row.subtitle.empty() && icon) row.applicationIcon = icon(*context.applicationPath);
    row.selection = SidebarSelection::context(context.id);
    return row;
}

constexpr int ambiguousRow = -2;

}  // namespace

const ContextKind& contextKind(ContextType type) {
    for (const auto& kind : kinds)
        if (kind.type == type) return kind;
    return kinds.front();
}

const std::vector<ContextType>& groupedContextTypes() {
    static const std::vector<ContextType> types{
        ContextType::appActivated, ContextType::appDeactivated, ContextType::appRunning,
        ContextType::appNotRunning};
    return types;
}

std::string applicationName(const std::optional<std::string>& applicationPath) {
    if (!applicationPath || applicationPath->empty()) return {};
    return std::filesystem::path(*applicationPath).stem().string();
}

std::string applicationName(const std::optional<std::string>& applicationPath,
                            const platform::Workspace& workspace) {
    if (!applicationPath || applicationPath->empty()) return {};
    return workspace.displayName(*applicationPath).value_or(applicationName(applicationPath));
}

std::vector<SidebarRow> sidebarRows(const DataStore& store, const std::set<ContextType>& expanded,
                                    const ApplicationIconLookup& icon) {
    std::vector<SidebarRow> rows;
    rows.push_back(header("Contexts"));
    rows.push_back(entry("Show All Items", "tray.full", SidebarSelection::showAllItems(),
                         "Show shortcuts from all contexts"));
    rows.push_back(entry("Universal (all contexts)", "globe", SidebarSelection::universal(),
                         "Show all shortcuts. Right-click to edit the universal context."));

    for (const ContextType type : groupedContextTypes()) {
        std::size_t count = 0;
        for (const auto& context : store.contexts)
            count += context.contextType == type ? 1 : 0;
        if (count == 0) continue;
        SidebarRow group;
        group.kind = SidebarRow::Kind::group;
        group.title =
            std::string(contextKind(type).groupTitle) + " (" + std::to_string(count) + ")";
        group.group = type;
        group.expanded = expanded.contains(type);
        rows.push_back(group);
        if (!group.expanded) continue;
        for (const auto& context : store.contexts) {
            if (context.contextType != type) continue;
            rows.push_back(contextRow(context, icon));
            rows.back().group = type;
        }
    }
    for (const auto& context : store.contexts)
        if (context.contextType == ContextType::anyAppActivated)
            rows.push_back(contextRow(context, icon));

    rows.push_back(header("System"));
    for (const auto& system : systemRows) {
        rows.push_back(entry(system.title, system.symbol, SidebarSelection::area(system.section),
                             system.tooltip));
        rows.back().preferencesTab = system.tab;
    }
    return rows;
}

std::vector<SidebarContextSlot> sidebarContextSlots(const DataStore& store,
                                                    const std::vector<SidebarRow>& rows) {
    std::unordered_map<std::uint32_t, int> rowOf;
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (const auto& selection = rows[index].selection)
            if (const auto id = selection->contextID()) {
                // Rows sharing an identifier cannot be told apart.
                const auto [at, added] = rowOf.emplace(id->rawValue, static_cast<int>(index));
                if (!added) at->second = ambiguousRow;
            }
    std::vector<SidebarContextSlot> slots;
    slots.reserve(store.contexts.size());
    for (const auto& context : store.contexts) {
        const auto row = rowOf.find(context.id.rawValue);
        slots.push_back({context.id, context.contextType, context.applicationPath,
                         row == rowOf.end() ? -1 : row->second});
    }
    return slots;
}

std::optional<std::vector<int>> refreshSidebarContextRows(std::vector<SidebarRow>& rows,
                                                          std::vector<SidebarContextSlot>& slots,
                                                          const DataStore& store,
                                                          const ApplicationIconLookup& icon) {
    const auto& contexts = store.contexts;
    if (contexts.size() != slots.size()) return std::nullopt;
    for (std::size_t index = 0; index < contexts.size(); ++index)
        if (contexts[index].id != slots[index].id ||
            contexts[index].contextType != slots[index].type || slots[index].row == ambiguousRow)
            return std::nullopt;
    std::vector<int> changed;
    for (std::size_t index = 0; index < contexts.size(); ++index) {
        const Context& context = contexts[index];
        SidebarContextSlot& slot = slots[index];
        const bool moved = context.applicationPath != slot.applicationPath;
        if (moved) slot.applicationPath = context.applicationPath;
        if (slot.row < 0) continue;
        SidebarRow& row = rows[static_cast<std::size_t>(slot.row)];
        if (!moved && row.title == context.name) continue;
        if (moved) {
            const auto group = row.group;
            row = contextRow(context, icon);
            row.group = group;
        } else {
            row.title = context.name;
        }
        changed.push_back(slot.row);
    }
    return changed;
}

std::vector<SidebarSelection> sidebarSelectionOrder(const DataStore& store) {
    std::vector<SidebarSelection> order{SidebarSelection::showAllItems(),
                                        SidebarSelection::universal()};
    std::vector<ContextType> types = groupedContextTypes();
    types.push_back(ContextType::anyAppActivated);
    for (const ContextType type : types)
        for (const auto& context : store.contexts)
            if (context.contextType == type) order.push_back(SidebarSelection::context(context.id));
    return order;
}

SidebarSelection selectionAfterDeleting(const std::vector<SidebarSelection>& order, EntityID id) {
    for (std::size_t index = 0; index < order.size(); ++index) {
        if (order[index] != SidebarSelection::context(id)) continue;
        if (index > 0) return order[index - 1];
        return index + 1 < order.size() ? order[index + 1] : SidebarSelection::showAllItems();
    }
    return SidebarSelection::showAllItems();
}

std::string selectionKey(const SidebarSelection& selection) {
    switch (selection.kind()) {
        case SidebarSelection::Case::showAllItems:
            return "showAllItems";
        case SidebarSelection::Case::universal:
            return "universal";
        case SidebarSelection::Case::context:
            return "context:" + std::to_string(selection.contextID()->rawValue);
        default:
            return std::string(auxSectionName(*selection.auxSection()));
    }
}

std::optional<SidebarSelection> selectionFromKey(std::string_view key) {
    if (key == "showAllItems") return SidebarSelection::showAllItems();
    if (key == "universal") return SidebarSelection::universal();
    if (key.starts_with("context:")) {
        const auto digits = key.substr(8);
        std::uint32_t id = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
        if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
            return std::nullopt;
        return SidebarSelection::context(EntityID(id));
    }
    if (const auto section = auxSectionNamed(key)) return SidebarSelection::area(*section);
    return std::nullopt;
}

}  // namespace qivra::editor
