#include "platform/sim/SimAccessibility.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace qivra::platform {

namespace {

struct SimElement final : AXElementData {
    SimElement(std::int32_t pid, int node) : pid(pid), node(node) {}
    std::int32_t pid;
    int node;  // -1: the application element
};

bool textLike(const std::string& role, const std::string& subrole) {
    return role == "AXTextField" || role == "AXSearchField" || role == "AXComboBox" ||
           role == "AXTextArea" || subrole == "AXSearchField";
}

bool contains(const std::vector<std::string>& list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool isOn(const std::variant<std::monostate, std::string, double, bool>& value) {
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    if (const auto* number = std::get_if<double>(&value)) return *number != 0;
    return false;
}

}  // namespace

struct SimAccessibility::Reader {
    SimAccessibility& into;
    struct Ref {
        int node;
        std::size_t slot;
        std::string id;
    };
    std::vector<Ref> refs;

    static void fail(const std::string& why) {
        throw std::invalid_argument("accessibility fixture: " + why);
    }
    static Scalar scalar(const nlohmann::json& value) {
        if (value.is_string()) return value.get<std::string>();
        if (value.is_boolean()) return value.get<bool>();
        if (value.is_number()) return value.get<double>();
        fail("a value must be a text, a number or a boolean");
        return {};
    }
    static std::string text(const nlohmann::json& node, const char* key) {
        if (!node.contains(key)) return {};
        if (!node[key].is_string()) fail(std::string("\"") + key + "\" must be a text");
        return node[key].get<std::string>();
    }
    static std::optional<double> number(const nlohmann::json& node, const char* key) {
        if (!node.contains(key)) return std::nullopt;
        if (!node[key].is_number()) fail(std::string("\"") + key + "\" must be a number");
        return node[key].get<double>();
    }
    static std::vector<std::string> texts(const nlohmann::json& node, const char* key) {
        if (!node.contains(key)) return {};
        if (!node[key].is_array()) fail(std::string("\"") + key + "\" must be a list of texts");
        std::vector<std::string> out;
        for (const auto& item : node[key]) {
            if (!item.is_string()) fail(std::string("\"") + key + "\" must be a list of texts");
            out.push_back(item.get<std::string>());
        }
        return out;
    }

    // Reads `json` (and its copies) below `parent`; the indices made.
    std::vector<int> nodes(const nlohmann::json& json, std::int32_t pid, int parent,
                           std::size_t depth) {
        if (!json.is_object()) fail("a node must be an object");
        if (depth > maxDepth) fail("the tree is nested too deeply");
        const auto copies = number(json, "copies").value_or(1);
        if (!(copies >= 1 && copies <= static_cast<double>(maxNodes)))
            fail("\"copies\" must be between 1 and the node limit");
        std::vector<int> made;
        for (int copy = 0; copy < static_cast<int>(copies); ++copy)
            made.push_back(node(json, pid, parent, depth));
        return made;
    }

