/*
 * A wrapped, mouse-selectable plain-text label that emits Open only on its first show, guarded by
 * mOpened.
 */
#include "dialogs/TipsTextbox.h"

TipsTextbox::TipsTextbox(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAccessibleName(QStringLiteral("Tips"));
}

void TipsTextbox::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    if (!mOpened) {
        mOpened = true;
        emit Open();
    }
}
