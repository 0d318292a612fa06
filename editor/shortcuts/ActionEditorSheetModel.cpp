#include "editor/shortcuts/ActionEditorSheetModel.h"

namespace qivra::editor {

namespace {

QString testResultText(const PluginResult& result) {
    switch (result.kind()) {
        case PluginResult::Kind::failure:
            return QString::fromStdString(result.failureMessage().value_or(""));
        case PluginResult::Kind::successWithOutput:
        case PluginResult::Kind::condition:
            return QString::fromStdString(result.output().value_or(""));
        case PluginResult::Kind::success:
            return QStringLiteral("Success");
        case PluginResult::Kind::stopped:
            return QStringLiteral("Stopped");
    }
    return {};
}

}  // namespace

ActionEditorSheetModel::ActionEditorSheetModel(Dependencies dependencies, EntityID actionID,
                                               QObject* parent)
    : QObject(parent),
      deps_(std::move(dependencies)),
      command_(deps_.engine, actionID, deps_.queue, deps_.forms) {}

ActionEditorSheetModel::~ActionEditorSheetModel() = default;

void ActionEditorSheetModel::setName(const QString& name) {
    auto binding = command_.actionBinding();
    auto action = binding.get();
    if (!action || action->name == name.toStdString()) return;
    action->name = name.toStdString();
    binding.set(action);
}

void ActionEditorSheetModel::test() {
    const auto action = command_.actionBinding().get();
    if (!action || testing_) return;
    testing_ = true;
    testText_.clear();
    Q_EMIT changed();
    // The command may wait or type: never on the main thread.
    deps_.workers.async([engine = deps_.engine, action = *action, &queue = deps_.queue,
                         alive = std::weak_ptr<bool>(alive_), this]() mutable {
        const PluginResult result = engine->testSingleAction(action);
        // The engine must end on the main thread, with the seams it was made
        // with: let go of it before the answer lets the main thread go on.
        engine.reset();
        queue.post([alive, this, result] {
            if (!alive.lock()) return;
            testing_ = false;
            testText_ = testResultText(result);
            Q_EMIT changed();
        });
    });
}

void ActionEditorSheetModel::ok() {
    deps_.commit();
    deps_.dismiss();
}

void ActionEditorSheetModel::cancel() {
    if (cancelled_) cancelled_();
    deps_.dismiss();
}

void ActionEditorSheetModel::disappeared() {
    deps_.commit();
}

}  // namespace qivra::editor
