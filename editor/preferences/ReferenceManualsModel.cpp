#include "editor/preferences/ReferenceManualsModel.h"

#include <QVariantMap>

#include "editor/action-editors/BrowseRows.h"

namespace qivra::editor {

namespace {

// Spaces and tabs only: a line end typed into the name is kept and fails.
std::string trimmedBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

ReferenceManualsModel::ReferenceManualsModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), d_(std::move(dependencies)) {
    libraryChanged_ =
        d_.notifications.observe(std::string(qvCoachManualLibraryDidChange),
                                 [this](const platform::UserInfo&) { Q_EMIT rowsChanged(); });
}

QVariantList ReferenceManualsModel::rows() const {
    // The library keeps the oldest first; the list shows the newest on top.
    QVariantList rows;
    const auto& packages = d_.library.packages();
    for (auto package = packages.rbegin(); package != packages.rend(); ++package) {
        rows.append(QVariantMap{{"title", QString::fromStdString(package->title)},
                                {"sourceLabel", QString::fromStdString(package->sourceLabel)}});
    }
    return rows;
}

void ReferenceManualsModel::setAppNameInput(const QString& text) {
    if (text == appNameInput_) return;
    appNameInput_ = text;
    Q_EMIT inputChanged();
}

bool ReferenceManualsModel::canImportHelp() const {
    return !trimmedBlanks(appNameInput_.toStdString()).empty();
}

bool ReferenceManualsModel::attempt(const std::function<void()>& add, const std::string& success) {
    std::string message = success;
    bool added = true;
    try {
        add();
    } catch (const std::exception& error) {
        message = error.what();
        added = false;
    }
    d_.alerts.show({.title = "Reference Manual", .text = message, .buttons = {"OK"}});
    return added;
}

void ReferenceManualsModel::addManualFile() {
    platform::FilePanelRequest request;
    request.kind = platform::FilePanelKind::OpenFile;
    request.title = "Choose a Markdown or plain-text manual";
    request.nameFilters = {"Manuals (*.md *.markdown *.txt)", "All files (*)"};
    d_.panels.present(std::move(request), [this](std::optional<std::filesystem::path> path) {
        if (!path) return;
        attempt([&] { d_.library.addManual(*path); },
                "Added \u201C" + path->filename().string() + "\u201D to the coach.");
    });
}

void ReferenceManualsModel::addFromApplications() {
    auto request = applicationPanelRequest(d_.applicationsFolder);
    request.title = "Choose an app to import its Help book when available";
    d_.panels.present(std::move(request), [this](std::optional<std::filesystem::path> path) {
        if (!path) return;
        // The desktop entry's id, which the library finds the application by.
        const std::string name = browseDisplayName(path->string(), BrowseKind::application);
        attempt([&] { d_.library.addManualForApplication(name); }, "Added help for " + name + ".");
    });
}

void ReferenceManualsModel::importHelp() {
    const std::string name = trimmedBlanks(appNameInput_.toStdString());
    if (name.empty()) return;
    if (attempt([&] { d_.library.addManualForApplication(name); }, "Added help for " + name + "."))
        setAppNameInput({});
}

void ReferenceManualsModel::remove(int row) {
    const auto& packages = d_.library.packages();
    if (row < 0 || row >= static_cast<int>(packages.size())) return;
    const auto package = packages[packages.size() - 1 - static_cast<std::size_t>(row)];
    d_.library.remove(package);
}

}  // namespace qivra::editor
