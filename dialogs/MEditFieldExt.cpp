#include "dialogs/MEditFieldExt.h"

#include "views/MViewRules.h"

#include <QLineEdit>


namespace MEditFieldExt {

void SelectAll(QLineEdit& field, bool focus)
{
    field.selectAll();
    if (focus)
        field.setFocus(Qt::OtherFocusReason);
}

int IntegerValue(const QString& text)
{
    // The number a view's settings store from the same text.
    return MViewRules::FieldInteger(text);
}

int IntegerValue(const QLineEdit& field)
{
    return IntegerValue(field.text());
}

void SetIntegerValue(QLineEdit& field, int value)
{
    field.setText(QString::number(value));
}

}  // namespace MEditFieldExt