    int node(const nlohmann::json& json, std::int32_t pid, int parent, std::size_t depth) {
        if (into.nodes_.size() >= maxNodes) fail("too many nodes");
        Node n;
        n.pid = pid;
        n.parent = parent;
        n.id = text(json, "id");
        n.role = text(json, "role");
        n.subrole = text(json, "subrole");
        n.title = text(json, "title");
        n.description = text(json, "description");
        n.identifier = text(json, "identifier");
        n.titleElement = text(json, "titleElement");
        if (json.contains("value")) n.value = scalar(json["value"]);
        n.min = number(json, "min");
        n.max = number(json, "max");
        n.step = number(json, "step");
        n.appearsAfter = number(json, "appearsAfter").value_or(0);
        n.refuses = texts(json, "refuses");
        n.unreadable = texts(json, "unreadable");
        if (json.contains("hidden")) {
            if (!json["hidden"].is_boolean()) fail("\"hidden\" must be a boolean");
            n.hidden = json["hidden"].get<bool>();
        }
        if (json.contains("takesPointer")) {
            if (!json["takesPointer"].is_boolean()) fail("\"takesPointer\" must be a boolean");
            n.takesPointer = json["takesPointer"].get<bool>();
        }
        if (json.contains("followsClick")) {
            if (!json["followsClick"].is_boolean()) fail("\"followsClick\" must be a boolean");
            n.followsClick = json["followsClick"].get<bool>();
        }
        if (json.contains("frame")) {
            const auto& frame = json["frame"];
            if (!frame.is_array() || frame.size() != 4)
                fail("\"frame\" must be [x, y, width, height]");
            std::array<double, 4> box{};
            for (std::size_t i = 0; i < 4; ++i) {
                if (!frame[i].is_number()) fail("\"frame\" must hold numbers");
                box[i] = frame[i].get<double>();
            }
            n.frame = box;
        }
        if (json.contains("attributes")) {
            if (!json["attributes"].is_object()) fail("\"attributes\" must be an object");
            for (const auto& [name, value] : json["attributes"].items())
                n.attributes[name] = scalar(value);
        }
        if (json.contains("elements")) {
            if (!json["elements"].is_object()) fail("\"elements\" must be an object");
            for (const auto& [name, value] : json["elements"].items()) {
                if (!value.is_string()) fail("\"elements\" must name node ids");
                n.elements[name] = value.get<std::string>();
            }
        }
        if (json.contains("elementLists")) {
            if (!json["elementLists"].is_object()) fail("\"elementLists\" must be an object");
            for (const auto& [name, value] : json["elementLists"].items()) {
                if (!value.is_array()) fail("\"elementLists\" must hold lists of node ids");
                for (const auto& id : value) {
                    if (!id.is_string()) fail("\"elementLists\" must hold lists of node ids");
                    n.elementLists[name].push_back(id.get<std::string>());
                }
            }
        }
        if (json.contains("fillsWhenOpened")) {
            if (!json["fillsWhenOpened"].is_boolean())
                fail("\"fillsWhenOpened\" must be a boolean");
            n.fillsWhenOpened = json["fillsWhenOpened"].get<bool>();
        }
        const int index = static_cast<int>(into.nodes_.size());
        into.nodes_.push_back(std::move(n));
        if (json.contains("children")) {
            if (!json["children"].is_array()) fail("\"children\" must be a list");
            for (const auto& child : json["children"]) {
                if (child.is_object() && child.contains("ref")) {
                    if (!child["ref"].is_string()) fail("\"ref\" must be a text");
                    refs.push_back({index, into.nodes_[index].children.size(),
                                    child["ref"].get<std::string>()});
                    into.nodes_[index].children.push_back(-1);
                    continue;
                }
                for (int made : nodes(child, pid, index, depth + 1))
                    into.nodes_[index].children.push_back(made);
            }
        }
        return index;
    }

