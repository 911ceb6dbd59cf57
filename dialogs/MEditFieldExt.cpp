#include "dialogs/MEditFieldExt.h"

#include <QLineEdit>

#include <cmath>
#include <limits>

namespace MEditFieldExt {

void SelectAll(QLineEdit& field, bool focus)
{
    field.selectAll();
    if (focus)
        field.setFocus(Qt::OtherFocusReason);
}

int IntegerValue(const QString& text)
{
    // The longest leading run that reads as a number: sign, digits, a
    // fraction and an exponent, as a person would type them.
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    int end = i;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        const int exponentStart = j;
        while (j < n && text.at(j).isDigit() && text.at(j).unicode() < 128)
            ++j;
        if (j > exponentStart)
            end = j;
    }
    bool ok = false;
    const double value = text.mid(start, end - start).toDouble(&ok);
    if (!ok || std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(value));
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
