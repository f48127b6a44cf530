/*
 * Implements a paint device that records text. A QPainter begun on a TextRecording gets the
 * private Engine from paintEngine(), and that engine stores each text item with its left edge and
 * width in device coordinates. metric() reports the size and dots per inch copied from a widget at
 * construction, so fonts resolve to the sizes they would have on that widget. Nothing is kept of
 * the pixels.
 */
#include "TextRecording.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <climits>

namespace testsupport {

// Keeps the texts and draws nothing else. It claims every feature, so that the painter hands it
// texts and shapes as they are instead of breaking them down first.
class TextRecording::Engine final : public QPaintEngine {
public:
    Engine()
        : QPaintEngine(QPaintEngine::AllFeatures) {}

    std::vector<DrawnText> texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    // Both ends of the item are mapped, not only its start, so a scaling transform shows in the
    // width: at a scale of 2, an item at x 10 that is 30 wide gives left 20 and width 60.
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QTransform toDevice = painter()->deviceTransform();
        const QPointF left = toDevice.map(at);
        const QPointF right = toDevice.map(at + QPointF(item.width(), 0));
        texts.push_back(DrawnText{item.text(), left.x(), right.x() - left.x()});
    }

    // Every other drawing call is a no-op, so images, pixmaps and shapes leave no record.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
};

TextRecording::TextRecording(const QWidget* like)
    : engine_(std::make_unique<Engine>())
    , width_(like->width())
    , height_(like->height())
    , dpiX_(like->logicalDpiX())
    , dpiY_(like->logicalDpiY()) {}

TextRecording::~TextRecording() = default;

const std::vector<DrawnText>& TextRecording::texts() const {
    return engine_->texts;
}

QPaintEngine* TextRecording::paintEngine() const {
    return engine_.get();
}

int TextRecording::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return width_;
    case PdmHeight:
        return height_;
    case PdmWidthMM:
        // Millimetres are worked out from pixels and dots per inch at 25.4 mm per inch, kept in
        // integers as 254/10: 960 px at 96 dpi gives 960*254/960 = 254 mm.
        return width_ * 254 / (dpiX_ * 10);
    case PdmHeightMM:
        return height_ * 254 / (dpiY_ * 10);
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return dpiX_;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return dpiY_;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

} // namespace testsupport