    void resolveRefs() {
        for (const auto& ref : refs) {
            const int target = into.find(ref.id);
            if (target < 0) fail("no node has the id \"" + ref.id + "\"");
            into.nodes_[ref.node].children[ref.slot] = target;
        }
    }
};

SimAccessibility::SimAccessibility(const Clock* clock) : clock_(clock) {
    if (clock_) loaded_ = clock_->now();
}

std::unique_ptr<SimAccessibility> SimAccessibility::fromFixture(const nlohmann::json& fixture,
                                                                const Clock* clock) {
    auto sim = std::make_unique<SimAccessibility>(clock);
    if (!fixture.is_object()) Reader::fail("the fixture must be an object");
    if (fixture.contains("trusted")) {
        if (!fixture["trusted"].is_boolean()) Reader::fail("\"trusted\" must be a boolean");
        sim->trusted_ = fixture["trusted"].get<bool>();
    }
    Reader reader{*sim, {}};
    if (fixture.contains("applications")) {
        if (!fixture["applications"].is_array()) Reader::fail("\"applications\" must be a list");
        for (const auto& json : fixture["applications"]) {
            if (!json.is_object() || !json.contains("pid") || !json["pid"].is_number_integer())
                Reader::fail("an application needs an integer \"pid\"");
            const auto pid = json["pid"].get<std::int64_t>();
            if (pid < 1 || pid > INT32_MAX) Reader::fail("a pid must be a positive 32-bit number");
            Application application;
            application.pid = static_cast<std::int32_t>(pid);
            application.focusedWindow = Reader::text(json, "focusedWindow");
            application.focused = Reader::text(json, "focused");
            if (json.contains("windows")) {
                if (!json["windows"].is_array()) Reader::fail("\"windows\" must be a list");
                for (const auto& window : json["windows"])
                    for (int made : reader.nodes(window, application.pid, -1, 1))
                        application.windows.push_back(made);
            }
            if (json.contains("menuBar"))
                application.menuBar = reader.node(json["menuBar"], application.pid, -1, 1);
            sim->applications_.push_back(std::move(application));
        }
    }
    reader.resolveRefs();
    return sim;
}

SeamStatus SimAccessibility::status() const {
    std::lock_guard lock(mutex_);
    ++trustQueries_;
    if (trusted_) return {true, true, {}};
    return {true, false, "Qivra Pro is not allowed to use accessibility."};
}

SeamStatus SimAccessibility::requestPermission() {
    {
        std::lock_guard lock(mutex_);
        ++permissionRequests_;
    }
    return status();
}

int SimAccessibility::trustQueries() const {
    std::lock_guard lock(mutex_);
    return trustQueries_;
}

int SimAccessibility::permissionRequests() const {
    std::lock_guard lock(mutex_);
    return permissionRequests_;
}

int SimAccessibility::attributeReads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

std::optional<std::string> SimAccessibility::focusedWindowTitle(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    if (auto found = titles_.find(pid); found != titles_.end())
        return found->second.empty() ? std::nullopt : std::optional(found->second);
    const Application* app = application(pid);
    if (!app) return std::nullopt;
    const int window = focusedWindow(*app);
    if (window < 0 || nodes_[window].title.empty()) return std::nullopt;
    return nodes_[window].title;
}

void SimAccessibility::setReadAheadFails(bool fails) {
    std::lock_guard lock(mutex_);
    readAheadFails_ = fails;
}

void SimAccessibility::setTitle(const std::string& id, std::string title) {
    std::lock_guard lock(mutex_);
    if (const int index = find(id); index >= 0) nodes_[index].title = std::move(title);
}

int SimAccessibility::readAheads() const {
    std::lock_guard lock(mutex_);
    return readAheads_;
}

int SimAccessibility::readAheadElements() const {
    std::lock_guard lock(mutex_);
    return readAheadElements_;
}

void SimAccessibility::setTrusted(bool trusted) {
    std::lock_guard lock(mutex_);
    trusted_ = trusted;
}

void SimAccessibility::setFocusedWindowTitle(std::int32_t pid, std::optional<std::string> title) {
    std::lock_guard lock(mutex_);
    if (title)
        titles_[pid] = std::move(*title);
    else
        titles_.erase(pid);
}

AXElement SimAccessibility::handle(std::int32_t pid, int node) const {
    return std::make_shared<SimElement>(pid, node);
}

bool SimAccessibility::present(int node) const {
    // Bounded: a parent chain never loops (refs do not change parents).
    for (int at = node; at >= 0; at = nodes_[at].parent) {
        if (clock_ && toSeconds(clock_->now() - loaded_) < nodes_[at].appearsAfter) return false;
        // The items of a menu that fills when opened are there while its
        // owner (the item that opens it) is open.
        const int menu = nodes_[at].parent;
        if (menu >= 0 && nodes_[menu].fillsWhenOpened &&
            !(nodes_[menu].open || (nodes_[menu].parent >= 0 && nodes_[nodes_[menu].parent].open)))
            return false;
    }
    return true;
}

void SimAccessibility::watchMainThread(const MainQueue* main) {
    main_ = main;
}

int SimAccessibility::mainThreadCalls() const {
    return mainThreadCalls_;
}

void SimAccessibility::countMainThreadCall() const {
    if (const MainQueue* main = main_; main && main->isMainThread()) ++mainThreadCalls_;
}

int SimAccessibility::nodeOf(const AXElement& element) const {
    countMainThreadCall();
    const auto* sim = dynamic_cast<const SimElement*>(element.get());
    return sim ? sim->node : -2;
}

const SimAccessibility::Application* SimAccessibility::application(std::int32_t pid) const {
    countMainThreadCall();
    for (const auto& app : applications_)
        if (app.pid == pid) return &app;
    return nullptr;
}

int SimAccessibility::find(std::string_view id) const {
    if (id.empty()) return -1;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].id == id) return static_cast<int>(i);
    return -1;
}

