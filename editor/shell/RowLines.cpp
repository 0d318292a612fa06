#include "editor/shell/RowLines.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QTextLine>
#include <limits>
#include <vector>

namespace qivra::editor {
namespace {

// What a row draws, taken from the row while the scene graph syncs with it.
struct RowDrawing {
    struct Run {
        QPointF origin;
        QGlyphRun glyphs;
        QColor color;
        qreal opacity;
    };
    QRectF rect;
    QColor fill;
    std::vector<Run> runs;

    void draw(QPainter& painter, qreal opacity) const {
        painter.setOpacity(opacity);
        if (fill.alpha() > 0) painter.fillRect(rect, fill);
        for (const Run& run : runs) {
            painter.setOpacity(opacity * run.opacity);
            painter.setPen(run.color);
            painter.drawGlyphRun(run.origin, run.glyphs);
        }
    }
};

// Qt Quick's software renderer, the one the program's windows use, hands a
// render node its own painter: the row draws straight into the frame, as
// Text and Rectangle items do, with no image of its own.
class SoftwareRowNode final : public QSGRenderNode {
public:
    explicit SoftwareRowNode(QQuickWindow* window) : window_(window) {}

    RowDrawing drawing;

    void render(const RenderState* state) override {
        auto* painter = static_cast<QPainter*>(window_->rendererInterface()->getResource(
            window_, QSGRendererInterface::PainterResource));
        if (!painter) return;
        // The clip is in the window's coordinates: set before the transform.
        if (const QRegion* clip = state->clipRegion(); clip && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        painter->setTransform(matrix()->toTransform());
        drawing.draw(*painter, inheritedOpacity());
    }
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return drawing.rect; }

private:
    QQuickWindow* window_;
};

}  // namespace

RowLines::RowLines(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void RowLines::Line::layOut(const QString& shown) {
    layout.clearLayout();
    // Kept shaped for the glyphs the row then draws.
    layout.setCacheEnabled(true);
    layout.setText(shown);
    layout.setFont(font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    // Right-to-left text is placed by the row, as a Text item aligns it.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<int>::max() / 256);
    line.setPosition({0, 0});
    layout.endLayout();
    height = line.height();
}

void RowLines::Line::fitTo(qreal width) {
    const bool elided = elidedTo >= 0;
    if (elided && elidedTo == width) return;
    if (elided) layOut(text);
    if (layout.lineAt(0).naturalTextWidth() <= width) {
        elidedTo = -1;
        return;
    }
    layOut(QFontMetricsF(font).elidedText(text, Qt::ElideRight, width));
    elidedTo = width;
}

void RowLines::setFillColor(const QColor& color) {
    if (fillColor_ == color) return;
    fillColor_ = color;
    changed();
}

void RowLines::setLineText(int line, const QString& text) {
    if (lines_[line].text == text) return;
    lines_[line].text = text;
    relayOut(line);
}

void RowLines::setLineFont(int line, const QFont& font) {
    if (lines_[line].font == font) return;
    lines_[line].font = font;
    relayOut(line);
}

void RowLines::setLineColor(int line, const QColor& color) {
    if (lines_[line].color == color) return;
    lines_[line].color = color;
    changed();
}

void RowLines::setTextOpacity(qreal opacity) {
    if (lines_[0].opacity == opacity) return;
    lines_[0].opacity = opacity;
    changed();
}

void RowLines::setCentred(bool centred) {
    if (centred_ == centred) return;
    centred_ = centred;
    changed();
}

void RowLines::setGeometryValue(qreal& value, qreal next) {
    if (value == next) return;
    value = next;
    relayOut(-1);
}

// Properties set while the row is made are laid out once, when it is
// complete.
void RowLines::relayOut(int line) {
    if (!isComponentComplete()) return;
    // An empty second line is not drawn and takes no height.
    if (line >= 0 && (line == 0 || hasSecondLine())) {
        lines_[line].elidedTo = -1;
        lines_[line].layOut(lines_[line].text);
    }
    setImplicitHeight(2 * topPadding_ + lines_[0].height +
                      (hasSecondLine() ? spacing_ + lines_[1].height : 0));
    changed();
}

void RowLines::componentComplete() {
    QQuickItem::componentComplete();
    for (int line = 0; line < 2; ++line)
        relayOut(line);
}

void RowLines::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

void RowLines::changed() {
    update();
    Q_EMIT linesChanged();
}

QSGNode* RowLines::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    RowDrawing drawing{.rect = boundingRect(), .fill = fillColor_, .runs = {}};
    const qreal width = this->width() - leftPadding_ - rightPadding_;
    const int count = hasSecondLine() ? 2 : 1;
    qreal top = topPadding_;
    if (centred_)
        top +=
            (height() - topPadding_ - lines_[0].height - (count == 2 ? lines_[1].height : 0)) / 2;
    for (int index = 0; index < count; ++index) {
        Line& line = lines_[index];
        line.fitTo(width);
        const QTextLine laidOut = line.layout.lineAt(0);
        const QPointF origin(
            leftPadding_ + (line.text.isRightToLeft() ? width - laidOut.naturalTextWidth() : 0),
            top);
        for (QGlyphRun& glyphs : laidOut.glyphRuns())
            drawing.runs.push_back({origin, std::move(glyphs), line.color, line.opacity});
        top += line.height + spacing_;
    }

    QQuickWindow* window = this->window();
    if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto* row = static_cast<SoftwareRowNode*>(node);
        if (!row) row = new SoftwareRowNode(window);
        row->drawing = std::move(drawing);
        row->markDirty(QSGNode::DirtyMaterial);
        return row;
    }
    // Other renderers take the row as a texture.
    delete node;
    const qreal ratio = window->effectiveDevicePixelRatio();
    QImage image((drawing.rect.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return nullptr;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing.draw(painter, 1.0);
    painter.end();
    QSGImageNode* picture = window->createImageNode();
    picture->setTexture(window->createTextureFromImage(image));
    picture->setOwnsTexture(true);
    picture->setRect(drawing.rect);
    return picture;
}

}  // namespace qivra::editor
