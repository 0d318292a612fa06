#include "editor/shell/EditorDataFlows.h"

#include "editor/shell/StarterExamples.h"
#include "platform/files/BoundedRead.h"
#include "platform/text/CaseInsensitive.h"

namespace qivra::editor {

namespace {

namespace fs = std::filesystem;

std::string plural(std::int64_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The bytes of one file to import, or why it cannot be read; a file over
// the bundle limit is refused before a byte is read.
PendingImport::File readImportFile(const fs::path& path) {
    PendingImport::File file{path.filename().string(), {}, {}};
    auto read = platform::readFileUpTo(path, ExportBundle::maxBytes);
    switch (read.status) {
        case platform::BoundedRead::Status::ok:
            file.bytes = std::move(read.bytes);
            break;
        case platform::BoundedRead::Status::missing:
            file.error = "The file could not be found.";
            break;
        case platform::BoundedRead::Status::tooLarge:
            file.error = EditorDataFlows::tooLarge;
            break;
        case platform::BoundedRead::Status::unreadable:
            file.error = "The file could not be read.";
            break;
    }
    return file;
}

std::string reasonOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "Unknown error.";
    }
}

}  // namespace

std::vector<std::string> PendingImport::notImportable() const {
    std::vector<std::string> lines;
    for (const auto& file : files)
        if (file.error) lines.push_back(file.name + ": " + *file.error);
    return lines;
}

std::string importTotalsMessage(std::int64_t shortcuts, std::int64_t commands, std::size_t files) {
    std::vector<std::string> parts;
    if (shortcuts >= 1) parts.push_back(plural(shortcuts, "shortcut"));
    if (commands >= 1) parts.push_back(plural(commands, "command"));
    const std::string from = " from " + plural(static_cast<std::int64_t>(files), "file");
    if (parts.empty()) return "Nothing imported" + from;
    std::string joined;
    for (const auto& part : parts)
        joined += (joined.empty() ? "" : ", ") + part;
    return "Imported " + joined + from;
}

EditorDataFlows::EditorDataFlows(std::shared_ptr<QVEngine> engine, const LegacyPlistReader& legacy,
                                 platform::EventLoop& queue)
    : engine_(std::move(engine)), legacy_(legacy), queue_(queue) {}

void EditorDataFlows::onMain(std::function<void()> task) {
    queue_.post([alive = std::weak_ptr<bool>(alive_), task = std::move(task)] {
        if (alive.lock()) task();
    });
}

void EditorDataFlows::saveThen(std::function<void(std::optional<std::string>)> done) {
    engine_->saveThen(
        [alive = std::weak_ptr<bool>(alive_), done = std::move(done)](std::exception_ptr failure) {
            if (!alive.lock()) return;
            done(failure ? std::optional<std::string>(reasonOf(failure)) : std::nullopt);
        });
}

void EditorDataFlows::importDataFiles(const Window& window) {
    platform::FilePanelRequest request;
    request.kind = platform::FilePanelKind::OpenFiles;
    request.title = "Import Qivra Data (.qvex)";
    request.nameFilters = {"Qivra data (*.qvex *.tnex *.json)", "All files (*)"};
    window.panels.presentForPaths(std::move(request), [this, alive = std::weak_ptr<bool>(alive_),
                                                       window](std::vector<fs::path> paths) {
        if (!alive.lock() || paths.empty()) return;
        preview(std::move(paths), false, window);
    });
}

void EditorDataFlows::handleDroppedFile(const std::string& path, const Window& window) {
    const std::string extension = fs::path(path).extension().string();
    if (!ImportExport::isImportableFileExtension(
            platform::lowercased(extension.empty() ? extension : extension.substr(1))))
        return window.report(refusedExtension);
    preview({fs::path(path)}, true, window);
}

