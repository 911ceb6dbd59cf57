/*
 * Builds the window that serves as both the About box and the start-up splash. A title and version
 * row sits over a read-only description, beside a clickable icon. Below them, a white band holds a
 * clickable logo and two clickable text lines, each pointed at a URL from MProductInfo. A click on
 * any of these four links, any key, or a mouse press on the box hides it, and so does the
 * single-shot timer that SetTimerPeriod starts after turning every link's clicks off. Both
 * pictures come from static renderers created on first use and shared by every instance.
 */
#include "app/AboutDialog.h"

#include "app/ClickableCanvas.h"
#include "app/ClickableText.h"
#include "app/MProductInfo.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {

// The box's type sizes are pixels, so its fixed layout holds on any screen.
QFont HelveticaFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

const char* const kDescription =
    "This tool allows for the easy creation of color-coded linear or circular plots over a specified region of "
    "a genome. Simply import a text file containing location data for the specific region to be classified.";

}  // namespace

// The window flags make the box a top-level dialog with only a title and a close button; the
// services reference is handed on to every clickable child.
AboutDialog::AboutDialog(IDialogServices& services, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), mServices(services)
{
    setWindowTitle(QStringLiteral("About Karyoquill"));
    // Both the styled-background attribute and auto-fill are set so the Window colour below paints
    // the whole box, not just the areas between children.
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(205, 212, 227));
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    auto* title = new QLabel(QStringLiteral("Karyoquill"), this);
    title->setObjectName(QStringLiteral("StaticText1"));
    title->setFont(HelveticaFont(24, true));
    mVersionText = new QLabel(this);
    mVersionText->setObjectName(QStringLiteral("VersionText"));
    mVersionText->setFont(HelveticaFont(16, true));
    mVersionText->setText(MProductInfo::Version());
    mVersionText->setAccessibleName(QStringLiteral("Version"));

    // The text box is fixed at 211 by 81 pixels and read-only; text longer than fits gets a
    // vertical scroll bar rather than growing the box.
    auto* description = new QPlainTextEdit(QString::fromLatin1(kDescription), this);
    description->setObjectName(QStringLiteral("EditField1"));
    description->setReadOnly(true);
    description->setFont(HelveticaFont(11, false));
    description->setFrameShape(QFrame::NoFrame);
    description->setFixedSize(211, 81);
    description->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    description->setAccessibleName(QStringLiteral("Description"));
    // Base is the text area's fill, so the description shows white against the box's blue-grey
    // Window colour.
    QPalette white = description->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    description->setPalette(white);

    // The canvas draws from the shared AboutIcon renderer at a fixed 125 by 125 size, and its URL
    // is the product page.
    mCanvas1 = new ClickableCanvas(services, this);
    mCanvas1->setObjectName(QStringLiteral("Canvas1"));
    mCanvas1->setFixedSize(125, 125);
    mCanvas1->SetBackdrop(AboutIcon());
    mCanvas1->SetURL(MProductInfo::ProductPage().toString());
    mCanvas1->setAccessibleName(QStringLiteral("Karyoquill web page"));

    // The white band across the bottom with the makers' logo and lines.
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("Rectangle1"));
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, Qt::white);
    band->setPalette(bandPalette);
    // The logo and both lines are children of the band, so they sit on its white fill and are laid
    // out by the band's own layout.
    mCanvas2 = new ClickableCanvas(services, band);
    mCanvas2->setObjectName(QStringLiteral("Canvas2"));
    mCanvas2->setFixedSize(115, 43);
    mCanvas2->SetBackdrop(vantelLogo());
    mCanvas2->SetURL(MProductInfo::MakerPage().toString());
    mCanvas2->setAccessibleName(QStringLiteral("Makers' home page"));
    mStaticText3 = new ClickableText(services, band);
    mStaticText3->setObjectName(QStringLiteral("StaticText3"));
    mStaticText3->setFont(HelveticaFont(12, false));
    mStaticText3->setText(MProductInfo::ContactLine());
    mStaticText3->SetURL(MProductInfo::ContactLink().toString());
    mStaticText4 = new ClickableText(services, band);
    mStaticText4->setObjectName(QStringLiteral("StaticText4"));
    mStaticText4->setFont(HelveticaFont(12, false));
    mStaticText4->setText(MProductInfo::OwnerLine());
    mStaticText4->SetURL(MProductInfo::OwnerLink().toString());
    // This runs after setText, because each line's accessible name is copied from its text; only a
    // line that has a URL gets underlined to look like a link.
    for (ClickableText* line : {mStaticText3, mStaticText4}) {
        line->SetClickEnabled(true);
        line->setAccessibleName(line->text());
        if (!line->URL().isEmpty()) {
            QFont font = line->font();
            font.setUnderline(true);
            line->setFont(font);
        }
    }

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(title, 0, Qt::AlignBottom);
    titleRow->addWidget(mVersionText, 0, Qt::AlignBottom);
    titleRow->addStretch(1);
    auto* textColumn = new QVBoxLayout;
    // The 33-pixel left indent matches the band's left margin, so the title and the logo line up
    // on the same edge.
    textColumn->setContentsMargins(33, 0, 0, 0);
    textColumn->setSpacing(4);
    textColumn->addLayout(titleRow);
    auto* descriptionRow = new QHBoxLayout;
    descriptionRow->setContentsMargins(15, 0, 0, 0);
    descriptionRow->addWidget(description);
    textColumn->addLayout(descriptionRow);
    textColumn->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 14, 25, 8);
    top->setSpacing(6);
    // The text column takes all spare width (stretch 1), so the icon stays pinned at the right
    // margin and the top.
    top->addLayout(textColumn, 1);
    top->addWidget(mCanvas1, 0, Qt::AlignTop);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(3);
    lines->addWidget(mStaticText3);
    lines->addWidget(mStaticText4);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(33, 4, 25, 6);
    bandLayout->setSpacing(12);
    bandLayout->addWidget(mCanvas2);
    bandLayout->addLayout(lines, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(band);
    // SetFixedSize ties the window to its layout's size hint, so the user cannot resize the box.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    resize(415, 202);

    // The timer fires once; only SetTimerPeriod starts it, so a plain About box never hides by
    // itself.
    mCloseTimer.setSingleShot(true);
    connect(&mCloseTimer, &QTimer::timeout, this, &QWidget::hide);
    // Following a link also hides the box, which ends any modal run that shows it.
    for (ClickableCanvas* canvas : {mCanvas1, mCanvas2})
        connect(canvas, &ClickableCanvas::Clicked, this, &QWidget::hide);
    for (ClickableText* line : {mStaticText3, mStaticText4})
        connect(line, &ClickableText::Clicked, this, &QWidget::hide);
}

