/*
 * Builds the two shared pieces of a wizard window: a group box holding a tips text sized to a
 * number of lines, and four named buttons gathered into one right-aligned row. Both hand the
 * created widgets back, and the caller places them in its own layout.
 */
#include "dialogs/MWizardFrame.h"

#include "dialogs/AKeyPushButton.h"
#include "dialogs/TipsTextbox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace MWizardFrame {

TipsTextbox* AddTips(QWidget& parent, const QString& prefix, int lines)
{
    auto* group = new QGroupBox(&parent);
    group->setObjectName(prefix + QStringLiteral("GroupBox"));
    auto* tips = new TipsTextbox(group);
    tips->setObjectName(prefix + QStringLiteral("Text"));
    // The height comes from the line spacing: with 3 lines and a spacing of 16 pixels, the text is
    // at least 48 pixels tall.
    tips->setMinimumHeight(lines * tips->fontMetrics().lineSpacing());
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(tips);
    return tips;
}

Buttons AddButtons(QWidget& window)
{
    const auto make = [&window](const char* caption, const char* name) {
        auto* button = new AKeyPushButton(QString::fromUtf8(caption), &window);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    Buttons buttons;
    buttons.back = make("< &Back", "BackButton");
    buttons.next = make("&Next >", "NextButton");
    buttons.finish = make("&Finish", "FinishButton");
    buttons.cancel = make("&Cancel", "CancelButton");
    buttons.row = new QHBoxLayout;
    buttons.row->addStretch(1);
    buttons.row->addWidget(buttons.back);
    buttons.row->addWidget(buttons.next);
    buttons.row->addWidget(buttons.finish);
    buttons.row->addSpacing(12);
    buttons.row->addWidget(buttons.cancel);
    return buttons;
}

}  // namespace MWizardFrame
