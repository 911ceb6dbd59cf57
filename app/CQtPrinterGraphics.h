#pragma once

#include "views/IPrinterGraphics.h"

#include <QPainter>

#include <memory>

class QPrinter;

// An open Qt printer: the pages the user chose and a painter on it.
class CQtPrinterGraphics : public IPrinterGraphics
{
public:
    // Takes the printer the print dialog confirmed and begins painting on it.
    explicit CQtPrinterGraphics(std::unique_ptr<QPrinter> printer);
    // Ends the print job.
    ~CQtPrinterGraphics() override;

    bool IsActive() const { return mPainter.isActive(); }
    int Width() const override;
    int Height() const override;
    int FirstPage() const override;
    int LastPage() const override;
    QPainter& Painter() override { return mPainter; }
    void NewPage() override;

private:
    std::unique_ptr<QPrinter> mPrinter;
    QPainter mPainter;
};
