#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QFont>
#include <QQuickItem>
#include <QTextLayout>

namespace qivra::editor {

// A list row's ground and its one or two lines of plain text, drawn by the
// row itself: the first line always, the second only when it has text. Laid
// out and drawn as a plain Text item draws a line (design metrics, elided on
// the right, right-to-left text aligned right), so that a row is one item
// and one node where it was one per line and a ground: rows are most of what
// a long list costs its first frame and its closing.
class RowLines : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Clear by default: the list's ground shows through.
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY linesChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY linesChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY linesChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY linesChanged)
    // Of the first line only, as a Text item's opacity.
    Q_PROPERTY(qreal textOpacity READ textOpacity WRITE setTextOpacity NOTIFY linesChanged)
    Q_PROPERTY(QString secondText READ secondText WRITE setSecondText NOTIFY linesChanged)
    Q_PROPERTY(QFont secondFont READ secondFont WRITE setSecondFont NOTIFY linesChanged)
    Q_PROPERTY(QColor secondColor READ secondColor WRITE setSecondColor NOTIFY linesChanged)
    Q_PROPERTY(qreal leftPadding MEMBER leftPadding_ WRITE setLeftPadding NOTIFY linesChanged)
    Q_PROPERTY(qreal rightPadding MEMBER rightPadding_ WRITE setRightPadding NOTIFY linesChanged)
    // The space above the lines, and below them in the row's implicit
    // height.
    Q_PROPERTY(qreal topPadding MEMBER topPadding_ WRITE setTopPadding NOTIFY linesChanged)
    // Whether the lines are centred in the space below the top padding, on
    // their own heights (the spacing hanging below them), rather than
    // placed at its top.
    Q_PROPERTY(bool centred MEMBER centred_ WRITE setCentred NOTIFY linesChanged)
    Q_PROPERTY(qreal spacing MEMBER spacing_ WRITE setSpacing NOTIFY linesChanged)

public:
    explicit RowLines(QQuickItem* parent = nullptr);

    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor& color);
    QString text() const { return lines_[0].text; }
    void setText(const QString& text) { setLineText(0, text); }
    QFont font() const { return lines_[0].font; }
    void setFont(const QFont& font) { setLineFont(0, font); }
    QColor color() const { return lines_[0].color; }
    void setColor(const QColor& color) { setLineColor(0, color); }
    qreal textOpacity() const { return lines_[0].opacity; }
    void setTextOpacity(qreal opacity);
    QString secondText() const { return lines_[1].text; }
    void setSecondText(const QString& text) { setLineText(1, text); }
    QFont secondFont() const { return lines_[1].font; }
    void setSecondFont(const QFont& font) { setLineFont(1, font); }
    QColor secondColor() const { return lines_[1].color; }
    void setSecondColor(const QColor& color) { setLineColor(1, color); }
    void setLeftPadding(qreal padding) { setGeometryValue(leftPadding_, padding); }
    void setRightPadding(qreal padding) { setGeometryValue(rightPadding_, padding); }
    void setTopPadding(qreal padding) { setGeometryValue(topPadding_, padding); }
    void setSpacing(qreal spacing) { setGeometryValue(spacing_, spacing); }
    void setCentred(bool centred);

Q_SIGNALS:
    void linesChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    struct Line {
        QString text;
        QFont font;
        QColor color;
        qreal opacity = 1.0;
        QTextLayout layout;
        // The width `text` is elided to in `layout`; negative when it is
        // laid out whole.
        qreal elidedTo = -1;
        qreal height = 0;

        void layOut(const QString& shown);
        void fitTo(qreal width);
    };

    void setLineText(int line, const QString& text);
    void setLineFont(int line, const QFont& font);
    void setLineColor(int line, const QColor& color);
    void setGeometryValue(qreal& value, qreal next);
    // Lays out a line whose text or font changed, and the row's height.
    void relayOut(int line);
    bool hasSecondLine() const { return !lines_[1].text.isEmpty(); }
    void changed();

    QColor fillColor_ = Qt::transparent;
    Line lines_[2];
    qreal leftPadding_ = 0;
    qreal rightPadding_ = 0;
    qreal topPadding_ = 0;
    qreal spacing_ = 0;
    bool centred_ = false;
};

}  // namespace qivra::editor
