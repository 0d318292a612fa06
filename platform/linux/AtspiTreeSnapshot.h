#pragma once

#include <atspi/atspi-constants.h>
#include <dbus/dbus.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qivra::platform {

// An element on the accessibility bus: the bus name of its application and
// its object path.
struct AtspiReference {
    std::string bus, path;
    bool operator==(const AtspiReference&) const = default;
};

// What a read-ahead found of one element: what the element search reads of
// it. A text or value is there only where it was read (see
// AtspiTreeSnapshot::read).
struct AtspiSnapshotItem {
    std::optional<AtspiReference> parent;  // none for the root read
    std::vector<AtspiReference> children;
    AtspiRole role = ATSPI_ROLE_INVALID;
    std::uint64_t states = 0;
    std::optional<std::string> name, description, accessibleId;
    std::vector<std::string> interfaces;  // "org.a11y.atspi.Text", …
    std::optional<AtspiReference> labelledBy;
    std::optional<std::string> text;
    std::optional<double> value;
    // Component's extents in screen coordinates: x, y, width, height.
    std::optional<std::array<std::int32_t, 4>> extents;

    bool offers(std::string_view interface) const;
};

// One application's tree read in a few round trips: the calls for a batch of
// elements are all sent before the first answer is awaited (the
// application's bridges offer no whole-tree read that works: Qt's Cache
// answers an empty list, GTK's has none, and Qt ends on a GetAll of the
// Accessible properties, so each property is asked for on its own).
// Breadth first from the root, at most `maxElements` elements and `maxDepth`
// levels down; an element met twice (a cycle) is read once; elements of
// another application are not read. The texts of labels, headings, buttons
// and single-line fields (never of a password field) and the current values
// are read in a second round. A call not answered within `timeoutMs` ends
// the read: what was read whole by then is kept.
//
// Threads: whichever holds the connection; it blocks for the answers.
class AtspiTreeSnapshot {
public:
    static constexpr int batchSize = 128;

    // Nothing when not even the root could be read.
    static std::optional<AtspiTreeSnapshot> read(DBusConnection* connection,
                                                 const AtspiReference& root, int maxElements,
                                                 int maxDepth, int timeoutMs);

    const AtspiSnapshotItem* item(std::string_view path) const;
    // Drops what was read of `path` (a fresher read of it replaces it).
    void forget(std::string_view path);
    const std::string& bus() const { return bus_; }
    std::size_t size() const { return items_.size(); }

private:
    std::string bus_;
    std::unordered_map<std::string, AtspiSnapshotItem> items_;
};

}  // namespace qivra::platform