void EditorDataFlows::preview(std::vector<fs::path> paths, bool dropped, const Window& window) {
    queue_.async([this, alive = std::weak_ptr<bool>(alive_), paths = std::move(paths), dropped,
                  window, now = queue_.now(), store = engine_->dataStoreSnapshot()] {
        PendingImport pending;
        pending.dropped = dropped;
        std::vector<std::string> readable;
        for (const auto& path : paths) {
            pending.files.push_back(readImportFile(path));
            if (!pending.files.back().error) readable.push_back(pending.files.back().bytes);
        }
        try {
            pending.preview = ImportExport::previewBundles(readable, now);
        } catch (const ImportError&) {
            // Some file is no bundle: each is previewed alone to find which.
            readable.clear();
            for (auto& file : pending.files) {
                if (file.error) continue;
                try {
                    ImportExport::previewBundle(file.bytes, now);
                    readable.push_back(file.bytes);
                } catch (const ImportError& error) {
                    file.error = error.errorDescription();
                    file.bytes.clear();
                }
            }
            pending.preview = ImportExport::previewBundles(readable, now);
        }
        for (const auto& bytes : readable)
            if (const auto bundle = ImportExport::readDocument(bytes, now))
                pending.overlap.add(ImportOverlap::of(*bundle, *store));
        if (!alive.lock()) return;
        onMain([this, window, pending = std::move(pending), anyReadable = !readable.empty()] {
            if (!anyReadable) {
                if (pending.dropped)
                    return window.report("Import failed: " + *pending.files.front().error);
                std::string message = "Errors:";
                for (const auto& line : pending.notImportable())
                    message += "\n" + line;
                return window.report(message);
            }
            pending_ = pending;
            window.showPreview();
        });
    });
}

void EditorDataFlows::confirmPendingImport(const Window& window, bool turnOnShortcuts,
                                           DuplicateShortcuts duplicates) {
    if (!pending_) return;
    PendingImport taken = std::move(*pending_);
    pending_.reset();
    ImportReport total;
    engine_->dataStore.edit([&](DataStore& store) {
        for (auto& file : taken.files) {
            if (file.error) continue;
            try {
                total.add(ImportExport::importBundle(file.bytes, store, turnOnShortcuts,
                                                     queue_.now(), duplicates));
            } catch (const ImportError& error) {
                file.error = error.errorDescription();
            }
        }
    });
    const auto errors = taken.notImportable();
    std::string message;
    if (taken.dropped) {
        message = taken.files.front().error ? "Import failed: " + *taken.files.front().error
                                            : total.summary();
    } else if (!errors.empty()) {
        message = "Errors:";
        for (const auto& line : errors)
            message += "\n" + line;
    } else {
        message =
            importTotalsMessage(total.shortcutsImported, total.actionsImported, taken.files.size());
        if (total.shortcutsReplaced > 0)
            message +=
                "\n" + plural(total.shortcutsReplaced, "shortcut") + " already here replaced.";
        if (total.shortcutsSkipped > 0)
            message += "\n" + plural(total.shortcutsSkipped, "shortcut") + " already here skipped.";
    }
    if (total.totalImported() == 0) return window.report(message);
    saveThen([window, message, dropped = taken.dropped](std::optional<std::string> failure) {
        if (!failure) return window.report(message);
        if (dropped) return window.report("Import failed: " + *failure);
        window.report(message + "\n\nThe data file was not saved: " + *failure);
    });
}

void EditorDataFlows::cancelPendingImport() {
    pending_.reset();
}

void EditorDataFlows::importLegacyData(const Window& window) {
    queue_.async([this, alive = std::weak_ptr<bool>(alive_), window, &legacy = legacy_] {
        auto detail = std::make_shared<LegacyMigrationDetail>(legacy.loadDataStoreWithDetail());
        if (!alive.lock()) return;
        onMain([this, window, detail] {
            if (!detail->store.hasShortcutsOrActions()) {
                return window.alert({"No Legacy Data Found",
                                     "No legacy Qivra/Tarnik data was found in the standard "
                                     "locations.",
                                     {"OK"},
                                     platform::AlertStyle::Informational});
            }
            try {
                engine_->dataStore.edit([&](DataStore& store) {
                    if (store.isEffectivelyEmpty())
                        store = detail->store;
                    else
                        ImportExport::mergeStore(detail->store, store, queue_.now());
                    store.ensureMainMenu();
                });
            } catch (const ImportError& error) {
                return window.report("Import failed: " + error.errorDescription());
            }
            saveThen([this, window, detail](std::optional<std::string> failure) {
                if (*engine_->isRunning) engine_->stop();
                engine_->start();
                legacyDetail_ = *detail;
                window.showLegacyReport();
                if (failure)
                    window.report(
                        "The earlier data was imported, but the data file was not "
                        "saved: " +
                        *failure);
            });
        });
    });
}

void EditorDataFlows::loadStarterExamples(const Window& window) {
    ImportReport report;
    engine_->dataStore.edit([&](DataStore& store) {
        report = ImportExport::installMissingShortcuts(starterExampleBundle(queue_.now()), store,
                                                       false, queue_.now());
    });
    saveThen([window, summary = report.summary()](std::optional<std::string> failure) {
        window.report(failure ? "Failed to load examples: " + *failure : summary);
    });
}

}  // namespace qivra::editor