int SimAccessibility::windowOf(int node) const {
    for (int at = node; at >= 0; at = nodes_[at].parent)
        if (nodes_[at].role == "AXWindow") return at;
    return -1;
}

int SimAccessibility::focusedWindow(const Application& app) const {
    int window = find(app.focusedWindow);
    if (window < 0 && !app.windows.empty()) window = app.windows.front();
    return window >= 0 && present(window) ? window : -1;
}

AXElement SimAccessibility::applicationElement(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    return application(pid) ? handle(pid, -1) : nullptr;
}

AXValue SimAccessibility::attribute(const AXElement& element, std::string_view name) {
    std::lock_guard lock(mutex_);
    return readAndRemember(element, name);
}

AXValue SimAccessibility::cachedAttribute(const AXElement& element, std::string_view name) {
    std::lock_guard lock(mutex_);
    if (const auto* sim = dynamic_cast<const SimElement*>(element.get())) {
        const auto known = remembered_.find({sim->pid, sim->node, std::string(name)});
        if (known != remembered_.end()) return known->second;
        if (readAheadNodes_.contains({sim->pid, sim->node})) return {};
    }
    return readAndRemember(element, name);
}

bool SimAccessibility::readAhead(const AXElement& root, int maxElements, int maxDepth) {
    std::lock_guard lock(mutex_);
    const auto* sim = dynamic_cast<const SimElement*>(root.get());
    if (!sim) return false;
    const std::int32_t pid = sim->pid;
    // A failed read-ahead leaves what plain reads remembered, as a backend's cache would.
    std::erase_if(readAheadNodes_, [&](const auto& known) { return known.first == pid; });
    if (readAheadFails_ || maxElements < 1 || !application(pid)) return false;
    static const std::vector<std::string> applicationAttributes = {
        "AXRole",       "AXWindows",          "AXChildren", "AXFocusedWindow",
        "AXMainWindow", "AXFocusedUIElement", "AXMenuBar"};
    static const std::vector<std::string> elementAttributes = {
        "AXRole",     "AXSubrole",  "AXTitle",  "AXDescription", "AXIdentifier",    "AXValue",
        "AXMinValue", "AXMaxValue", "AXHidden", "AXEnabled",     "AXFocused",       "AXPosition",
        "AXSize",     "AXChildren", "AXParent", "AXWindow",      "AXTitleUIElement"};
    const auto remember = [&](int node, const std::string& name) {
        remembered_.insert_or_assign({pid, node, name}, read(pid, node, name));
    };
    std::vector<std::pair<int, int>> queue{{sim->node, 0}};  // node, depth
    std::set<int> seen{sim->node};
    for (std::size_t at = 0; at < queue.size() && static_cast<int>(at) < maxElements; ++at) {
        const auto [node, depth] = queue[at];
        readAheadNodes_.insert({pid, node});
        std::vector<int> children;
        if (node == -1) {
            const Application& app = *application(pid);
            for (const auto& name : applicationAttributes)
                remember(node, name);
            children = app.windows;
        } else {
            for (const auto& name : elementAttributes)
                remember(node, name);
            for (const auto& [name, value] : nodes_[node].attributes)
                remember(node, name);
            for (const auto& [name, value] : nodes_[node].elements)
                remember(node, name);
            children = nodes_[node].children;
        }
        if (depth >= maxDepth) continue;
        for (const int child : children)
            if (child >= 0 && present(child) && seen.insert(child).second)
                queue.emplace_back(child, depth + 1);
    }
    ++readAheads_;
    readAheadElements_ = std::min(static_cast<int>(queue.size()), maxElements);
    return true;
}

