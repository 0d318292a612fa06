#include "engine/sharing/ImportExport.h"

#include "engine/sharing/LegacyPlistReader.h"
#include "engine/sharing/UsedRecords.h"
#include "models/json/Fields.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Counted.h"

namespace qivra {

namespace {

const char* errorText(ImportError::Case which) {
    switch (which) {
        case ImportError::Case::unsupportedFormat:
            return "The file is not a recognized Qivra export format (neither JSON nor legacy "
                   "plist).";
        case ImportError::Case::notEnoughIdentifiers:
            return "Not enough free identifiers for this import.";
    }
    return "";
}

// A count and its noun, singular and plural.
struct Count {
    std::int64_t count;
    const char* singular;
    const char* plural = "";
};

// "1 shortcut, 3 actions": the counts of 1 or more, joined.
std::string joinCounts(std::initializer_list<Count> parts) {
    std::string text;
    for (const auto& [count, singular, plural] : parts) {
        if (count < 1) continue;
        if (!text.empty()) text += ", ";
        text += platform::counted(count, singular, plural);
    }
    return text;
}

template <class T, class Convert>
void convertExported(const legacy::Record& top, const char* key, std::vector<T>& out,
                     Convert convert) {
    const auto records = legacy::recordList(top, key);
    if (!records) return;
    for (const legacy::Record* record : *records)
        if (auto converted = convert(*record)) out.push_back(std::move(*converted));
}

}  // namespace

ImportError::ImportError(Case which) : std::runtime_error(errorText(which)), which_(which) {}

std::string ImportPreview::summary() const {
    const std::string text = joinCounts({{shortcuts, "shortcut"},
                                         {actions, "action"},
                                         {launchers, "trigger"},
                                         {contexts, "context"},
                                         {menus, "menu"},
                                         {palettes, "palette"}});
    return text.empty() ? "Nothing to import" : text;
}

void ImportReport::add(const ImportReport& other) {
    actionsImported += other.actionsImported;
    shortcutsImported += other.shortcutsImported;
    shortcutsUpdated += other.shortcutsUpdated;
    shortcutsReplaced += other.shortcutsReplaced;
    shortcutsSkipped += other.shortcutsSkipped;
    launchersImported += other.launchersImported;
    contextsImported += other.contextsImported;
    menusImported += other.menusImported;
    palettesImported += other.palettesImported;
    referencesDropped += other.referencesDropped;
}

std::int64_t ImportReport::totalImported() const {
    return actionsImported + shortcutsImported + launchersImported + contextsImported +
           menusImported + palettesImported;
}

std::int64_t ImportReport::totalChanged() const {
    return totalImported() + shortcutsUpdated;
}

std::string ImportReport::summary() const {
    const std::string text =
        joinCounts({{shortcutsImported, "shortcut"},
                    {shortcutsUpdated, "shortcut note updated", "shortcut notes updated"},
                    {actionsImported, "action"},
                    {launchersImported, "trigger"},
                    {contextsImported, "context"},
                    {menusImported, "menu"},
                    {palettesImported, "palette"}});
    std::string result = text.empty() ? "Nothing imported" : "Imported " + text;
    // Shortcuts already here: how many the bundle's replaced, how many stayed.
    if (shortcutsReplaced > 0) result += " (" + std::to_string(shortcutsReplaced) + " replaced)";
    if (shortcutsSkipped > 0)
        result += " (" + std::to_string(shortcutsSkipped) + " already here, skipped)";
    return result;
}

const std::set<std::string>& ImportExport::importableExtensions() {
    static const std::set<std::string> extensions{"qvex", "tnex", "json"};
    return extensions;
}

bool ImportExport::isImportableFileExtension(std::string_view extension) {
    return importableExtensions().contains(platform::lowercased(extension));
}

std::string ImportExport::exportShortcuts(const std::vector<EntityID>& ids, const DataStore& store,
                                          Date now) {
    UsedRecords used = UsedRecords::of(ids, store);
    ExportBundle bundle;
    bundle.exportDate = now;
    bundle.shortcuts = std::move(used.shortcuts);
    bundle.actions = std::move(used.actions);
    bundle.launchers = std::move(used.launchers);
    bundle.contexts = std::move(used.contexts);
    return coding::documentText(bundle, "The file");
}

std::string ImportExport::exportAll(const DataStore& store, Date now) {
    return coding::documentText(ExportBundle::of(store, now), "The file");
}

const std::set<std::string>& ImportExport::dangerousPluginClasses() {
    static const std::set<std::string> classes{"CommandShortcut", "AppleScriptShortcut",
                                               "JavaScriptAction", "AIAction"};
    return classes;
}

std::optional<ExportBundle> ImportExport::legacyBundle(std::string_view bytes, Date now) {
    const auto top = LegacyPlistReader::readTopLevel(bytes);
    if (!top) return std::nullopt;
    using Reader = LegacyPlistReader;
    ExportBundle bundle;
    bundle.exportDate = now;
    convertExported(*top, "exportedactions", bundle.actions,
                    [](const legacy::Record& r) { return Reader::parseAction(r, nullptr); });
    convertExported(*top, "exportedshortcuts", bundle.shortcuts,
                    [](const legacy::Record& r) { return Reader::parseShortcut(r); });
    convertExported(*top, "exportedlaunchers", bundle.launchers,
                    [](const legacy::Record& r) { return Reader::parseLauncher(r, nullptr); });
    convertExported(*top, "exportedcontexts", bundle.contexts,
                    [](const legacy::Record& r) { return Reader::parseContext(r, nullptr); });
    convertExported(*top, "exportedmenus", bundle.menus,
                    [](const legacy::Record& r) { return Reader::parseMenu(r, nullptr); });
    convertExported(*top, "exportedpalettes", bundle.palettes,
                    [](const legacy::Record& r) { return Reader::parsePalette(r); });
    if (bundle.actions.empty() && bundle.shortcuts.empty()) return std::nullopt;
    return bundle;
}

std::optional<ExportBundle> ImportExport::readDocument(std::string_view bytes, Date now) {
    if (auto bundle = ExportBundle::read(bytes)) return bundle;
    return legacyBundle(bytes, now);
}

ImportPreview ImportExport::previewBundle(std::string_view bytes, Date now) {
    const auto bundle = readDocument(bytes, now);
    if (!bundle) throw ImportError(ImportError::Case::unsupportedFormat);
    return previewOf(*bundle);
}

ImportPreview ImportExport::previewBundles(const std::vector<std::string>& documents, Date now) {
    ImportPreview total;
    for (const auto& document : documents) {
        ImportPreview one = previewBundle(document, now);
        total.shortcuts += one.shortcuts;
        total.actions += one.actions;
        total.launchers += one.launchers;
        total.contexts += one.contexts;
        total.menus += one.menus;
        total.palettes += one.palettes;
        total.dangerousActions.insert(total.dangerousActions.end(), one.dangerousActions.begin(),
                                      one.dangerousActions.end());
    }
    return total;
}

ImportReport ImportExport::importBundle(std::string_view bytes, DataStore& store,
                                        bool activateImported, Date now,
                                        DuplicateShortcuts duplicates) {
    auto bundle = readDocument(bytes, now);
    if (!bundle) throw ImportError(ImportError::Case::unsupportedFormat);
    setActive(bundle->shortcuts, activateImported);
    if (duplicates == DuplicateShortcuts::keepBoth) return mergeBundle(*bundle, store);
    const auto overlap = ImportOverlap::of(*bundle, store);
    IdentifierMap shortcutIDs;
    if (duplicates == DuplicateShortcuts::skip) {
        ImportReport report = mergeBundle(withoutSkippedShortcuts(*bundle, overlap, shortcutIDs),
                                          store, &shortcutIDs);
        report.shortcutsSkipped = static_cast<std::int64_t>(overlap.duplicates.size());
        return report;
    }
    ImportReport report = mergeBundle(*bundle, store, &shortcutIDs);
    report.shortcutsReplaced = replaceDuplicates(store, overlap, shortcutIDs);
    return report;
}

void ImportExport::setActive(std::vector<Shortcut>& shortcuts, bool active) {
    for (auto& shortcut : shortcuts)
        shortcut.isActive = active;
}

ImportReport ImportExport::mergeStore(const DataStore& other, DataStore& store, Date now) {
    return mergeBundle(ExportBundle::of(other, now), store);
}

}  // namespace qivra
