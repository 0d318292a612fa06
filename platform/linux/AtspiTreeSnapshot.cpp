#include "platform/linux/AtspiTreeSnapshot.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "platform/linux/AtspiAccessibility.h"

namespace qivra::platform {

namespace {

constexpr const char* accessibleInterface = "org.a11y.atspi.Accessible";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* textInterface = "org.a11y.atspi.Text";
constexpr const char* valueInterface = "org.a11y.atspi.Value";
constexpr const char* componentInterface = "org.a11y.atspi.Component";
// Children taken of one element, as the live reads take.
constexpr auto childLimit = static_cast<std::size_t>(AtspiAccessibility::childLimit);

using Take = std::function<void(DBusMessageIter&)>;
using Append = std::function<bool(DBusMessage*)>;

// Calls sent together and answered in order: every call is on its way
// before the first answer is awaited, so a batch costs about one round trip.
class Pipeline {
public:
    Pipeline(DBusConnection* connection, const std::string& bus, int timeoutMs)
        : connection_(connection), bus_(bus), timeoutMs_(timeoutMs) {}
    ~Pipeline() { cancel(); }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // `take` gets the answer's arguments; an error answer is not taken.
    bool send(const std::string& path, const char* interface, const char* method,
              const Append& append, Take take) {
        DBusMessage* call =
            dbus_message_new_method_call(bus_.c_str(), path.c_str(), interface, method);
        if (!call) return false;
        DBusPendingCall* pending = nullptr;
        const bool sent =
            (!append || append(call)) &&
            dbus_connection_send_with_reply(connection_, call, &pending, timeoutMs_) && pending;
        dbus_message_unref(call);
        if (sent) waiting_.push_back({pending, std::move(take)});
        return sent;
    }

    // Takes every answer; false when one did not come in time or the
    // connection went, and the calls still out are dropped.
    bool collect() {
        for (std::size_t at = 0; at < waiting_.size(); ++at) {
            auto& [pending, take] = waiting_[at];
            dbus_pending_call_block(pending);
            DBusMessage* reply = dbus_pending_call_steal_reply(pending);
            dbus_pending_call_unref(pending);
            pending = nullptr;
            if (!reply) return fail(at + 1);
            if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) {
                const char* name = dbus_message_get_error_name(reply);
                const bool lost = name && (std::string_view(name) == DBUS_ERROR_NO_REPLY ||
                                           std::string_view(name) == DBUS_ERROR_DISCONNECTED ||
                                           std::string_view(name) == DBUS_ERROR_TIMEOUT);
                dbus_message_unref(reply);
                if (lost) return fail(at + 1);
                continue;
            }
            DBusMessageIter arguments;
            if (dbus_message_iter_init(reply, &arguments)) take(arguments);
            dbus_message_unref(reply);
        }
        waiting_.clear();
        return true;
    }

private:
    struct Waiting {
        DBusPendingCall* pending;
        Take take;
    };

    bool fail(std::size_t from) {
        waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(from));
        cancel();
        return false;
    }
    void cancel() {
        for (auto& waiting : waiting_)
            if (waiting.pending) {
                dbus_pending_call_cancel(waiting.pending);
                dbus_pending_call_unref(waiting.pending);
            }
        waiting_.clear();
    }

    DBusConnection* connection_;
    const std::string& bus_;
    int timeoutMs_;
    std::vector<Waiting> waiting_;
};

// The iterator at a variant's content, or as it is.
DBusMessageIter unwrapped(DBusMessageIter& iter) {
    if (dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_VARIANT) return iter;
    DBusMessageIter inner;
    dbus_message_iter_recurse(&iter, &inner);
    return inner;
}

std::optional<std::string> stringOf(DBusMessageIter& at) {
    DBusMessageIter iter = unwrapped(at);
    const int type = dbus_message_iter_get_arg_type(&iter);
    if (type != DBUS_TYPE_STRING && type != DBUS_TYPE_OBJECT_PATH) return std::nullopt;
    const char* text = nullptr;
    dbus_message_iter_get_basic(&iter, &text);
    return text ? std::optional<std::string>(text) : std::nullopt;
}

std::optional<AtspiReference> referenceOf(DBusMessageIter& at) {
    if (dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_STRUCT) return std::nullopt;
    DBusMessageIter fields;
    dbus_message_iter_recurse(&at, &fields);
    auto bus = stringOf(fields);
    if (!bus || !dbus_message_iter_next(&fields)) return std::nullopt;
    auto path = stringOf(fields);
    if (!path) return std::nullopt;
    return AtspiReference{std::move(*bus), std::move(*path)};
}