AXValue SimAccessibility::readAndRemember(const AXElement& element, std::string_view name) {
    ++reads_;
    const auto* sim = dynamic_cast<const SimElement*>(element.get());
    if (!sim) return {};
    AXValue value = read(sim->pid, sim->node, name);
    remembered_.insert_or_assign({sim->pid, sim->node, std::string(name)}, value);
    return value;
}

AXValue SimAccessibility::read(std::int32_t pid, int index, std::string_view name) const {
    const auto elements = [&](const std::vector<int>& list) {
        AXElementList out;
        for (int node : list)
            if (node >= 0 && present(node)) out.push_back(handle(nodes_[node].pid, node));
        return out;
    };
    const auto element = [&](int node) -> AXValue {
        if (node < 0 || !present(node)) return {};
        return handle(nodes_[node].pid, node);
    };
    const auto scalar = [](const Scalar& value) -> AXValue {
        return std::visit([](const auto& v) -> AXValue { return v; }, value);
    };
    const auto nonEmpty = [](const std::string& text) -> AXValue {
        if (text.empty()) return {};
        return text;
    };
    if (index == -1) {
        const Application* app = application(pid);
        if (!app) return {};
        if (name == "AXRole") return std::string("AXApplication");
        if (name == "AXWindows" || name == "AXChildren") return elements(app->windows);
        if (name == "AXFocusedWindow" || name == "AXMainWindow")
            return element(focusedWindow(*app));
        if (name == "AXFocusedUIElement") return element(find(app->focused));
        if (name == "AXMenuBar") return element(app->menuBar);
        return {};
    }
    if (index < 0 || !present(index)) return {};
    const Node& node = nodes_[index];
    if (contains(node.unreadable, name)) return {};
    if (name == "AXRole") return nonEmpty(node.role);
    if (name == "AXSubrole") return nonEmpty(node.subrole);
    if (name == "AXTitle") return nonEmpty(node.title);
    if (name == "AXDescription") return nonEmpty(node.description);
    if (name == "AXIdentifier") return nonEmpty(node.identifier);
    if (name == "AXValue") return scalar(node.value);
    if (name == "AXMinValue") return node.min ? AXValue(*node.min) : AXValue();
    if (name == "AXMaxValue") return node.max ? AXValue(*node.max) : AXValue();
    if (name == "AXHidden") return node.hidden;
    if (name == "AXEnabled" && !node.attributes.contains(name)) return true;
    if (name == "AXFocused") {
        const Application* app = application(pid);
        return app && find(app->focused) == index;
    }
    if (name == "AXPosition" && node.frame) return ScreenPoint{(*node.frame)[0], (*node.frame)[1]};
    if (name == "AXSize" && node.frame) return AXSize{(*node.frame)[2], (*node.frame)[3]};
    if (name == "AXChildren") return elements(node.children);
    if (name == "AXParent") return node.parent >= 0 ? element(node.parent) : handle(pid, -1);
    if (name == "AXWindow") return element(windowOf(index));
    if (name == "AXTitleUIElement") return element(find(node.titleElement));
    if (auto found = node.elements.find(name); found != node.elements.end())
        return element(find(found->second));
    if (auto found = node.elementLists.find(name); found != node.elementLists.end()) {
        std::vector<int> listed;
        for (const std::string& id : found->second)
            listed.push_back(find(id));
        return elements(listed);
    }
    if (auto found = node.attributes.find(name); found != node.attributes.end())
        return scalar(found->second);
    return {};
}

