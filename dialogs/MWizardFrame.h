#pragma once

#include <QString>

class AKeyPushButton;
class QHBoxLayout;
class QWidget;
class TipsTextbox;

// The frame the wizards share: a box of tips above their pages and a row of
// buttons along the bottom.
namespace MWizardFrame {

// A read-only tips text of `lines` lines in a group box of `parent`, named
// prefix + "GroupBox" and prefix + "Text"; the caller lays out the box
// (the text's parent widget).
TipsTextbox* AddTips(QWidget& parent, const QString& prefix, int lines);

struct Buttons
{
    AKeyPushButton* back = nullptr;
    AKeyPushButton* next = nullptr;
    AKeyPushButton* finish = nullptr;
    AKeyPushButton* cancel = nullptr;
    // Right-aligned: Back, Next and Finish (which share one place; one of
    // them shows), then Cancel a little apart.
    QHBoxLayout* row = nullptr;
};
// The buttons of `window`, named after their captions ("BackButton", ...).
Buttons AddButtons(QWidget& window);

}  // namespace MWizardFrame
