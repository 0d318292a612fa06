#pragma once

#include <QAbstractListModel>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/speech/SpeechCorrections.h"

namespace qivra::editor {

// The speech dictionary editor: the rows being edited (heard phrase, text
// written instead) and whether the group is open. Edits stay here until
// Save or a row's Remove writes every complete row, trimmed, in order; the
// rows are then the ones written. A write that fails keeps the rows and
// says why. Main thread only.
class SpeechDictionaryModel final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { PatternRole = Qt::UserRole + 1, ReplacementRole };

    struct Dependencies {
        // Writes the whole dictionary; why it could not, else nothing.
        std::function<std::optional<std::string>(const std::vector<SpeechCorrection>&)> save;
        // A line for the conversation (the manager's addSystemMessage).
        std::function<void(const std::string&)> report;
    };
    static constexpr const char* savedMessage =
        "Speech dictionary saved. Custom corrections will apply to future transcriptions.";
    static constexpr const char* failedMessage = "⚠️ Could not save the speech dictionary: ";

    explicit SpeechDictionaryModel(Dependencies dependencies, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded);
    int count() const { return static_cast<int>(rows_.size()); }
    // The rows as they stand, untrimmed.
    const std::vector<SpeechCorrection>& rows() const { return rows_; }

    // Replaces the rows (and any unsaved edits) with the stored entries.
    void load(std::vector<SpeechCorrection> entries);
    Q_INVOKABLE void add();
    Q_INVOKABLE void setPattern(int row, const QString& text);
    Q_INVOKABLE void setReplacement(int row, const QString& text);
    // Removes the row, then saves.
    Q_INVOKABLE void remove(int row);
    Q_INVOKABLE void save();

Q_SIGNALS:
    void expandedChanged();
    void countChanged();

private:
    void replaceRows(std::vector<SpeechCorrection> rows);

    Dependencies d_;
    std::vector<SpeechCorrection> rows_;
    bool expanded_ = false;
};

}  // namespace qivra::editor