// An array's elements, each handed to `each` until it answers false.
template <class Each>
bool forEachIn(DBusMessageIter& at, Each each) {
    if (dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_ARRAY) return false;
    DBusMessageIter element;
    dbus_message_iter_recurse(&at, &element);
    while (dbus_message_iter_get_arg_type(&element) != DBUS_TYPE_INVALID) {
        if (!each(element)) break;
        dbus_message_iter_next(&element);
    }
    return true;
}

// The first target of the labelled-by relation in a relation set, a(ua(so)).
std::optional<AtspiReference> labelIn(DBusMessageIter& at) {
    std::optional<AtspiReference> label;
    forEachIn(at, [&](DBusMessageIter& relation) {
        if (dbus_message_iter_get_arg_type(&relation) != DBUS_TYPE_STRUCT) return false;
        DBusMessageIter fields;
        dbus_message_iter_recurse(&relation, &fields);
        if (dbus_message_iter_get_arg_type(&fields) != DBUS_TYPE_UINT32) return false;
        dbus_uint32_t type = 0;
        dbus_message_iter_get_basic(&fields, &type);
        if (type != ATSPI_RELATION_LABELLED_BY || !dbus_message_iter_next(&fields)) return true;
        forEachIn(fields, [&](DBusMessageIter& target) {
            label = referenceOf(target);
            return false;
        });
        return !label;
    });
    return label;
}

bool appendProperty(DBusMessage* call, const char* interface, const char* name) {
    return dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                                    DBUS_TYPE_INVALID);
}

bool appendScreenCoordinates(DBusMessage* call) {
    const dbus_uint32_t screen = ATSPI_COORD_TYPE_SCREEN;
    return dbus_message_append_args(call, DBUS_TYPE_UINT32, &screen, DBUS_TYPE_INVALID);
}

// Four integers of a struct, (iiii).
std::optional<std::array<std::int32_t, 4>> rectangleOf(DBusMessageIter& at) {
    if (dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_STRUCT) return std::nullopt;
    DBusMessageIter fields;
    dbus_message_iter_recurse(&at, &fields);
    std::array<std::int32_t, 4> rectangle{};
    for (auto& number : rectangle) {
        if (dbus_message_iter_get_arg_type(&fields) != DBUS_TYPE_INT32) return std::nullopt;
        dbus_int32_t read = 0;
        dbus_message_iter_get_basic(&fields, &read);
        number = read;
        dbus_message_iter_next(&fields);
    }
    return rectangle;
}

bool appendWholeText(DBusMessage* call) {
    const dbus_int32_t start = 0, end = -1;
    return dbus_message_append_args(call, DBUS_TYPE_INT32, &start, DBUS_TYPE_INT32, &end,
                                    DBUS_TYPE_INVALID);
}

// Whether the element search reads the text of an element of `role` (its
// labels' and buttons' words; a single-line field's contents). A password's
// text is never read.
bool textWanted(const AtspiSnapshotItem& item) {
    switch (item.role) {
        case ATSPI_ROLE_PUSH_BUTTON:
        case ATSPI_ROLE_LABEL:
        case ATSPI_ROLE_STATIC:
        case ATSPI_ROLE_CAPTION:
        case ATSPI_ROLE_HEADING:
            return true;
        case ATSPI_ROLE_ENTRY:
        case ATSPI_ROLE_TEXT:
            return !(item.states >> ATSPI_STATE_MULTI_LINE & 1u);
        default:
            return false;
    }
}

// An element being read: what came back, and which of the answers it must
// have did.
struct Reading {
    AtspiSnapshotItem item;
    int depth = 0;
    bool role = false, children = false, states = false;
};

}  // namespace

bool AtspiSnapshotItem::offers(std::string_view interface) const {
    return std::find(interfaces.begin(), interfaces.end(), interface) != interfaces.end();
}

