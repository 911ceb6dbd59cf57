#pragma once

#include "views/CPrinterSetup.h"

class IDialogServices;
class QPrinter;

// The printer setup of the program, on Qt's printer: its settings string
// holds the printer (or the file a PDF is printed to), the paper, its
// orientation and the margins, so that the user gets them again next time.
// The page-setup and print dialogs come through the dialog services.
class CQtPrinterSetup : public CPrinterSetup
{
public:
    explicit CQtPrinterSetup(IDialogServices& services);

    void SetSetupString(const QByteArray& settings) override;
    QByteArray SetupString() const override { return mSettings; }
    // The paper's printable area in points.
    int PageWidth() const override;
    int PageHeight() const override;

    bool RunPageSetupDialog(QObject* window) override;
    std::unique_ptr<IPrinterGraphics> RunPrintDialog(QObject* window) override;

    // The settings string of a printer, and a printer given settings.
    static QByteArray SettingsOf(const QPrinter& printer);
    static void ApplySettings(QPrinter& printer, const QByteArray& settings);

private:
    IDialogServices& mServices;
    QByteArray mSettings;
    int mPageWidth = 0;
    int mPageHeight = 0;
};
