/*
 * Painting ends in a nested engine that drops shapes and pixmaps and appends the text of each text
 * item to a list, in drawing order. Counting compares whole strings, so a text handed over in two
 * pieces is two entries, neither equal to the full text. The list grows until its user clears it.
 */
#pragma once

// A paint device that records the texts painted on it, to count what a scene draws.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QStringList>

class GravadorPintura : public QPaintDevice {
public:
    QStringList textos;
    int Contar(const QString& t) const { return static_cast<int>(textos.count(t)); }

    QPaintEngine* paintEngine() const override { return &motor_; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this value by the same scale, so the fractional ratio comes out as 1.0,
            // in step with the plain ratio above.
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Motor : public QPaintEngine {
    public:
        explicit Motor(GravadorPintura* d) : QPaintEngine(QPaintEngine::AllFeatures), d_(d) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& t) override { d_->textos << t.text(); }
        Type type() const override { return QPaintEngine::User; }

    private:
        GravadorPintura* d_;
    };
    // Mutable because paintEngine() is const yet has to hand out a non-const engine.
    mutable Motor motor_{this};
};
