#include "platform/qt/PalettePanelModel.h"

#include <algorithm>

namespace qivra::platform {

namespace {

QString positionName(PanelImagePosition position) {
    switch (position) {
        case PanelImagePosition::none:
            return "none";
        case PanelImagePosition::only:
            return "only";
        case PanelImagePosition::left:
            return "left";
        case PanelImagePosition::right:
            return "right";
        case PanelImagePosition::above:
            return "above";
        case PanelImagePosition::below:
            return "below";
        case PanelImagePosition::overlaps:
            return "overlaps";
    }
    return "none";
}

}  // namespace

PalettePanelModel::PalettePanelModel(QString imageBase, QObject* parent)
    : QAbstractListModel(parent), imageBase_(std::move(imageBase)) {}

void PalettePanelModel::setTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    Q_EMIT titleChanged();
}

void PalettePanelModel::setContent(ScreenSize size, std::vector<PanelButton> buttons,
                                   std::vector<QImage> images) {
    beginResetModel();
    giveKeysBack();
    contentSize_ = size;
    buttons_ = std::move(buttons);
    images_ = std::move(images);
    images_.resize(buttons_.size());
    ++revision_;
    endResetModel();
    Q_EMIT contentChanged();
}

QImage PalettePanelModel::image(int row) const {
    return row >= 0 && row < static_cast<int>(images_.size()) ? images_[row] : QImage();
}

int PalettePanelModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(buttons_.size());
}

QVariant PalettePanelModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const PanelButton& button = buttons_[index.row()];
    switch (role) {
        case FrameXRole:
            return button.frame.x;
        case FrameYRole:
            return button.frame.y;
        case FrameWidthRole:
            return button.frame.width;
        case FrameHeightRole:
            return button.frame.height;
        case TitleRole:
            return QString::fromStdString(button.title);
        case TooltipRole:
            return QString::fromStdString(button.tooltip);
        case ImagePositionRole:
            return positionName(button.image ? button.imagePosition : PanelImagePosition::none);
        case ImageSizeRole:
            return button.image ? button.image->size : 0.0;
        case ImageUrlRole:
            if (images_[index.row()].isNull()) return QString();
            return QStringLiteral("%1/%2?r=%3").arg(imageBase_).arg(index.row()).arg(revision_);
        case FontSizeRole:
            return button.fontSize;
        default:
            return {};
    }
}

QHash<int, QByteArray> PalettePanelModel::roleNames() const {
    return {{FrameXRole, "frameX"},
            {FrameYRole, "frameY"},
            {FrameWidthRole, "frameWidth"},
            {FrameHeightRole, "frameHeight"},
            {TitleRole, "title"},
            {TooltipRole, "tooltip"},
            {ImagePositionRole, "imagePosition"},
            {ImageSizeRole, "imageSize"},
            {ImageUrlRole, "imageUrl"},
            {FontSizeRole, "fontSize"}};
}

void PalettePanelModel::click(int row) {
    if (row < 0 || row >= rowCount()) return;
    const PanelButton& button = buttons_[row];
    Q_EMIT buttonClicked(button.tag, QString::fromStdString(button.identifier));
}

void PalettePanelModel::keysTaken() {
    if (buttons_.empty() || keyRow_ >= 0) return;
    keyRow_ = 0;
    Q_EMIT keysChanged();
}

void PalettePanelModel::giveKeysBack() {
    if (keyRow_ < 0) return;
    keyRow_ = -1;
    Q_EMIT keysChanged();
    Q_EMIT keysReleased();
}

bool PalettePanelModel::pressKey(int key) {
    if (keyRow_ < 0) return false;
    const int count = rowCount();
    // The buttons of the top row: the grid's width.
    const int columns = static_cast<int>(std::count_if(
        buttons_.begin(), buttons_.end(),
        [&](const PanelButton& button) { return button.frame.y == buttons_.front().frame.y; }));
    int row = keyRow_;
    switch (key) {
        case Qt::Key_Escape:
            giveKeysBack();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // The keys go back first, so what the item types reaches the
            // window that had them.
            giveKeysBack();
            click(row);
            return true;
        case Qt::Key_Tab:
            row = (row + 1) % count;
            break;
        case Qt::Key_Backtab:
            row = (row + count - 1) % count;
            break;
        case Qt::Key_Left:
            row = std::max(row - 1, 0);
            break;
        case Qt::Key_Right:
            row = std::min(row + 1, count - 1);
            break;
        case Qt::Key_Up:
            if (row - columns >= 0) row -= columns;
            break;
        case Qt::Key_Down:
            if (row + columns < count) row += columns;
            break;
        default:
            return false;
    }
    if (row != keyRow_) {
        keyRow_ = row;
        Q_EMIT keysChanged();
    }
    return true;
}

}  // namespace qivra::platform