AXStatus SimAccessibility::setAttribute(const AXElement& element, std::string_view name,
                                        const AXWritableValue& value) {
    std::lock_guard lock(mutex_);
    const int index = nodeOf(element);
    if (index < 0 || !present(index)) return AXStatus::failure;
    Node& node = nodes_[index];
    if (contains(node.refuses, name)) return AXStatus::attributeUnsupported;
    log_.push_back("set " + std::string(name) + " " + node.id);
    if (name == "AXValue") {
        if (const auto* flag = std::get_if<bool>(&value))
            node.value = *flag;
        else if (const auto* number = std::get_if<double>(&value))
            node.value = *number;
        else if (const auto* text = std::get_if<std::string>(&value))
            node.value = *text;
        else
            return AXStatus::attributeUnsupported;
        return AXStatus::success;
    }
    if (name == "AXPosition" || name == "AXSize") {
        if (!node.frame) return AXStatus::attributeUnsupported;
        if (const auto* point = std::get_if<ScreenPoint>(&value); point && name == "AXPosition") {
            (*node.frame)[0] = point->x;
            (*node.frame)[1] = point->y;
            return AXStatus::success;
        }
        if (const auto* size = std::get_if<AXSize>(&value); size && name == "AXSize") {
            (*node.frame)[2] = size->width;
            (*node.frame)[3] = size->height;
            return AXStatus::success;
        }
        return AXStatus::attributeUnsupported;
    }
    if (name == "AXMinimized") {
        const auto* flag = std::get_if<bool>(&value);
        if (!flag) return AXStatus::attributeUnsupported;
        node.attributes["AXMinimized"] = *flag;
        return AXStatus::success;
    }
    if (name == "AXFocused") {
        if (const auto* on = std::get_if<bool>(&value); on && *on)
            for (auto& app : applications_)
                if (app.pid == node.pid) app.focused = node.id;
        return AXStatus::success;
    }
    return AXStatus::attributeUnsupported;
}

AXStatus SimAccessibility::press(int index, const char* how) {
    Node& node = nodes_[index];
    log_.push_back(std::string(how) + " " + node.id);
    ++node.presses;
    node.open = true;
    if (node.role == "AXCheckBox" || node.role == "AXSwitch") {
        const bool on = isOn(node.value);
        if (std::holds_alternative<bool>(node.value))
            node.value = !on;
        else
            node.value = on ? 0.0 : 1.0;
    } else if (node.role == "AXRadioButton") {
        if (node.parent >= 0)
            for (int sibling : nodes_[node.parent].children)
                if (sibling >= 0 && nodes_[sibling].role == "AXRadioButton")
                    nodes_[sibling].value = 0.0;
        node.value = 1.0;
    }
    return AXStatus::success;
}

AXStatus SimAccessibility::performAction(const AXElement& element, std::string_view action) {
    std::lock_guard lock(mutex_);
    const int index = nodeOf(element);
    if (index < 0 || !present(index)) return AXStatus::failure;
    Node& node = nodes_[index];
    if (contains(node.refuses, action)) return AXStatus::actionUnsupported;
    if (action == "AXPress" || action == "AXPick") return press(index, "AXPress");
    if (action == "AXRaise") {
        log_.push_back("AXRaise " + node.id);
        return AXStatus::success;
    }
    if (action == "AXCancel") {
        log_.push_back("AXCancel " + node.id);
        node.open = false;
        return AXStatus::success;
    }
    if (action == "AXIncrement" || action == "AXDecrement") {
        const auto* current = std::get_if<double>(&node.value);
        if (!node.step || !current) return AXStatus::actionUnsupported;
        log_.push_back(std::string(action) + " " + node.id);
        double next = *current + (action == "AXIncrement" ? *node.step : -*node.step);
        next = std::min(next, node.max.value_or(1));
        next = std::max(next, node.min.value_or(0));
        node.value = next;
        return AXStatus::success;
    }
    return AXStatus::actionUnsupported;
}

std::vector<std::string> SimAccessibility::actionNames(const AXElement& element) {
    std::lock_guard lock(mutex_);
    const int index = nodeOf(element);
    if (index < 0 || !present(index)) return {};
    const Node& node = nodes_[index];
    // Text, groups and windows take no press; windows come forward.
    static const std::vector<std::string> unpressable = {
        "AXStaticText", "AXTextField", "AXTextArea", "AXGroup", "AXToolbar", "AXWindow"};
    std::vector<std::string> names;
    if (!contains(unpressable, node.role)) names.emplace_back("AXPress");
    if (node.role == "AXWindow") names.emplace_back("AXRaise");
    if (node.role == "AXMenu" || node.role == "AXMenuItem") names.emplace_back("AXCancel");
    if (node.step) {
        names.emplace_back("AXIncrement");
        names.emplace_back("AXDecrement");
    }
    std::erase_if(names, [&](const std::string& name) { return contains(node.refuses, name); });
    return names;
}

