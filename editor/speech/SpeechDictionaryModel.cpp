#include "editor/speech/SpeechDictionaryModel.h"

#include "platform/text/Trim.h"

namespace qivra::editor {

SpeechDictionaryModel::SpeechDictionaryModel(Dependencies dependencies, QObject* parent)
    : QAbstractListModel(parent), d_(std::move(dependencies)) {}

int SpeechDictionaryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant SpeechDictionaryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const auto& [pattern, replacement] = rows_[static_cast<std::size_t>(index.row())];
    if (role == PatternRole) return QString::fromStdString(pattern);
    if (role == ReplacementRole) return QString::fromStdString(replacement);
    return {};
}

QHash<int, QByteArray> SpeechDictionaryModel::roleNames() const {
    return {{PatternRole, "pattern"}, {ReplacementRole, "replacement"}};
}

void SpeechDictionaryModel::setExpanded(bool expanded) {
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    Q_EMIT expandedChanged();
}

void SpeechDictionaryModel::replaceRows(std::vector<SpeechCorrection> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    Q_EMIT countChanged();
}

void SpeechDictionaryModel::load(std::vector<SpeechCorrection> entries) {
    replaceRows(std::move(entries));
}

void SpeechDictionaryModel::add() {
    beginInsertRows({}, count(), count());
    rows_.emplace_back();
    endInsertRows();
    Q_EMIT countChanged();
}

void SpeechDictionaryModel::setPattern(int row, const QString& text) {
    if (row < 0 || row >= count()) return;
    rows_[static_cast<std::size_t>(row)].first = text.toStdString();
    Q_EMIT dataChanged(index(row), index(row), {PatternRole});
}

void SpeechDictionaryModel::setReplacement(int row, const QString& text) {
    if (row < 0 || row >= count()) return;
    rows_[static_cast<std::size_t>(row)].second = text.toStdString();
    Q_EMIT dataChanged(index(row), index(row), {ReplacementRole});
}

void SpeechDictionaryModel::remove(int row) {
    if (row < 0 || row >= count()) return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    Q_EMIT countChanged();
    save();
}

void SpeechDictionaryModel::save() {
    std::vector<SpeechCorrection> kept;
    for (const auto& [pattern, replacement] : rows_) {
        auto heard = platform::trimmedWhitespace(pattern);
        auto written = platform::trimmedWhitespace(replacement);
        if (!heard.empty() && !written.empty())
            kept.emplace_back(std::move(heard), std::move(written));
    }
    if (const auto failure = d_.save(kept)) {
        d_.report(failedMessage + *failure);
        return;
    }
    replaceRows(std::move(kept));
    d_.report(savedMessage);
}

}  // namespace qivra::editor
