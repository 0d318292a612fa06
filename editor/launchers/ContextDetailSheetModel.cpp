#include "editor/launchers/ContextDetailSheetModel.h"

#include <QVariantMap>
#include <algorithm>
#include <array>

#include "editor/action-editors/BrowseRows.h"
#include "editor/shell/SidebarRows.h"
#include "models/store/RecordLookup.h"

namespace qivra::editor {

namespace {

struct TypeFacts {
    const char* symbol;
    const char* description;
    const char* suffix;  // "" for none
};

// By the type's stored number.
constexpr std::array<TypeFacts, 5> typeFacts{{
    {"globe", "This context is active at all times.", ""},
    {"app.fill", "This context is active when the selected application is in the foreground.",
     "front"},
    {"app", "This context is active when the selected application is in the background.", "back"},
    {"play.circle", "This context is active when the selected application is running.", "running"},
    {"stop.circle", "This context is active when the selected application is not running.",
     "not running"},
}};

const TypeFacts& factsOf(ContextType type) {
    const auto index = static_cast<std::size_t>(type);
    return typeFacts[index < typeFacts.size() ? index : 0];
}

}  // namespace

std::string contextNameAfterChoosing(const std::string& current, ContextType type,
                                     const std::string& applicationName) {
    if (!current.empty() && !current.starts_with("app ") && current != "New Context")
        return current;
    const std::string suffix = factsOf(type).suffix;
    return suffix.empty() ? applicationName : applicationName + " " + suffix;
}

ContextDetailSheetModel::ContextDetailSheetModel(Dependencies dependencies, EntityID contextID,
                                                 QObject* parent)
    : QObject(parent),
      deps_(std::move(dependencies)),
      bridge_(deps_.engine),
      contextID_(contextID) {
    connect(&bridge_, &EngineBridge::dataStoreChanged, this,
            &ContextDetailSheetModel::storeChanged);
}

std::optional<Context> ContextDetailSheetModel::current() const {
    const auto& contexts = deps_.engine->dataStore->contexts;
    const auto found = std::find_if(contexts.begin(), contexts.end(), [&](const Context& context) {
        return context.id == contextID_;
    });
    return found == contexts.end() ? std::nullopt : std::optional<Context>(*found);
}

void ContextDetailSheetModel::edit(const std::function<void(Context&)>& change) {
    if (closed_) return;
    deps_.engine->dataStore.edit([&](DataStore& store) {
        if (Context* context = store::firstWithID(store.contexts, contextID_)) change(*context);
    });
}

void ContextDetailSheetModel::storeChanged() {
    if (!closed_ && !exists()) {
        // The context went while the sheet showed it: nothing is left to edit.
        closed_ = true;
        if (deps_.dismiss) deps_.dismiss();
        return;
    }
    Q_EMIT changed();
}

QString ContextDetailSheetModel::header() const {
    return "Context: " + name();
}

QString ContextDetailSheetModel::name() const {
    const auto context = current();
    return context ? QString::fromStdString(context->name) : QString();
}

void ContextDetailSheetModel::setName(const QString& name) {
    if (name == this->name()) return;
    edit([&](Context& context) { context.name = name.toStdString(); });
}

int ContextDetailSheetModel::contextType() const {
    const auto context = current();
    return context ? static_cast<int>(context->contextType) : 0;
}

QString ContextDetailSheetModel::typeSymbol() const {
    return factsOf(static_cast<ContextType>(contextType())).symbol;
}

QString ContextDetailSheetModel::description() const {
    return factsOf(static_cast<ContextType>(contextType())).description;
}

bool ContextDetailSheetModel::showsApplication() const {
    return contextType() != static_cast<int>(ContextType::anyAppActivated);
}

QString ContextDetailSheetModel::appPath() const {
    const auto context = current();
    return context ? QString::fromStdString(context->applicationPath.value_or("")) : QString();
}

QString ContextDetailSheetModel::appName() const {
    const auto context = current();
    return context
               ? QString::fromStdString(applicationName(context->applicationPath, deps_.workspace))
               : QString();
}

QString ContextDetailSheetModel::appIcon() const {
    const QString path = appPath();
    if (path.isEmpty()) return {};
    return QString::fromStdString(deps_.workspace.iconName(path.toStdString()).value_or(""));
}

QVariantList ContextDetailSheetModel::rules() const {
    QVariantList rows;
    const auto context = current();
    if (!context) return rows;
    for (std::size_t index = 0; index < context->rules.size(); ++index) {
        const auto& rule = context->rules[index];
        rows.append(QVariantMap{{"label", rule.ruleType == ContextRuleType::excludeKeyCombo
                                              ? QStringLiteral("Exclude Key Combination")
                                              : QStringLiteral("No Key Combination")},
                                {"active", rule.isActive},
                                {"selected", selectedRule_ == static_cast<int>(index)}});
    }
    return rows;
}

void ContextDetailSheetModel::selectRule(int index) {
    if (index < 0 || selectedRule_ == index) return;
    selectedRule_ = index;
    Q_EMIT changed();
}

void ContextDetailSheetModel::chooseApplication() {
    // The sheet may close while the chooser is open.
    editor::chooseApplication(deps_.filePanels, deps_.applicationsFolder,
                              [this, alive = std::weak_ptr(alive_)](const std::string& path) {
                                  if (alive.expired()) return;
                                  edit([&](Context& context) {
                                      context.applicationPath = path;
                                      context.name = contextNameAfterChoosing(
                                          context.name, context.contextType,
                                          applicationName(path, deps_.workspace));
                                  });
                              });
}

void ContextDetailSheetModel::addRule() {
    edit([](Context& context) {
        context.rules.push_back(
            ContextRule{.isActive = true, .ruleType = ContextRuleType::excludeKeyCombo});
    });
}

void ContextDetailSheetModel::removeRule() {
    const auto context = current();
    if (!selectedRule_ || !context || *selectedRule_ >= static_cast<int>(context->rules.size()))
        return;
    const int index = *selectedRule_;
    selectedRule_.reset();
    edit([index](Context& context) { context.rules.erase(context.rules.begin() + index); });
}

void ContextDetailSheetModel::toggleRule(int index) {
    edit([index](Context& context) {
        if (index >= 0 && index < static_cast<int>(context.rules.size()))
            context.rules[static_cast<std::size_t>(index)].isActive =
                !context.rules[static_cast<std::size_t>(index)].isActive;
    });
}

void ContextDetailSheetModel::ok() {
    closed_ = true;
    if (deps_.dismiss) deps_.dismiss();
}

void ContextDetailSheetModel::cancel() {
    ok();
}

void ContextDetailSheetModel::openHelp() {
    deps_.manual.open(ManualSection::contexts);
}

}  // namespace qivra::editor