int SimAccessibility::deepestAt(int index, ScreenPoint point) const {
    // Depth-limited, so a fixture's cycle cannot loop.
    const auto walk = [&](const auto& self, int at, std::size_t depth) -> int {
        if (at < 0 || depth > maxDepth || !present(at) || nodes_[at].hidden) return -1;
        const Node& node = nodes_[at];
        const bool inside = node.frame && point.x >= (*node.frame)[0] &&
                            point.y >= (*node.frame)[1] &&
                            point.x < (*node.frame)[0] + (*node.frame)[2] &&
                            point.y < (*node.frame)[1] + (*node.frame)[3];
        if (node.frame && !inside) return -1;
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            if (const int found = self(self, *child, depth + 1); found >= 0) return found;
        return inside ? at : -1;
    };
    return walk(walk, index, 0);
}

AXElement SimAccessibility::elementAtPoint(const AXElement& application, ScreenPoint point,
                                           const std::optional<ScreenRect>& window) {
    std::lock_guard lock(mutex_);
    if (!dynamic_cast<const SimElement*>(application.get())) return nullptr;
    // A window with a frame that does not lie within `window` (a pixel of
    // slack, as frames come rounded) is passed over.
    const auto fits = [&](int node) {
        const auto& frame = nodes_[node].frame;
        if (!window || !frame) return true;
        const auto& [x, y, width, height] = *frame;
        return x >= window->x - 1 && y >= window->y - 1 && x + width <= window->maxX() + 1 &&
               y + height <= window->maxY() + 1;
    };
    for (const auto& app : applications_)
        for (auto at = app.windows.rbegin(); at != app.windows.rend(); ++at)
            if (const int found = fits(*at) ? deepestAt(*at, point) : -1; found >= 0)
                return handle(nodes_[found].pid, found);
    return nullptr;
}

void SimAccessibility::clickAt(ScreenPoint point) {
    std::lock_guard lock(mutex_);
    int found = -1;
    for (const auto& app : applications_) {
        for (auto window = app.windows.rbegin(); window != app.windows.rend() && found < 0;
             ++window)
            if (nodes_[*window].takesPointer) found = deepestAt(*window, point);
        if (found >= 0) break;
    }
    if (found < 0) {
        log_.push_back("click nothing");
        return;
    }
    Node& node = nodes_[found];
    if (node.followsClick && node.frame) {
        const auto& [x, y, width, height] = *node.frame;
        const double fraction =
            width >= height ? (point.x - x) / width : (y + height - point.y) / height;
        const double min = node.min.value_or(0);
        node.value = min + fraction * (node.max.value_or(1) - min);
        log_.push_back("click " + node.id);
        return;
    }
    if (textLike(node.role, node.subrole)) {
        for (auto& app : applications_)
            if (app.pid == node.pid) app.focused = node.id;
    }
    press(found, "click");
}

std::int32_t SimAccessibility::pid(const AXElement& element) {
    const auto* sim = dynamic_cast<const SimElement*>(element.get());
    return sim ? sim->pid : 0;
}

bool SimAccessibility::sameElement(const AXElement& a, const AXElement& b) {
    const auto* first = dynamic_cast<const SimElement*>(a.get());
    const auto* second = dynamic_cast<const SimElement*>(b.get());
    return first && second && first->pid == second->pid && first->node == second->node;
}

AXValue SimAccessibility::value(const std::string& id) const {
    std::lock_guard lock(mutex_);
    const int index = find(id);
    if (index < 0) return {};
    return std::visit([](const auto& v) -> AXValue { return v; }, nodes_[index].value);
}

std::vector<std::string> SimAccessibility::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

int SimAccessibility::presses(const std::string& id) const {
    std::lock_guard lock(mutex_);
    const int index = find(id);
    return index < 0 ? 0 : nodes_[index].presses;
}

}  // namespace qivra::platform
