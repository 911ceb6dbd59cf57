#include "SceneTestSupport.h"

#include "views/CSceneRenderer.h"
#include "views/Group2D.h"
#include "views/MShape.h"
#include "views/RectShape.h"
#include "views/StRenderCancel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <atomic>
#include <memory>

namespace {

// A few thousand bars side by side, one on each column of pixels.
Group2D Columns(int count)
{
    Group2D group;
    for (int i = 0; i < count; ++i) {
        auto bar = std::make_shared<RectShape>();
        MShape::SetRect(*bar, i % 400, 10 + (i / 400) * 8, 1, 6);
        bar->SetFillColor(0x2040E0);
        group.Append(bar);
    }
    return group;
}

int WhiteColumnsOnRow(const QImage& image, int y)
{
    int white = 0;
    for (int x = 0; x < image.width(); ++x)
        white += image.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
    return white;
}

}  // namespace

// A drawing called off stops between shapes; one not called off, or called
// off on another thread only, draws everything; the scope restores the flag
// named before it.
TEST(RenderCancel, ADrawingCalledOffStopsAndOthersDrawEverything)
{
    const Group2D group = Columns(4000);
    const auto draw = [&group] {
        QImage image(400, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CSceneRenderer::DrawObject(painter, group);
        return image;
    };
    const int lastRow = 10 + 9 * 8 + 3;

    std::atomic<bool> off{true};
    std::atomic<bool> on{false};
    {
        const StRenderCancel outer(&on);
        {
            const StRenderCancel inner(&off);
            EXPECT_TRUE(StRenderCancel::Requested());
            EXPECT_EQ(WhiteColumnsOnRow(draw(), lastRow), 400);
        }
        EXPECT_FALSE(StRenderCancel::Requested());
        EXPECT_EQ(WhiteColumnsOnRow(draw(), lastRow), 0);
    }
    EXPECT_FALSE(StRenderCancel::Requested());
}
