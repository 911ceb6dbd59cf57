/*
 * Adds one captioned field row to a grid; the label and field are made without a parent and take
 * the grid's widget as parent when added to the layout.
 */
#include "dialogs/MOptionsLayout.h"

#include "dialogs/MKeyAcceleration.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace MOptionsLayout {

QLineEdit* CaptionedField(QGridLayout& grid, int row, const QString& caption, const QString& name,
                          const QString& unit)
{
    auto* label = new QLabel(caption);
    auto* field = new QLineEdit;
    field->setObjectName(name);
    // The accessible name drops the "&" marks, so "&Start:" is read as "Start:".
    field->setAccessibleName(MKeyAcceleration::PlainCaption(caption));
    label->setBuddy(field);
    grid.addWidget(label, row, 0);
    grid.addWidget(field, row, 1);
    if (!unit.isEmpty())
        grid.addWidget(new QLabel(unit), row, 2);
    return field;
}

}  // namespace MOptionsLayout
