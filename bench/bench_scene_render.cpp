// Rendering cost of circular and linear map scenes into an 840 x 600 image.
#include "bench/BenchSupport.h"
#include "linear/CLinearShape.h"
#include "linear/CStripedVectorImage.h"
#include "views/CGenomeArcShape.h"
#include "views/CSceneRenderer.h"
#include "views/CurveShape.h"
#include "views/MShape.h"
#include "views/MStringShapeExt.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <string>

namespace {

// Genome length in bp; marker ends are clamped to one below it.
constexpr int kGenome = 5000000;
// Seven radii, 20 apart. Ring r puts its markers at kRadii[r + 1] and its mask at kRadii[r + 2]:
// ring 0 uses 230 and 210, ring 4 uses 150 and 130.
const int kRadii[] = {250, 230, 210, 190, 170, 150, 130};
// Six colours; each marker picks one with bounded(6).
const RgbColor kPalette[] = {0xE41A1C, 0x377EB8, 0x4DAF4A, 0x984EA3, 0xFF7F00, 0xA65628};

// A circular map as it is built: per ring its markers (in data order), then
// the ring's white mask; then the frames of all six boundaries.
Group2DRef CircularScene(int markers, int minLength, int maxLength)
{
    // A fixed seed, so every run builds the same scene.
    QRandomGenerator random(42);
    auto scene = std::make_shared<Group2D>();
    // Room for the markers plus the five masks and six frames.
    scene->Reserve(markers + 20);
    CGenomeArcShape arcs;
    arcs.SetGenomeLength(kGenome);
    arcs.SetCenterX(350);
    arcs.SetCenterY(330);
    for (int ring = 0; ring < 5; ++ring) {
        arcs.SetArcR(kRadii[ring + 1]);
        // Integer division: 100000 markers give 20000 per ring.
        for (int k = 0; k < markers / 5; ++k) {
            const int start = random.bounded(kGenome);
            // bounded(n) returns 0 to n - 1, so lengths run from minLength to maxLength inclusive:
            // 7000 to 60000.
            const int length = minLength + random.bounded(maxLength - minLength + 1);
            // The end is clamped: start 4,990,000 with length 20,000 ends at 4,999,999.
            scene->Append(arcs.MakeShape(start, std::min(start + length, kGenome - 1), kPalette[random.bounded(6)]));
        }
        arcs.SetArcR(kRadii[ring + 2]);
        // The mask uses the next smaller radius and is appended after all of the ring's markers.
        scene->Append(arcs.MakeWhiteMask());
    }
    // Six black frames at radii 230 down to 130.
    for (int k = 1; k <= 6; ++k) {
        arcs.SetArcR(kRadii[k]);
        scene->Append(arcs.MakeFrame(0x000000));
    }
    return scene;
}

void RenderCircular(benchmark::State& state, const Group2DRef& scene)
{
    // One image serves all iterations; the white fill gives every paint the same blank start.
    QImage image(840, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        CSceneRenderer::DrawObject(painter, *scene);
        // The painter is ended before the bits are read, so the paint is finished.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_Render100kArcs(benchmark::State& state)
{
    // Markers of 7 to 60 kbp are all wider than one pixel of arc on every ring.
    static const Group2DRef scene = CircularScene(100000, 7000, 60000);
    RenderCircular(state, scene);
}
BENCHMARK(BM_Render100kArcs)->Unit(benchmark::kMillisecond);

void BM_Render1MHairlines(benchmark::State& state)
{
    // Declared before the scene, so memory is sampled before the first build; scene_MB is the
    // growth the scene caused.
    static double before = BenchSupport::ResidentMegabytes();
    // Lengths of 0 to 1000 bp give 200000 near-zero arcs per ring.
    static const Group2DRef scene = CircularScene(1000000, 0, 1000);
    state.counters["scene_MB"] = BenchSupport::ResidentMegabytes() - before;
    RenderCircular(state, scene);
}
BENCHMARK(BM_Render1MHairlines)->Unit(benchmark::kMillisecond);

// A 1000-row linear picture: each row has its frame (axis, grid, labels) and
// markers below the axis with their names, as the linear map builds them.
CStripedVectorImage& StripedPicture()
{
    // Built once on the first call and shared by every later call.
    static CStripedVectorImage picture = [] {
        QRandomGenerator random(7);
        CStripedVectorImage image;
        for (int row = 0; row < 1000; ++row) {
            image.NewImage(0, 83);
            for (int m = 0; m < 40; ++m) {
                const int x = random.bounded(780);
                // Three lanes 20 px apart: shape tops 23, 43 and 63, names at 30, 50 and 70.
                const int rank = random.bounded(3);
                auto name = std::make_shared<StringShape>();
                name->SetTextFont(QStringLiteral("Arial"));
                name->SetTextSize(10);
                MStringShapeExt::SetString(*name, QStringLiteral("gene%1").arg(m), x + 20, 20 + 20 * rank + 10, 1 + 8);
                image.Append(name);
                CLinearShape shape;
                shape.SetLeft(x + 20);
                shape.SetTop(20 + 20 * rank + 3);
                // Widths of 5 to 34 px.
                shape.SetWidth(5 + random.bounded(30));
                shape.SetHeight(6);
                shape.SetFillColor(kPalette[m % 6]);
                const int type = m % 3;
                // The shape type cycles rect, oval, arrow with m % 3, and m % 2 alternates the
                // argument.
                image.Append(type == 0 ? shape.MakeRect(m % 2) : type == 1 ? shape.MakeOval(m % 2) : shape.MakeArrow(m % 2));
            }
            auto frame = std::make_shared<Group2D>();
            for (int j = 0; j <= 10; ++j) {
                auto grid = std::make_shared<CurveShape>();
                grid->SetX(80 * j);
                grid->SetY(j % 5 == 0 ? 6 : 10);
                grid->SetX2(80 * j);
                grid->SetY2(83);
                grid->SetBorderWidth(0.5);
                grid->SetBorderColor(0xC8C8C8);
                frame->Append(grid);
                if (j % 5 == 0) {
                    auto label = std::make_shared<StringShape>();
                    label->SetTextSize(10);
                    // Label value row * 100 + j * 10: row 3 at j 5 reads 350.0Kbp. The last
                    // argument differs for the first, middle and last label.
                    MStringShapeExt::SetString(*label, QStringLiteral("%1.0Kbp").arg(row * 100 + j * 10), 80 * j, 6, j == 0 ? 1 : j == 5 ? 0 : 2);
                    frame->Append(label);
                }
            }
            auto axis = std::make_shared<CurveShape>();
            axis->SetY(20);
            axis->SetX2(800);
            axis->SetY2(20);
            axis->SetBorderWidth(0.5);
            frame->Append(axis);
            // The shift puts the frame's x coordinates on the same 20 px offset as the shapes
            // placed at x + 20.
            frame->SetX(20);
            // Inserted at position 0, ahead of the shapes and names already appended to the
            // stripe.
            image.NthImage(-1)->Insert(0, frame);
        }
        image.SetTop(0, 20);
        // Stripes are stacked with 15 px gaps: with heights of 83, the tops are 20, 118, 216.
        for (int i = 1; i < image.Count(); ++i)
            image.SetTop(i, image.Top(i - 1) + image.Height(i - 1) + 15);
        return image;
    }();
    return picture;
}

void BM_DrawStripedWindow(benchmark::State& state)
{
    CStripedVectorImage& picture = StripedPicture();
    QImage image(840, 600, QImage::Format_ARGB32_Premultiplied);
    // The top of stripe 500, halfway down the 1000 rows.
    const int middle = picture.Top(500);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        // Passes the middle stripe's top and 600, the image's height.
        picture.Draw(painter, 0, middle, 600);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawStripedWindow)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return BenchSupport::RunOffscreen(argc, argv);
}
