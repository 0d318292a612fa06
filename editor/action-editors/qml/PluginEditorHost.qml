import QtQuick

// Shows the form for the command's class (model.formName), or the plain
// parameter form while that class's own form is not built. `model` is an
// ActionDataModel; the host tells it when the form appears so that the name
// starts following.
Loader {
    id: host

    required property var model
    // The forms this build has, by name.
    readonly property var builtForms: ["ShellCommandEditor", "AppleScriptEditor", "ApplicationEditor", "ClipboardEditor",
        "URLEditor", "KeyShortcutEditor", "TypeTextEditor", "SystemEditor", "WindowEditor", "MouseEditor",
        "SoundEditor", "PauseEditor", "MessageEditor", "InterfaceEditor", "DocumentEditor", "FinderWindowEditor",
        "FolderEditor", "MenuEditor", "NetworkEditor", "PreferenceEditor", "PrintEditor", "WebAPIEditor", "ConditionalEditor", "FileOperationEditor",
        "TextTransformEditor", "JavaScriptEditor", "FocusModeEditor", "SpeechEditor", "QivraCommandsEditor", "AIActionEditor",
        "ShortcutsAppEditor",
        "GenericDataEditor"]

    source: Qt.resolvedUrl((builtForms.indexOf(model.formName) >= 0 ? model.formName : "GenericDataEditor") + ".qml")
    onLoaded: {
        item.model = host.model
        host.model.formAppeared()
    }
}
