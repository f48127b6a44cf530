#pragma once

// A paint device that keeps the texts painted on it and where they went, for tests that check
// what a widget writes on the screen rather than its pixels.

#include <QPaintDevice>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace testsupport {

struct DrawnText {
    QString text;
    qreal left = 0; // in the device's coordinates
    qreal width = 0;

    qreal right() const { return left + width; }
};

class TextRecording : public QPaintDevice {
public:
    // Sized and scaled like the widget, so that fonts resolve as they do on its screen.
    explicit TextRecording(const QWidget* like);
    ~TextRecording() override;

    const std::vector<DrawnText>& texts() const;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    std::unique_ptr<Engine> engine_;
    int width_;
    int height_;
    int dpiX_;
    int dpiY_;
};

} // namespace testsupport
