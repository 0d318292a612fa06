#include "editor/teach-skills/SkillsViewModel.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <array>
#include <exception>

#include "editor/shell/ImportPreviewData.h"
#include "editor/shell/StoreEditing.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedRead.h"
#include "platform/text/Counted.h"

namespace qivra::editor {

namespace {

struct CategoryLook {
    SkillCategory category;
    const char* symbol;
    const char* tint;
};

// The tile of a skill: its category's symbol and tint.
constexpr std::array<CategoryLook, 8> categoryLooks{{
    {SkillCategory::productivity, "briefcase.fill", "#3584e4"},
    {SkillCategory::development, "hammer.fill", "#e66100"},
    {SkillCategory::communication, "bubble.left.fill", "#2ec27e"},
    {SkillCategory::media, "play.circle.fill", "#9141ac"},
    {SkillCategory::system, "gearshape.fill", "#77767b"},
    {SkillCategory::accessibility, "accessibility", "#1c9aa0"},
    {SkillCategory::ai, "brain.head.profile", "#e0489b"},
    {SkillCategory::custom, "puzzlepiece.fill", "#5e5ce6"},
}};

const CategoryLook& lookOf(SkillCategory category) {
    for (const auto& look : categoryLooks)
        if (look.category == category) return look;
    return categoryLooks.back();
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The tile's symbol: the package's own icon when it names one (a symbol, or
// an icon of the theme: the symbol images take either), else the category's.
QString tileSymbol(SkillCategory category, const std::optional<std::string>& iconName) {
    if (!iconName || iconName->empty()) return lookOf(category).symbol;
    return qs(*iconName);
}

QString failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

}  // namespace

SkillsViewModel::SkillsViewModel(SkillsServices services, std::shared_ptr<QVEngine> engine,
                                 AlertModel& alerts, platform::FilePanels& panels,
                                 platform::MainQueue& main, QObject* parent)
    : QObject(parent),
      services_(services),
      engine_(std::move(engine)),
      alerts_(alerts),
      panels_(panels),
      main_(main),
      self_(std::make_shared<SkillsViewModel*>(this)),
      storeWatch_([this] { Q_EMIT changed(); }),
      exportCategory_(static_cast<int>(categoryLooks.size()) - 1) {
    storeWatch_.watch(engine_->dataStore);
}

SkillsViewModel::~SkillsViewModel() = default;

QString SkillsViewModel::skillCountText(std::size_t count) {
    return QString::number(count) + (count == 1 ? " skill" : " skills");
}

QString SkillsViewModel::downloadCountText(std::int64_t downloads) {
    if (downloads < 1000) return QString::number(downloads);
    return QString::asprintf("%.1fk", static_cast<double>(downloads) / 1000.0);
}

bool SkillsViewModel::filterKeeps(const SkillManifest& entry, const QString& query) {
    if (query.isEmpty()) return true;
    const QString needle = query.toLower();
    const auto holds = [&](const std::string& text) { return qs(text).toLower().contains(needle); };
    return holds(entry.name) || holds(entry.description) ||
           std::any_of(entry.tags.begin(), entry.tags.end(), holds);
}

std::string SkillsViewModel::exportedSkillID(const QString& name) {
    return "com.user." + name.toLower().replace(QChar(' '), QChar('-')).toStdString();
}

bool SkillsViewModel::isInstalled(const std::string& id) const {
    return std::any_of(installed_.begin(), installed_.end(),
                       [&](const Skill& skill) { return skill.id == id; });
}

QVariantList SkillsViewModel::installed() const {
    QVariantList rows;
    for (const auto& skill : installed_) {
        QString date;
        if (skill.installDate)
            date = QLocale().toString(QDateTime::fromMSecsSinceEpoch(
                                          std::chrono::duration_cast<std::chrono::milliseconds>(
                                              skill.installDate->time_since_epoch())
                                              .count())
                                          .date(),
                                      QStringLiteral("MMM d"));
        rows.append(QVariantMap{
            {"id", qs(skill.id)},
            {"name", qs(skill.name)},
            {"version", "v" + qs(skill.version)},
            {"description", qs(skill.description)},
            {"author", qs(skill.author)},
            {"shortcuts", QString::fromStdString(platform::counted(
                              static_cast<std::int64_t>(skill.shortcuts.size()), "shortcut"))},
            {"date", date},
            {"symbol", tileSymbol(skill.category, skill.iconName)},
            {"tint", QString(lookOf(skill.category).tint)},
        });
    }
    return rows;
}

QVariantList SkillsViewModel::catalogue() const {
    QVariantList rows;
    for (const auto& entry : catalogue_) {
        if (!filterKeeps(entry, searchText_)) continue;
        QStringList tags;
        for (std::size_t i = 0; i < entry.tags.size() && i < 3; ++i)
            tags.append(qs(entry.tags[i]));
        const QString state = isInstalled(entry.id)            ? QStringLiteral("installed")
                              : installing_.contains(entry.id) ? QStringLiteral("installing")
                                                               : QStringLiteral("install");
        rows.append(QVariantMap{
            {"id", qs(entry.id)},
            {"name", qs(entry.name)},
            {"version", "v" + qs(entry.version)},
            {"description", qs(entry.description)},
            {"author", qs(entry.author)},
            {"stars", entry.stars ? QString::number(*entry.stars) : QString()},
            {"downloads", entry.downloads ? downloadCountText(*entry.downloads) : QString()},
            {"tags", tags},
            {"symbol", tileSymbol(entry.category, entry.iconName)},
            {"tint", QString(lookOf(entry.category).tint)},
            {"state", state},
        });
    }
    return rows;
}

void SkillsViewModel::setSearchText(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    Q_EMIT changed();
}

QVariantMap SkillsViewModel::installPreview() const {
    if (!pending_) return {};
    return skillPreviewData(pending_->preview, pending_->name, pending_->entry.has_value());
}

void SkillsViewModel::reloadInstalled() {
    installed_ = services_.manager.loadInstalledSkills();
}

void SkillsViewModel::report(const std::string& title, const std::string& text) {
    platform::Alert alert;
    alert.title = title;
    alert.text = text;
    alerts_.show(std::move(alert));
}

void SkillsViewModel::refresh() {
    reloadInstalled();
    loadingCatalogue_ = true;
    catalogueError_.clear();
    Q_EMIT changed();
    main_.post([weak = std::weak_ptr(self_)] {
        const auto self = weak.lock();
        if (!self) return;
        SkillsViewModel& model = **self;
        try {
            model.catalogue_ = model.services_.manager.fetchRegistrySkills();
        } catch (const std::exception& error) {
            model.catalogueError_ = QString::fromUtf8(error.what());
        }
        model.loadingCatalogue_ = false;
        Q_EMIT model.changed();
    });
}

void SkillsViewModel::importFile() {
    platform::FilePanelRequest request;
    request.kind = platform::FilePanelKind::OpenFile;
    request.title = "Choose a Skill Package";
    request.nameFilters = {"Skill packages (*.qvskill *.json)", "All files (*)"};
    panels_.present(std::move(request), [weak = std::weak_ptr(self_)](auto path) {
        const auto self = weak.lock();
        if (!self || !path) return;
        SkillsViewModel& model = **self;
        Pending pending;
        try {
            pending.bytes = platform::readFileUpToOrThrow(*path, SkillManager::maxPackageBytes);
            const Skill skill = SkillManager::readPackage(pending.bytes);
            pending.name = skill.name;
            pending.preview = ImportExport::previewOf(skill);
        } catch (const std::exception& error) {
            model.report("Import Result", std::string("Import failed: ") + error.what());
            return;
        }
        model.pending_ = std::move(pending);
        Q_EMIT model.changed();
    });
}

void SkillsViewModel::installFromCatalogue(const QString& id) {
    const auto entry = std::find_if(catalogue_.begin(), catalogue_.end(),
                                    [&](const SkillManifest& row) { return qs(row.id) == id; });
    if (entry == catalogue_.end() || installing_.contains(entry->id)) return;
    installing_.insert(entry->id);
    Q_EMIT changed();
    services_.worker.async([weak = std::weak_ptr(self_), &manager = services_.manager,
                            &main = main_, manifest = *entry] {
        Pending pending;
        pending.entry = manifest;
        std::exception_ptr failure;
        try {
            pending.bytes = manager.fetchPackage(manifest);
            const Skill skill = SkillManager::readPackage(pending.bytes);
            pending.name = skill.name;
            pending.preview = ImportExport::previewOf(skill);
        } catch (...) {
            failure = std::current_exception();
        }
        main.post([weak, failure, pending = std::move(pending)]() mutable {
            const auto self = weak.lock();
            if (!self) return;
            SkillsViewModel& model = **self;
            model.installing_.erase(pending.entry->id);
            if (failure)
                model.report("Install Error", failureText(failure).toStdString());
            else
                model.pending_ = std::move(pending);
            Q_EMIT model.changed();
        });
    });
}

void SkillsViewModel::confirmInstall(bool turnOnShortcuts) {
    if (!pending_) return;
    const Pending pending = std::move(*pending_);
    pending_.reset();
    std::optional<Skill> skill;
    try {
        editHandingOutIdentifiers(*engine_, alerts_, [&](DataStore& store) {
            skill = pending.entry
                        ? services_.manager.installDownloaded(pending.bytes, *pending.entry, store)
                        : services_.manager.installSkill(pending.bytes, store, turnOnShortcuts);
        });
    } catch (const std::exception& error) {
        if (pending.entry)
            report("Install Error", error.what());
        else
            report("Import Result", std::string("Import failed: ") + error.what());
    }
    if (skill) {
        reloadInstalled();
        // Said once the file holds it; a failed save is told by the engine and retried.
        engine_->saveReportingFailureThen(
            [weak = std::weak_ptr(self_), imported = !pending.entry,
             text =
                 "Installed \"" + skill->name + "\" with " +
                 platform::counted(static_cast<std::int64_t>(skill->shortcuts.size()), "shortcut") +
                 "."](bool saved) {
                if (const auto self = weak.lock(); self && saved && imported)
                    (*self)->report("Import Result", text);
            });
    }
    Q_EMIT changed();
}

void SkillsViewModel::cancelInstall() {
    if (!pending_) return;
    pending_.reset();
    Q_EMIT changed();
}

void SkillsViewModel::uninstall(const QString& id) {
    try {
        engine_->dataStore.edit(
            [&](DataStore& store) { services_.manager.uninstallSkill(id.toStdString(), store); });
    } catch (const std::exception& error) {
        report("Install Error", error.what());
        return;
    }
    reloadInstalled();
    engine_->saveReportingFailureThen({});
    Q_EMIT changed();
}

void SkillsViewModel::setExportName(const QString& text) {
    if (text == exportName_) return;
    exportName_ = text;
    Q_EMIT changed();
}

void SkillsViewModel::setExportDescription(const QString& text) {
    if (text == exportDescription_) return;
    exportDescription_ = text;
    Q_EMIT changed();
}

void SkillsViewModel::setExportAuthor(const QString& text) {
    if (text == exportAuthor_) return;
    exportAuthor_ = text;
    Q_EMIT changed();
}

void SkillsViewModel::setExportVersion(const QString& text) {
    if (text == exportVersion_) return;
    exportVersion_ = text;
    Q_EMIT changed();
}

void SkillsViewModel::setExportCategory(int index) {
    if (index < 0 || index >= static_cast<int>(categoryLooks.size()) || index == exportCategory_)
        return;
    exportCategory_ = index;
    Q_EMIT changed();
}

QVariantList SkillsViewModel::categories() const {
    QVariantList rows;
    for (const auto& look : categoryLooks) {
        QString label = qs(std::string(coding::toRaw(look.category)));
        label[0] = label[0].toUpper();
        rows.append(QVariantMap{{"label", label}, {"symbol", QString(look.symbol)}});
    }
    return rows;
}

QVariantList SkillsViewModel::exportShortcuts() const {
    QVariantList rows;
    for (const auto& shortcut : engine_->dataStore->shortcuts)
        rows.append(QVariantMap{{"id", static_cast<int>(shortcut.id.rawValue)},
                                {"name", qs(shortcut.name)},
                                {"selected", selected_.contains(shortcut.id)}});
    return rows;
}

void SkillsViewModel::openExportSheet() {
    if (showExportSheet_) return;
    showExportSheet_ = true;
    Q_EMIT changed();
}

void SkillsViewModel::closeExportSheet() {
    if (!showExportSheet_) return;
    showExportSheet_ = false;
    Q_EMIT changed();
}

void SkillsViewModel::setShortcutSelected(int id, bool selected) {
    const EntityID shortcut(static_cast<std::uint32_t>(id));
    const bool changedSelection =
        selected ? selected_.insert(shortcut).second : selected_.erase(shortcut) > 0;
    if (changedSelection) Q_EMIT changed();
}

void SkillsViewModel::exportFailed(const std::string& reason) {
    report("Install Error", "Export failed: " + reason);
}

void SkillsViewModel::clearExportEntries() {
    showExportSheet_ = false;
    selected_.clear();
    exportName_.clear();
    exportDescription_.clear();
    exportAuthor_.clear();
    Q_EMIT changed();
}

void SkillsViewModel::exportSkill() {
    if (!canExport()) return;
    SkillMetadata metadata;
    metadata.id = exportedSkillID(exportName_);
    // The installer would refuse anything else, here and on every machine
    // the package is shared with.
    if (metadata.id.size() > 200)
        return exportFailed("The skill id \u201c" + metadata.id +
                            "\u201d is longer than 200 characters.");
    if (!SkillManager::isSafeSkillID(metadata.id))
        return exportFailed("The skill id \u201c" + metadata.id +
                            "\u201d may hold only letters a\u2013z, digits, \u201c.\u201d, "
                            "\u201c_\u201d and \u201c-\u201d.");
    metadata.name = exportName_.toStdString();
    metadata.description = exportDescription_.toStdString();
    metadata.version = exportVersion_.toStdString();
    metadata.author = exportAuthor_.toStdString();
    metadata.category = categoryLooks[static_cast<std::size_t>(exportCategory_)].category;
    std::string bytes;
    try {
        bytes = services_.manager.exportAsSkill({selected_.begin(), selected_.end()}, metadata,
                                                *engine_->dataStore);
    } catch (const std::exception& error) {
        return exportFailed(error.what());
    }
    platform::FilePanelRequest request;
    request.kind = platform::FilePanelKind::SaveFile;
    request.title = "Export as Skill";
    request.nameFilters = {"Skill packages (*.qvskill)"};
    request.suggestedName = metadata.name + ".qvskill";
    panels_.present(std::move(request),
                    [weak = std::weak_ptr(self_), bytes = std::move(bytes)](auto path) {
                        const auto self = weak.lock();
                        if (!self) return;
                        SkillsViewModel& model = **self;
                        if (path) {
                            try {
                                platform::writeFileAtomically(*path, bytes, 0644);
                            } catch (const std::exception& error) {
                                return model.exportFailed(error.what());
                            }
                        }
                        model.clearExportEntries();
                    });
}

}  // namespace qivra::editor
