/*
 * Paints a fixed-size white box with a one-pixel black frame, plus the view's preview picture
 * inside it when a view is set.
 */
#include "dialogs/CViewPreviewCanvas.h"

#include "views/CViewConfig.h"

#include <QPainter>

CViewPreviewCanvas::CViewPreviewCanvas(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    setAccessibleName(QStringLiteral("Preview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CViewPreviewCanvas::SetView(CViewConfig* view)
{
    mView = view;
    update();
}

void CViewPreviewCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (mView) {
        painter.save();
        // The clip keeps the picture off the frame, which is drawn last at half-pixel offsets so
        // its one-pixel line covers the border pixels exactly.
        painter.setClipRect(rect().adjusted(1, 1, -1, -1));
        mView->DrawPreviewImage(painter, 0, 0);
        painter.restore();
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
}