std::optional<AtspiTreeSnapshot> AtspiTreeSnapshot::read(DBusConnection* connection,
                                                         const AtspiReference& root,
                                                         int maxElements, int maxDepth,
                                                         int timeoutMs) {
    if (!connection || root.bus.empty() || root.path.empty() || maxElements < 1)
        return std::nullopt;
    AtspiTreeSnapshot snapshot;
    snapshot.bus_ = root.bus;
    std::vector<std::string> queue{root.path};
    std::unordered_set<std::string> queued{root.path};
    std::unordered_map<std::string, Reading> reading;
    reading[root.path];
    std::vector<std::string> secondRound;
    bool answered = true;
    for (std::size_t next = 0; answered && (next < queue.size() || !secondRound.empty());) {
        Pipeline pipeline(connection, root.bus, timeoutMs);
        const std::size_t end = std::min(queue.size(), next + batchSize);
        bool sent = true;
        for (std::size_t at = next; at < end && sent; ++at) {
            const std::string& path = queue[at];
            Reading& element = reading[path];
            AtspiSnapshotItem& item = element.item;
            const auto property = [&](const char* name, std::optional<std::string>& into) {
                return pipeline.send(
                    path, propertiesInterface, "Get",
                    [name](DBusMessage* call) {
                        return appendProperty(call, accessibleInterface, name);
                    },
                    [&into](DBusMessageIter& answer) { into = stringOf(answer); });
            };
            sent =
                pipeline.send(path, accessibleInterface, "GetRole", nullptr,
                              [&element](DBusMessageIter& answer) {
                                  if (dbus_message_iter_get_arg_type(&answer) != DBUS_TYPE_UINT32)
                                      return;
                                  dbus_uint32_t role = 0;
                                  dbus_message_iter_get_basic(&answer, &role);
                                  element.item.role = static_cast<AtspiRole>(role);
                                  element.role = true;
                              }) &&
                pipeline.send(path, accessibleInterface, "GetState", nullptr,
                              [&element](DBusMessageIter& answer) {
                                  int word = 0;
                                  element.states = forEachIn(answer, [&](DBusMessageIter& at) {
                                      if (dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_UINT32)
                                          return false;
                                      dbus_uint32_t bits = 0;
                                      dbus_message_iter_get_basic(&at, &bits);
                                      element.item.states |= static_cast<std::uint64_t>(bits)
                                                             << (32 * word);
                                      return ++word < 2;
                                  });
                              }) &&
                pipeline.send(path, accessibleInterface, "GetChildren", nullptr,
                              [&element](DBusMessageIter& answer) {
                                  element.children = forEachIn(answer, [&](DBusMessageIter& at) {
                                      if (auto child = referenceOf(at))
                                          element.item.children.push_back(std::move(*child));
                                      return element.item.children.size() < childLimit;
                                  });
                              }) &&
                pipeline.send(path, accessibleInterface, "GetInterfaces", nullptr,
                              [&item](DBusMessageIter& answer) {
                                  forEachIn(answer, [&](DBusMessageIter& at) {
                                      if (auto name = stringOf(at))
                                          item.interfaces.push_back(std::move(*name));
                                      return true;
                                  });
                              }) &&
                pipeline.send(
                    path, accessibleInterface, "GetRelationSet", nullptr,
                    [&item](DBusMessageIter& answer) { item.labelledBy = labelIn(answer); }) &&
                pipeline.send(
                    path, componentInterface, "GetExtents", appendScreenCoordinates,
                    [&item](DBusMessageIter& answer) { item.extents = rectangleOf(answer); }) &&
                property("Name", item.name) && property("Description", item.description) &&
                property("AccessibleId", item.accessibleId);
        }
        for (const auto& path : secondRound) {
            if (!sent) break;
            AtspiSnapshotItem& item = reading[path].item;
            if (item.offers(valueInterface))
                sent = pipeline.send(
                    path, propertiesInterface, "Get",
                    [](DBusMessage* call) {
                        return appendProperty(call, valueInterface, "CurrentValue");
                    },
                    [&item](DBusMessageIter& answer) {
                        DBusMessageIter value = unwrapped(answer);
                        if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_DOUBLE) return;
                        double current = 0;
                        dbus_message_iter_get_basic(&value, &current);
                        item.value = current;
                    });
            else
                sent = pipeline.send(path, textInterface, "GetText", appendWholeText,
                                     [&item](DBusMessageIter& answer) {
                                         item.text = stringOf(answer).value_or("");
                                     });
        }
        secondRound.clear();
        answered = sent && pipeline.collect();
        if (!answered) break;
        for (std::size_t at = next; at < end; ++at) {
            Reading& element = reading[queue[at]];
            if (!element.role || !element.states || !element.children) continue;
            const AtspiSnapshotItem& item = element.item;
            if (item.offers(valueInterface) || (item.offers(textInterface) && textWanted(item)))
                secondRound.push_back(queue[at]);
            if (element.depth >= maxDepth) continue;
            for (const auto& child : item.children)
                if (child.bus == root.bus && static_cast<int>(queue.size()) < maxElements &&
                    queued.insert(child.path).second) {
                    queue.push_back(child.path);
                    Reading& below = reading[child.path];
                    below.depth = element.depth + 1;
                    below.item.parent = AtspiReference{root.bus, queue[at]};
                }
        }
        next = end;
    }
    for (auto& [path, element] : reading)
        if (element.role && element.states && element.children)
            snapshot.items_.emplace(path, std::move(element.item));
    if (!snapshot.items_.contains(root.path)) return std::nullopt;
    return snapshot;
}

const AtspiSnapshotItem* AtspiTreeSnapshot::item(std::string_view path) const {
    const auto found = items_.find(std::string(path));
    return found == items_.end() ? nullptr : &found->second;
}

void AtspiTreeSnapshot::forget(std::string_view path) {
    items_.erase(std::string(path));
}

}  // namespace qivra::platform
