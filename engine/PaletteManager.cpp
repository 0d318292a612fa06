#include "engine/PaletteManager.h"

#include <algorithm>
#include <cmath>

#include "models/commands/CommandKinds.h"
#include "models/palettes/PalettePresentation.h"
#include "models/store/RecordLookup.h"

namespace qivra {

namespace {

using platform::PanelID;
using platform::ScreenRect;
using platform::ScreenSize;

// Where there is no main screen.
constexpr ScreenRect fallbackScreen{0, 0, 800, 600};

bool hasActiveItem(const Palette& palette) {
    return std::any_of(palette.items.begin(), palette.items.end(),
                       [](const PaletteItem& item) { return item.isActive; });
}

bool eligible(const Palette& palette, const std::set<EntityID>& activeContextIDs) {
    return PalettePresentation::isEligible(
        palette, EntityIDSet(activeContextIDs.begin(), activeContextIDs.end()));
}

platform::PanelImagePosition position(PaletteImagePlacement placement) {
    using Position = platform::PanelImagePosition;
    switch (placement) {
        case PaletteImagePlacement::none:
            return Position::none;
        case PaletteImagePlacement::only:
            return Position::only;
        case PaletteImagePlacement::left:
            return Position::left;
        case PaletteImagePlacement::right:
            return Position::right;
        case PaletteImagePlacement::above:
            return Position::above;
        case PaletteImagePlacement::below:
            return Position::below;
        case PaletteImagePlacement::overlaps:
            return Position::overlaps;
    }
    return Position::none;
}

// The text held under `key`, when it holds text.
std::optional<std::string> textParameter(const ActionData& data, const std::string& key) {
    const auto found = data.find(key);
    if (found == data.end()) return std::nullopt;
    return found->second.stringValue();
}

}  // namespace

PaletteManager::PaletteManager(PaletteSeams seams, platform::MainQueue& queue, Engine engine)
    : seams_(seams), queue_(queue), engine_(std::move(engine)) {}

PaletteManager::~PaletteManager() {
    for (auto& [id, state] : panels_)
        discard(state);
}

// --- panels ---------------------------------------------------------------------------

PaletteManager::PanelState& PaletteManager::stateFor(const Palette& palette) {
    if (auto* state = existingState(palette.id)) return *state;
    std::weak_ptr<PaletteManager> weak = weak_from_this();
    const EntityID id = palette.id;
    platform::PanelHost::Handlers handlers{[weak, id] {
                                               if (auto self = weak.lock())
                                                   self->pointerEntered(id);
                                           },
                                           [weak, id] {
                                               if (auto self = weak.lock()) self->pointerExited(id);
                                           },
                                           [weak](std::int64_t tag, const std::string& identifier) {
                                               if (auto self = weak.lock())
                                                   self->paletteButtonClicked(tag, identifier);
                                           },
                                           [weak, id] {
                                               if (auto self = weak.lock()) self->panelHidden(id);
                                           }};
    PanelState state;
    state.panel = seams_.panels.createPanel({200, 120}, std::move(handlers));
    seams_.panels.setTitle(state.panel, palette.name);
    return panels_.emplace(id, state).first->second;
}

PaletteManager::PanelState* PaletteManager::existingState(EntityID palette) {
    const auto found = panels_.find(palette);
    return found == panels_.end() ? nullptr : &found->second;
}

void PaletteManager::pruneStalePanels(const RecordTable<Palette>& palettes) {
    std::set<EntityID> present;
    for (const auto& palette : palettes)
        present.insert(palette.id);
    for (auto it = panels_.begin(); it != panels_.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        discard(it->second);
        lastContextActive_.erase(it->first);
        it = panels_.erase(it);
    }
}

void PaletteManager::applyContextChanges(const RecordTable<Palette>& palettes,
                                         const std::set<EntityID>& activeContextIDs) {
    for (const auto& palette : palettes) {
        const bool now = eligible(palette, activeContextIDs);
        const bool previous = lastContextActive_[palette.id];
        lastContextActive_[palette.id] = now;
        if (!palette.showOnActivate || !hasActiveItem(palette)) continue;
        if (now && !previous) contextActivated(palette);
        if (!now && previous) contextDeactivated(palette.id);
    }
}

void PaletteManager::contextActivated(const Palette& palette) {
    PanelState& state = stateFor(palette);
    if (++state.activationCount == 1) presentPanel(palette);
}

void PaletteManager::contextDeactivated(EntityID palette) {
    PanelState* state = existingState(palette);
    if (!state) return;
    state->activationCount = std::max(0, state->activationCount - 1);
    if (state->activationCount == 0 && !state->shownByLauncher) hidePanel(palette);
}

void PaletteManager::refreshPanels(const RecordTable<Palette>& palettes,
                                   const std::set<EntityID>& activeContextIDs) {
    pruneStalePanels(palettes);
    for (const auto& palette : palettes) {
        const bool now = eligible(palette, activeContextIDs);
        lastContextActive_[palette.id] = now;
        if (palette.showOnActivate && now && hasActiveItem(palette)) {
            presentPanel(palette);
            continue;
        }
        PanelState* state = existingState(palette.id);
        if (!state || !seams_.panels.isVisible(state->panel)) continue;
        if (state->shownByLauncher && now)
            presentPanel(palette);
        else
            orderOut(palette.id, *state);
    }
}

void PaletteManager::toggleForLauncher(EntityID launcher, const RecordTable<Palette>& palettes,
                                       const std::set<EntityID>& activeContextIDs) {
    for (const auto& palette : palettes) {
        if (!PalettePresentation::referencesLauncher(palette, launcher) ||
            !eligible(palette, activeContextIDs))
            continue;
        if (PanelState* state = existingState(palette.id);
            state && seams_.panels.isVisible(state->panel)) {
            orderOut(palette.id, *state);
            state->shownByLauncher = false;
            continue;
        }
        presentPanel(palette);
        if (PanelState* state = existingState(palette.id)) state->shownByLauncher = true;
    }
}

void PaletteManager::hidePanel(EntityID palette) {
    if (PanelState* state = existingState(palette)) orderOut(palette, *state);
}

void PaletteManager::orderOut(EntityID palette, PanelState& state) {
    seams_.panels.orderOut(state.panel);
    panelHidden(palette);
}

void PaletteManager::panelHidden(EntityID palette) {
    PanelState* state = existingState(palette);
    if (!state) return;
    if (state->discardWork) queue_.cancel(*state->discardWork);
    state->discardWork = queue_.postAfter(platform::seconds(hiddenPanelLifetimeSeconds),
                                          [weak = weak_from_this(), palette] {
                                              if (auto self = weak.lock())
                                                  self->discardIfHidden(palette);
                                          });
}

void PaletteManager::discardIfHidden(EntityID palette) {
    PanelState* state = existingState(palette);
    if (!state) return;
    state->discardWork.reset();
    if (seams_.panels.isVisible(state->panel)) return;
    discard(*state);
    panels_.erase(palette);
}

void PaletteManager::discard(PanelState& state) {
    if (state.exitWork) queue_.cancel(*state.exitWork);
    if (state.discardWork) queue_.cancel(*state.discardWork);
    state.exitWork.reset();
    state.discardWork.reset();
    seams_.panels.orderOut(state.panel);
    seams_.panels.destroyPanel(state.panel);
}

void PaletteManager::closeAllPanels() {
    for (auto& [id, state] : panels_)
        discard(state);
    panels_.clear();
    lastContextActive_.clear();
}

void PaletteManager::presentPanel(const Palette& palette) {
    if (!hasActiveItem(palette)) return;
    PanelState& state = stateFor(palette);
    if (state.discardWork) queue_.cancel(*state.discardWork);
    state.discardWork.reset();
    seams_.panels.setTitle(state.panel, palette.name);
    state.expandedContentSize = buildContent(state.panel, palette);
    const double width = std::max(state.expandedContentSize.width, 1.0);
    state.collapsed = palette.titleOutside && !state.pointerInside;
    resizeContent(state,
                  {width, state.collapsed ? 1.0 : std::max(state.expandedContentSize.height, 1.0)});
    seams_.panels.setAlpha(
        state.panel,
        state.pointerInside ? 1.0 : PalettePresentation::outsideAlpha(palette.outsideTransparency));
    if (!seams_.panels.isVisible(state.panel)) state.pointerAtShowing = seams_.pointer.location();
    const ScreenRect frame = seams_.panels.frame(state.panel);
    seams_.panels.setFrame(state.panel,
                           placed(palette, frame.width, frame.height, state.pointerAtShowing));
    seams_.panels.orderFront(state.panel);
}

void PaletteManager::resizeContent(const PanelState& state, ScreenSize content) {
    const ScreenRect current = seams_.panels.frame(state.panel);
    const ScreenSize size = seams_.panels.frameSizeForContent(state.panel, content);
    const ScreenRect resized{current.x, current.y, size.width, size.height};
    if (resized != current) seams_.panels.setFrame(state.panel, resized);
}

ScreenRect PaletteManager::placed(const Palette& palette, double width, double height,
                                  const std::optional<platform::ScreenPoint>& pointer) const {
    const auto screen = pointer ? platform::screenContaining(seams_.screen, pointer->x, pointer->y)
                                : seams_.screen.mainScreen();
    const ScreenRect visible = screen ? screen->visibleFrame : fallbackScreen;
    // The corner rules count y upwards: mirror the visible frame onto itself.
    const double flip = visible.y + visible.maxY();
    const PalettePoint origin = PalettePresentation::frameOrigin(
        palette, width, height, visible.x, visible.y, visible.maxX(), visible.maxY());
    return {origin.x, flip - (origin.y + height), width, height};
}

// --- the pointer -----------------------------------------------------------------------

std::optional<Palette> PaletteManager::storedPalette(EntityID palette) const {
    const auto store = engine_.store ? engine_.store() : nullptr;
    if (!store) return std::nullopt;
    const Palette* found = store::firstWithID(store->palettes, palette);
    return found ? std::optional(*found) : std::nullopt;
}

double PaletteManager::exitDelaySeconds() const {
    const auto store = engine_.store ? engine_.store() : nullptr;
    const double delay = store ? static_cast<double>(store->preferences->paletteDeactivatedDelay)
                               : defaultExitDelaySeconds;
    return std::isfinite(delay) && delay > 0 ? delay : 0.0;
}

void PaletteManager::pointerEntered(EntityID palette) {
    PanelState* state = existingState(palette);
    const auto stored = storedPalette(palette);
    if (!state || !stored) return;
    if (state->exitWork) queue_.cancel(*state->exitWork);
    state->exitWork.reset();
    state->pointerInside = true;
    seams_.panels.setAlpha(state->panel, 1.0);
    if (stored->titleOutside && state->collapsed) {
        resizeContent(*state, {std::max(state->expandedContentSize.width, 1.0),
                               std::max(state->expandedContentSize.height, 1.0)});
        state->collapsed = false;
    }
}

void PaletteManager::pointerExited(EntityID palette) {
    PanelState* state = existingState(palette);
    if (!state) return;
    state->pointerInside = false;
    if (state->exitWork) queue_.cancel(*state->exitWork);
    state->exitWork =
        queue_.postAfter(platform::seconds(exitDelaySeconds()), [weak = weak_from_this(), palette] {
            if (auto self = weak.lock()) self->exitDelayElapsed(palette);
        });
}

void PaletteManager::exitDelayElapsed(EntityID palette) {
    PanelState* state = existingState(palette);
    if (!state) return;
    state->exitWork.reset();
    const auto stored = storedPalette(palette);
    if (state->pointerInside || !stored) return;
    if (stored->titleOutside && !state->collapsed) {
        resizeContent(*state, {std::max(state->expandedContentSize.width, 1.0), 1.0});
        state->collapsed = true;
    }
    seams_.panels.setAlpha(state->panel,
                           PalettePresentation::outsideAlpha(stored->outsideTransparency));
}

// --- buttons ---------------------------------------------------------------------------

std::string PaletteManager::itemIdentifier(const PaletteItem& item) {
    return (item.params.kind == PaletteItemParams::Case::shortcutRef ? "s-" : "a-") +
           item.params.id.description();
}

std::string PaletteManager::itemTitle(const PaletteItem& item) const {
    const auto store = engine_.store ? engine_.store() : nullptr;
    if (!store) return "?";
    if (item.params.kind == PaletteItemParams::Case::shortcutRef) {
        const Shortcut* shortcut = store::firstWithID(store->shortcuts, item.params.id);
        return shortcut ? shortcut->name : "Shortcut";
    }
    const Action* action = store::firstWithID(store->actions, item.params.id);
    return action ? action->name : "Action";
}

ScreenSize PaletteManager::measureTitles(const std::vector<PaletteItem>& active,
                                         std::int64_t fontSize) const {
    const double pointSize = std::max(static_cast<double>(fontSize), 6.0);
    ScreenSize size{0, pointSize};
    for (const auto& item : active) {
        const ScreenSize measured = seams_.text.measure(itemTitle(item), pointSize);
        size.width = std::max(size.width, std::ceil(measured.width));
        size.height = std::max(size.height, std::ceil(measured.height));
    }
    return size;
}

std::optional<platform::PanelImage> PaletteManager::symbolImage(const std::string& name,
                                                                std::int64_t size) const {
    return seams_.icons.symbolImage(name, std::max(static_cast<double>(size), 8.0));
}

std::optional<platform::PanelImage> PaletteManager::buttonImage(const PaletteItem& item,
                                                                std::int64_t imageSize) const {
    const auto store = engine_.store ? engine_.store() : nullptr;
    if (!store) return std::nullopt;
    if (item.params.kind == PaletteItemParams::Case::actionRef) {
        const Action* action = store::firstWithID(store->actions, item.params.id);
        return symbolImage(std::string(commandSymbol(action ? action->pluginClass : "")),
                           imageSize);
    }
    const Shortcut* shortcut = store::firstWithID(store->shortcuts, item.params.id);
    if (shortcut && shortcut->iconData)
        if (auto image = seams_.icons.imageFromData(*shortcut->iconData)) return image;
    if (!shortcut) return symbolImage(shortcutSymbol, imageSize);
    const Action* first = nullptr;
    for (const auto& reference : shortcut->actions)
        if ((first = store::firstWithID(store->actions, reference.actionID))) break;
    if (!first) return symbolImage(shortcutSymbol, imageSize);
    auto path = textParameter(first->data, "path");
    if (!path) path = textParameter(first->data, "appPath");
    if (!path || path->empty()) return symbolImage(shortcutSymbol, imageSize);
    return seams_.icons.fileIcon(*path);
}

ScreenSize PaletteManager::buildContent(PanelID panel, const Palette& palette) {
    std::vector<PaletteItem> active;
    std::copy_if(palette.items.begin(), palette.items.end(), std::back_inserter(active),
                 [](const PaletteItem& item) { return item.isActive; });
    const ScreenSize titles = measureTitles(active, palette.itemsFontSize);
    const PaletteButtonMetrics metrics = PalettePresentation::buttonMetrics(
        palette.itemsType, palette.itemsImageSize, titles.width, titles.height);
    const PaletteGrid grid =
        PalettePresentation::grid(static_cast<std::int64_t>(active.size()), palette.itemsInWidth);
    const std::int64_t columns = std::max<std::int64_t>(grid.columns, 1);
    const std::int64_t rows = std::max<std::int64_t>(grid.rows, 1);
    const double width = metrics.width * static_cast<double>(columns);
    const double height = metrics.height * static_cast<double>(rows);
    const double fontSize = std::max(static_cast<double>(palette.itemsFontSize), 6.0);

    std::vector<platform::PanelButton> buttons;
    for (std::size_t i = 0; i < active.size(); ++i) {
        const auto index = static_cast<std::int64_t>(i);
        const PaletteItem& item = active[i];
        platform::PanelButton button;
        // Row 0 on top; a last row that is not full fills from the left.
        button.frame = {metrics.width * static_cast<double>(index % columns),
                        metrics.height * static_cast<double>(index / columns), metrics.width,
                        metrics.height};
        button.tooltip = itemTitle(item);
        if (metrics.showsTitle) button.title = button.tooltip;
        button.imagePosition = position(metrics.placement);
        button.fontSize = fontSize;
        if (metrics.showsImage) {
            button.image = buttonImage(item, palette.itemsImageSize);
            if (button.image) button.image->size = static_cast<double>(palette.itemsImageSize);
        }
        button.tag = palette.id.rawValue;
        button.identifier = itemIdentifier(item);
        buttons.push_back(std::move(button));
    }
    seams_.panels.setContent(panel, {width, height}, std::move(buttons));
    return {std::max(width, minimumContentWidth), std::max(height, 1.0)};
}

void PaletteManager::paletteButtonClicked(std::int64_t tag, const std::string& identifier) {
    const auto store = engine_.store ? engine_.store() : nullptr;
    if (!store || identifier.empty()) return;
    const auto palette =
        std::find_if(store->palettes.begin(), store->palettes.end(),
                     [&](const Palette& candidate) { return candidate.id.rawValue == tag; });
    if (palette == store->palettes.end()) return;
    for (const auto& item : palette->items) {
        if (itemIdentifier(item) != identifier) continue;
        if (item.params.kind == PaletteItemParams::Case::shortcutRef)
            engine_.runShortcut(item.params.id);
        else
            engine_.runAction(item.params.id);
        return;
    }
}

}  // namespace qivra
