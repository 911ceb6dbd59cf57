#include "export/MPrintPages.h"
#include "tests/export/PagedTestView.h"
#include "views/IPrinterGraphics.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A printer whose pages are images, so each printed page can be looked at.
class ImagePrinter : public IPrinterGraphics
{
public:
    ImagePrinter(QSize page, int first, int last) : mSize(page), mFirst(first), mLast(last) { StartPage(); }
    ~ImagePrinter() override { mPainter.end(); }

    int Width() const override { return mSize.width(); }
    int Height() const override { return mSize.height(); }
    int FirstPage() const override { return mFirst; }
    int LastPage() const override { return mLast; }
    QPainter& Painter() override { return mPainter; }
    void NewPage() override
    {
        mPainter.end();
        StartPage();
    }

    std::vector<QImage> pages;

private:
    void StartPage()
    {
        pages.emplace_back(mSize, QImage::Format_RGB32);
        pages.back().fill(Qt::white);
        mPainter.begin(&pages.back());
    }

    QSize mSize;
    int mFirst;
    int mLast;
    QPainter mPainter;
};

// The page whose band colour a printed image shows near its top left.
int PageShown(const QImage& image, double scale)
{
    const QColor seen(image.pixel(int(20 * scale), int(20 * scale)));
    for (int page = 0; page < 4; ++page) {
        if (seen == QColor(kPageColors[page]))
            return page;
    }
    return -1;
}

TEST(PrintPages, ChosenRangeIsCutAtTheMapsLastPage)
{
    const struct {
        int first;
        int last;
        int pageCount;
        int expectedFirst;
        int expectedLast;
    } cases[] = {
        {2, 3, 5, 1, 2}, {1, 9999, 5, 0, 4}, {0, 0, 5, 0, 0}, {4, 9, 5, 3, 4}, {1, 3, 1, 0, 0}, {3, 3, 1, 2, 0},
    };
    for (const auto& c : cases) {
        const auto [first, last] = MPrintPages::PageRange(c.first, c.last, c.pageCount);
        EXPECT_EQ(first, c.expectedFirst) << c.first << ".." << c.last << " of " << c.pageCount;
        EXPECT_EQ(last, c.expectedLast) << c.first << ".." << c.last << " of " << c.pageCount;
    }
}

TEST(PrintPages, OneScaleFitsThePageIntoThePrintersArea)
{
    // A square map on a portrait page is fitted by the width; a map twice as
    // tall as wide on a landscape page by the height.
    EXPECT_DOUBLE_EQ(MPrintPages::PrintScale(QSize(600, 600), QSize(1200, 1800)), 2.0);
    EXPECT_DOUBLE_EQ(MPrintPages::PrintScale(QSize(400, 800), QSize(1600, 1000)), 1.25);
    EXPECT_DOUBLE_EQ(MPrintPages::PrintScale(QSize(0, 10), QSize(100, 100)), 1.0);
}

TEST(PrintPages, PagesTwoToThreeOfFivePrintIndicesOneAndTwo)
{
    PagedTestView view(5);
    ImagePrinter printer(QSize(600, 400), 2, 3);
    EXPECT_EQ(MPrintPages::Print(view, printer), 2);
    ASSERT_EQ(printer.pages.size(), size_t(2));
    EXPECT_EQ(PageShown(printer.pages[0], 2), 1);
    EXPECT_EQ(PageShown(printer.pages[1], 2), 2);
    // The bands' right edges land where the scale of 2 puts them.
    EXPECT_EQ(QColor(printer.pages[0].pixel(495, 20)), QColor(kPageColors[1]));
    EXPECT_EQ(QColor(printer.pages[0].pixel(505, 20)), QColor(Qt::white));
    EXPECT_TRUE(view.GroupsUntouched());
}

}  // namespace