AboutDialog::~AboutDialog() = default;

// The renderer is built on the first call from a Qt resource path, is never deleted, and is shared
// by every box that later calls this.
QSvgRenderer* AboutDialog::AboutIcon()
{
    static QSvgRenderer* picture = new QSvgRenderer(QStringLiteral(":/karyoquill/icons/karyoquill.svg"));
    return picture;
}

QSvgRenderer* AboutDialog::vantelLogo()
{
    static QSvgRenderer* picture = new QSvgRenderer(QStringLiteral(":/karyoquill/icons/logo.svg"));
    return picture;
}

void AboutDialog::SetTimerPeriod(int milliseconds)
{
    // findChildren searches recursively, so it reaches the logo and lines inside the band as well
    // as the icon; clicks are turned off before the timer starts.
    for (ClickableCanvas* canvas : findChildren<ClickableCanvas*>())
        canvas->SetClickEnabled(false);
    for (ClickableText* line : findChildren<ClickableText*>())
        line->SetClickEnabled(false);
    // QTimer::start restarts a running timer, so calling this again counts the new period from
    // now.
    mCloseTimer.start(milliseconds);
}

void AboutDialog::closeEvent(QCloseEvent* event)
{
    // Stopping the timer keeps a pending timeout from firing after the box has been closed.
    mCloseTimer.stop();
    QWidget::closeEvent(event);
}

// Every key, Escape and Enter included, hides the box; the event itself is not examined.
void AboutDialog::keyPressEvent(QKeyEvent*)
{
    hide();
}

void AboutDialog::mousePressEvent(QMouseEvent*)
{
    hide();
}
