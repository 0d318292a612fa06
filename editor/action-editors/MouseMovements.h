#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/action-editors/ParameterBindings.h"

namespace qivra::editor {

// One movement of a mouse command while its form is shown. Codes: 0 click,
// 1 right click, 2 double click (each after moving to the location),
// 3 remember position, 4 back to it, 5 move, 6 drag, 7/8 left button
// down/up, 9 move by, 10 drag by, 11 scroll up, 12 scroll down, 13/14 right
// button down/up.
struct MouseMovement {
    std::uint64_t id = 0;  // identity while shown; never stored
    std::int64_t moveType = 0;
    double x = 0;  // position, offset, or scroll lines
    double y = 0;
    std::string origin = "TL";  // "TL", "TR", "BR", "BL"; other read texts kept
    double pauseAfter = 0.2;
};

// The mouse form's list of movements, kept in step with the command's
// parameters: "movements" (one five-entry dictionary each), copies of the
// first movement at the top level, and the coordinate system under
// "coordSystem" and "actionType". Stored movements are read as the mouse
// command reads them when it runs (older keys and type codes included), so
// showing and saving never changes what runs. Main thread only.
class MouseMovements {
public:
    explicit MouseMovements(DataBinding data) : data_(std::move(data)) {}

    const std::vector<MouseMovement>& movements() const { return movements_; }
    ActionData data() const { return data_.get(); }
    std::optional<std::size_t> selectedIndex() const { return selected_; }
    void select(std::optional<std::size_t> index) { selected_ = index; }

    // One stored element, or nothing when it is no dictionary or has no type.
    std::optional<MouseMovement> parseMovement(const AnyCodable& value);
    void saveMovements();
    // Each true when it wrote the parameters (`data`, as read before).
    bool loadMovements(const ActionData& data);
    bool applyLegacySubAction(const ActionData& data);
    // Run each time the form is shown.
    void normalizeCommand();
    void addMovement(std::int64_t type);
    void deleteSelectedMovement();
    // A field edit of the movement at `index`; false when there is none.
    bool replaceMovement(std::size_t index, const MouseMovement& movement);

private:
    MouseMovement made(std::int64_t type, double x, double y, std::string origin, double pause);

    DataBinding data_;
    std::vector<MouseMovement> movements_;
    std::optional<std::size_t> selected_;
    std::uint64_t lastID_ = 0;
};

}  // namespace qivra::editor
