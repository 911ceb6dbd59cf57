#include "dialogs/CViewPreviewCanvas.h"
#include "linear/CStripedVectorImage.h"
#include "views/CCircleViewConfig.h"
#include "views/RectShape.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Pixels of a window's picture that are not white, inside a rectangle.
int InkedPixels(const QImage& image, const QRect& area)
{
    int inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            inked += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    }
    return inked;
}

// A control that paints a striped picture straight onto itself.
class StripedControl : public QWidget
{
public:
    explicit StripedControl(const CStripedVectorImage& image) : mImage(image) { setFixedSize(300, 200); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        mImage.Draw(painter, 0, 0, height());
    }

private:
    const CStripedVectorImage& mImage;
};

// A control well inside its window paints into the window's backing store at
// an offset: culling and tiles must see the control where it is there.
TEST(PaintOnWidget, MapsPaintedOnAControlInsideAWindowShow)
{
    CCircleViewConfig view(QStringLiteral("Preview"));
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(240, 130, 20, 20);
    auto* canvas = new CViewPreviewCanvas(&window);
    canvas->SetView(&view);
    layout->addWidget(canvas);

    CStripedVectorImage stripes;
    for (int stripe = 0; stripe < 3; ++stripe) {
        stripes.NewImage(stripe * 60, 60);
        auto rect = std::make_shared<RectShape>();
        rect->SetX(120);  // centred: 20 .. 220
        rect->SetY(stripe * 60 + 25);
        rect->SetWidth(200);
        rect->SetHeight(30);
        rect->SetFillColor(0x3060C0);
        stripes.Append(rect);
    }
    auto* striped = new StripedControl(stripes);
    layout->addWidget(striped);
    window.show();

    for (int pass = 0; pass < 2; ++pass) {  // the second pass draws from tiles
        const QImage picture = window.grab().toImage();
        // The empty preview shows its quarter frame and title inside the border.
        EXPECT_GT(InkedPixels(picture, canvas->geometry().adjusted(2, 2, -2, -2)), 300) << pass;
        // All three bars, each 200 x 30.
        EXPECT_GE(InkedPixels(picture, striped->geometry()), 3 * 200 * 30) << pass;
    }
}

}  // namespace
