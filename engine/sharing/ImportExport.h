#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/sharing/ExportBundle.h"
#include "engine/sharing/ImportOverlap.h"
#include "engine/sharing/Renumbering.h"
#include "models/store/DataStore.h"

namespace qivra {

// Why a document could not be imported. The store is then unchanged.
class ImportError : public std::runtime_error {
public:
    enum class Case { unsupportedFormat, notEnoughIdentifiers };

    explicit ImportError(Case which);
    Case which() const { return which_; }
    // The text shown to the user (what() gives the same).
    std::string errorDescription() const { return what(); }

private:
    Case which_;
};

// What a document holds, shown before it is imported.
struct ImportPreview {
    struct DangerousAction {
        std::string name;
        std::string pluginClass;
        friend bool operator==(const DangerousAction&, const DangerousAction&) = default;
    };

    std::int64_t shortcuts = 0;
    std::int64_t actions = 0;
    std::int64_t launchers = 0;
    std::int64_t contexts = 0;
    std::int64_t menus = 0;
    std::int64_t palettes = 0;
    // Commands that run shell commands, scripts or AI requests, in document order.
    std::vector<DangerousAction> dangerousActions;

    // "2 shortcuts, 3 actions, 1 triggers"; "Nothing to import".
    std::string summary() const;
};

// What an import added.
struct ImportReport {
    std::int64_t actionsImported = 0;
    std::int64_t shortcutsImported = 0;
    std::int64_t shortcutsUpdated = 0;   // notes filled by installMissingShortcuts
    std::int64_t shortcutsReplaced = 0;  // already here, replaced by the bundle's
    std::int64_t shortcutsSkipped = 0;   // already here, left out
    std::int64_t launchersImported = 0;
    std::int64_t contextsImported = 0;
    std::int64_t menusImported = 0;
    std::int64_t palettesImported = 0;
    // References to records the document did not carry. They are left out
    // (with the menu or palette items that held them) rather than keep a
    // number that would name some unrelated record of the store. Not part
    // of the summary or the totals.
    std::int64_t referencesDropped = 0;

    // Adds another import's counters to these.
    void add(const ImportReport& other);
    std::int64_t totalImported() const;
    std::int64_t totalChanged() const;
    // "Imported 2 shortcuts, 5 actions, 1 triggers"; "Nothing imported".
    std::string summary() const;
};

// Export, preview and import of shortcut bundles. Static operations without
// shared state, callable from any thread; each changes only the store it is
// given and never writes a file.
class ImportExport {
public:
    static constexpr std::string_view fileExtension = "qvex";
    static const std::set<std::string>& importableExtensions();
    // Exact test of the lower-cased extension (no dot, no blanks).
    static bool isImportableFileExtension(std::string_view extension);

    // The chosen shortcuts with the commands, launchers and contexts they
    // name directly; never menus or palettes.
    static std::string exportShortcuts(const std::vector<EntityID>& ids, const DataStore& store,
                                       Date now);
    static std::string exportAll(const DataStore& store, Date now);

    // The command classes flagged by the preview.
    static const std::set<std::string>& dangerousPluginClasses();
    // The preview of records: their counts, and `actions` of those classes.
    template <class Records>
    static ImportPreview previewOf(const Records& records) {
        ImportPreview preview;
        const auto count = [](const auto& list) { return static_cast<std::int64_t>(list.size()); };
        preview.shortcuts = count(records.shortcuts);
        preview.actions = count(records.actions);
        preview.launchers = count(records.launchers);
        preview.contexts = count(records.contexts);
        if constexpr (requires { records.menus; }) preview.menus = count(records.menus);
        if constexpr (requires { records.palettes; }) preview.palettes = count(records.palettes);
        for (const auto& action : records.actions)
            if (dangerousPluginClasses().contains(action.pluginClass))
                preview.dangerousActions.push_back({action.name, action.pluginClass});
        return preview;
    }
    // Throws ImportError::Case::unsupportedFormat.
    static ImportPreview previewBundle(std::string_view bytes, Date now);
    static ImportPreview previewBundles(const std::vector<std::string>& documents, Date now);

    // A document as a bundle: JSON first, then an earlier-product export file.
    static std::optional<ExportBundle> readDocument(std::string_view bytes, Date now);
    // An earlier-product export file (a property list) as a bundle; nothing
    // when it is none or holds neither commands nor shortcuts.
    static std::optional<ExportBundle> legacyBundle(std::string_view bytes, Date now);

    // Adds every record of the document under fresh identifiers, its
    // shortcuts switched off unless `activateImported` (a shared file's
    // timer or login launcher would otherwise run before the user saw it);
    // shortcuts already here are skipped, replaced or added again as
    // `duplicates` says (see ImportOverlap). Throws ImportError; the store
    // is then exactly as it was.
    static ImportReport importBundle(std::string_view bytes, DataStore& store,
                                     bool activateImported, Date now,
                                     DuplicateShortcuts duplicates = DuplicateShortcuts::keepBoth);
    // Switches each of `shortcuts` on or off.
    static void setActive(std::vector<Shortcut>& shortcuts, bool active);
    // Adds the other store's six lists the same way.
    static ImportReport mergeStore(const DataStore& other, DataStore& store, Date now);
    // Adds the bundle's shortcuts whose names the store lacks (with what they
    // use) and fills empty creator-note fields of those it has.
    static ImportReport installMissingShortcuts(const ExportBundle& bundle, DataStore& store,
                                                bool activateImported, Date now);

    // The merge itself: all or nothing (ImportError::Case::notEnoughIdentifiers).
    // `knownShortcuts`, when given, holds the bundle's shortcuts that are the
    // store's already (incoming identifier → the store's), which what the
    // bundle holds then names, and receives the fresh identifiers of those added.
    static ImportReport mergeBundle(const ExportBundle& bundle, DataStore& store,
                                    IdentifierMap* knownShortcuts = nullptr);
};

}  // namespace qivra
