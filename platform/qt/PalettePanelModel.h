#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QString>
#include <vector>

#include "platform/palettes/PanelHost.h"

namespace qivra::platform {

// What one palette window shows, for its QML: the title strip's text and
// the buttons (one row each) with their frames in content coordinates,
// texts, image position and image. Clicks, the close button and a drag of
// the title strip come back as signals. A click on the title strip asks for
// the keyboard (`keysWanted`); once the window holds it (`keysTaken`) one
// button carries the focus ring (`keyRow`), the arrows and Tab move it,
// Return or Space run it and Escape gives the keys back (`keysReleased`),
// as running an item does. Main thread.
class PalettePanelModel final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(double titleHeight READ titleHeight CONSTANT)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY contentChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY contentChanged)
    Q_PROPERTY(int keyRow READ keyRow NOTIFY keysChanged)

public:
    // The title strip: the palette's name and its close button.
    static constexpr double stripHeight = 22;

    enum Role {
        FrameXRole = Qt::UserRole + 1,
        FrameYRole,
        FrameWidthRole,
        FrameHeightRole,
        TitleRole,
        TooltipRole,
        ImagePositionRole,
        ImageSizeRole,
        ImageUrlRole,
        FontSizeRole,
    };

    // `imageBase` names the image provider's folder of this panel
    // ("image://palette/3").
    explicit PalettePanelModel(QString imageBase, QObject* parent = nullptr);

    QString title() const { return title_; }
    double titleHeight() const { return stripHeight; }
    double contentWidth() const { return contentSize_.width; }
    double contentHeight() const { return contentSize_.height; }
    void setTitle(const QString& title);
    // Replaces the buttons; `images` holds each button's drawn image (null
    // when it has none).
    void setContent(ScreenSize size, std::vector<PanelButton> buttons, std::vector<QImage> images);
    const std::vector<PanelButton>& buttons() const { return buttons_; }
    QImage image(int row) const;
    // The button with the focus ring while the palette holds the keys, else -1.
    int keyRow() const { return keyRow_; }

    // The window now holds the keys: the first button gets the ring.
    void keysTaken();
    // Hands the keys back (the pointer left, the window hid): no ring.
    void giveKeysBack();
    // A key (a Qt::Key) pressed while the palette holds the keys; whether
    // it was one of the palette's.
    bool pressKey(int key);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void click(int row);
    Q_INVOKABLE void close() { Q_EMIT closeRequested(); }
    Q_INVOKABLE void startMove() { Q_EMIT moveRequested(); }
    Q_INVOKABLE void takeKeys() {
        if (!buttons_.empty()) Q_EMIT keysWanted();
    }

Q_SIGNALS:
    void titleChanged();
    void contentChanged();
    void buttonClicked(qint64 tag, const QString& identifier);
    void closeRequested();
    void moveRequested();
    void keysWanted();
    void keysReleased();
    void keysChanged();

private:
    QString imageBase_;
    QString title_;
    ScreenSize contentSize_;
    std::vector<PanelButton> buttons_;
    std::vector<QImage> images_;
    int keyRow_ = -1;
    int revision_ = 0;  // new images get new URLs, so QML does not reuse its cache
};

}  // namespace qivra::platform
