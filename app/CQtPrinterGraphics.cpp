/*
 * Wraps a printer that has been confirmed: the constructor begins a painter on it and the
 * destructor ends the painter, which finishes the job. Page size and page range are read from the
 * printer; the painter and NewPage are used to draw page after page.
 */
#include "app/CQtPrinterGraphics.h"

#include <QPrinter>

#include <climits>

CQtPrinterGraphics::CQtPrinterGraphics(std::unique_ptr<QPrinter> printer) : mPrinter(std::move(printer))
{
    // begin can fail, for example when there is no output device; IsActive reports this, and
    // CQtPrinterSetup drops the object in that case.
    mPainter.begin(mPrinter.get());
}

CQtPrinterGraphics::~CQtPrinterGraphics()
{
    if (mPainter.isActive())
        mPainter.end();
}

int CQtPrinterGraphics::Width() const
{
    return mPrinter->width();
}

int CQtPrinterGraphics::Height() const
{
    return mPrinter->height();
}

int CQtPrinterGraphics::FirstPage() const
{
    // A page range gives its own bounds. Otherwise, or when a bound is 0 (not set), the range is 1
    // to INT_MAX, meaning every page. For example, choosing pages 3 to 5 gives FirstPage 3 and
    // LastPage 5.
    return mPrinter->printRange() == QPrinter::PageRange && mPrinter->fromPage() > 0 ? mPrinter->fromPage() : 1;
}

int CQtPrinterGraphics::LastPage() const
{
    return mPrinter->printRange() == QPrinter::PageRange && mPrinter->toPage() > 0 ? mPrinter->toPage() : INT_MAX;
}

void CQtPrinterGraphics::NewPage()
{
    mPrinter->newPage();
}
