#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>

// The pen, brush and font of the painter a scene is drawn with, set only when
// they change: a dense map draws thousands of shapes in one colour, and every
// change costs the painter. Everything that sets them while a scene is drawn
// goes through here, so what is known stays true.
class CPainterStyle
{
public:
    explicit CPainterStyle(QPainter& painter) : mPainter(painter) {}

    CPainterStyle(const CPainterStyle&) = delete;
    CPainterStyle& operator=(const CPainterStyle&) = delete;

    void UsePen(const QColor& color, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join);
    void UseNoPen();
    void UseBrush(const QColor& color);
    void UseNoBrush();
    void UseFont(const QFont& font);

    // After the painter's state was restored behind our back.
    void Forget();

private:
    QPainter& mPainter;
    bool mPenKnown = false;
    bool mPenSet = false;
    QColor mPenColor;
    double mPenWidth = 0;
    Qt::PenCapStyle mPenCap = Qt::SquareCap;
    Qt::PenJoinStyle mPenJoin = Qt::BevelJoin;
    bool mBrushKnown = false;
    bool mBrushSet = false;
    QColor mBrushColor;
    bool mFontKnown = false;
    QFont mFont;
};
