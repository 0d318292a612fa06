#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlIncubator>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStringList>
#include <chrono>
#include <filesystem>

#include "platform/qt/SymbolIcons.h"
#include "platform/qt/SymbolImageProvider.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TestTree.h"

namespace qivra::testing {

// The process's one QGuiApplication (see processApplication), with the
// editor's symbol theme.
inline void ensureGuiApplication() {
    processApplication<QGuiApplication>();
    static const bool themed = (platform::SymbolIcons::installTheme(), true);
    (void)themed;
}

// The QML engine of one test: Fusion style, the editor's symbols, and
// every warning the QML engine reports collected.
class QmlWindows {
public:
    QmlWindows() : engine_(init()) {
        engine_.addImageProvider(platform::SymbolImageProvider::providerId,
                                 new platform::SymbolImageProvider);
        QObject::connect(&engine_, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const auto& warning : list)
                warnings_.append(warning.toString());
        });
    }

    QQmlApplicationEngine& engine() { return engine_; }
    QQmlContext& context() { return *engine_.rootContext(); }
    const QStringList& warnings() const { return warnings_; }

    // Loads a test window from tests/editor/qml/ and shows it.
    QQuickWindow* load(const QString& file) {
        engine_.load(QUrl::fromLocalFile(
            QString::fromStdString(inSourceTree(QIVRA_TEST_QML_DIR).string() + "/") + file));
        if (engine_.rootObjects().isEmpty()) return nullptr;
        auto* window = qobject_cast<QQuickWindow*>(engine_.rootObjects().constLast());
        settle();
        return window;
    }
    // Opens the window of `host` (an EditorWindowHost, a
    // PreferencesWindowHost…) and settles it; null, with the failure and
    // QML's warnings reported, when it does not open.
    template <class Host>
    QQuickWindow* open(Host& host) {
        try {
            host.open();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        EXPECT_NE(host.window(), nullptr) << warnings_.join("\n").toStdString();
        settle();
        return host.window();
    }
    // Also until the windows have made what they make between frames
    // (asynchronous Loaders), for ten seconds at most.
    static void settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (true) {
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (!incubating() || std::chrono::steady_clock::now() > deadline) return;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }
    // Whether a window's engine still has objects to make between frames.
    static bool incubating() {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            QQmlEngine* engine = qmlEngine(window);
            if (engine && engine->incubationController() &&
                engine->incubationController()->incubatingObjectCount() > 0)
                return true;
        }
        return false;
    }
    // Saves what `window` shows to the build tree's screenshots/<name>.png.
    static std::filesystem::path screenshot(QQuickWindow& window, const QString& name) {
        settle();
        const QImage image = window.grabWindow();
        EXPECT_FALSE(image.isNull());
        return save(image, name);
    }
    // Saves `image` as the build tree's screenshots/<name>.png.
    static std::filesystem::path save(const QImage& image, const QString& name) {
        const std::filesystem::path folder = qivra::testing::inBuildTree(QIVRA_SCREENSHOT_DIR);
        std::filesystem::create_directories(folder);
        const auto file = folder / (name.toStdString() + ".png");
        EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
        return file;
    }

    // The item named `name` below `root`, by the visual tree (items a Loader
    // makes are not QObject children of the window).
    static QQuickItem* findItem(QQuickItem* root, const QString& name) {
        if (!root) return nullptr;
        if (root->objectName() == name) return root;
        for (auto* child : root->childItems())
            if (auto* found = findItem(child, name)) return found;
        return nullptr;
    }

    // The shown top-level window named `name` (a dialog's own window).
    static QQuickWindow* shownWindow(const QString& name) {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->objectName() == name && window->isVisible())
                return qobject_cast<QQuickWindow*>(window);
        return nullptr;
    }

private:
    static QObject* init() {
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        ensureGuiApplication();
        return nullptr;
    }

    QQmlApplicationEngine engine_;
    QStringList warnings_;
};

// The centre of `item` in screen coordinates, where a person clicks it.
inline QPoint screenCentre(QQuickItem* item) {
    return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

}  // namespace qivra::testing
