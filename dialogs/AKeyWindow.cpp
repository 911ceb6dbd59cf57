#include "dialogs/AKeyWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

AKeyWindow::AKeyWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    // Key presses reach the control with the focus first; the registry must
    // see them before a list uses the letter to search its rows.
    qApp->installEventFilter(this);
}

AKeyWindow::~AKeyWindow()
{
    qApp->removeEventFilter(this);
    // The window's own parts are gone by now; what its controls say while
    // they are taken down (a field losing the focus, a list emptied) must not
    // reach them.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void AKeyWindow::RebuildKeyAcceleration()
{
    mKeyAcceleration = CKeyAcceleration();
    mKeyAcceleration.AddAllFromWindow(*this);
    mKeysCollected = true;
}

bool AKeyWindow::TakesTypedText(const QWidget* control)
{
    if (!control)
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(control))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return !plain->isReadOnly();
    if (qobject_cast<const QAbstractSpinBox*>(control))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->isEditable();
    return false;
}

void AKeyWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!mKeysCollected)
        RebuildKeyAcceleration();
}

bool AKeyWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != this)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::NoModifier || key->text().size() != 1 || !key->text().at(0).isPrint()
        || key->text().at(0).isSpace())
        return false;
    if (TakesTypedText(target) || TakesTypedText(QApplication::focusWidget()))
        return false;
    if (!mKeysCollected)
        RebuildKeyAcceleration();
    return mKeyAcceleration.KeyDown(key->text());
}
