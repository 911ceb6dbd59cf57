// karyoquill: the desktop program. Opens the project files named on the
// command line, or an untitled project, after the start-up splash.

#include "app/App.h"
#include "app/CQtDialogServices.h"
#include "app/MProductInfo.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Karyoquill"));
    QApplication::setApplicationDisplayName(QStringLiteral("Karyoquill"));
    QApplication::setApplicationVersion(MProductInfo::Version());
    QApplication::setOrganizationName(QStringLiteral("Karyoquill"));
    QApplication::setDesktopFileName(QStringLiteral("karyoquill"));
    QApplication::setWindowIcon(MProductInfo::ProductIcon());
    // Windows close one by one through their save prompts; the program
    // ends when the last project window has closed.
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Draws colour-coded circular and linear maps of a genome from marker files."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption noSplash(QStringLiteral("no-splash"),
                                      QStringLiteral("Start without the About box shown for 5 seconds."));
    parser.addOption(noSplash);
    parser.addPositionalArgument(QStringLiteral("project"),
                                 QStringLiteral("Karyoquill project files (.kyql) to open."),
                                 QStringLiteral("[project...]"));
    parser.process(application);

    CQtDialogServices services;
    App app(services, App::Options{});
    QObject::connect(&app, &App::LastProjectWindowClosed, &application, &QCoreApplication::quit);
    app.Open(parser.positionalArguments(), !parser.isSet(noSplash));
    return application.exec();
}
