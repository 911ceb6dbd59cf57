#pragma once

#include <QString>

class QWidget;

namespace MKeyAcceleration {

// The letter after the first "&" of a caption, in upper case: "Cu&t" gives
// "T", "Save &As..." gives "A". Empty when there is none, or when the "&"
// is doubled (an "&&" shows a literal ampersand).
QString FindAccelerationKey(const QString& caption);

// The letter of an accelerator control: its caption's, else the one set on
// the control, in upper case.
QString ItemKey(const QString& caption, const QString& accelerationKey);

// Whether a control can take a key press now: it and every control around
// it up to the window are enabled and shown, and on the shown page of any
// page or tab panel. False for no control.
bool TestIsActiveControl(const QWidget* control);

// A caption as a screen reader says it: without the "&" marks.
QString PlainCaption(const QString& caption);

}  // namespace MKeyAcceleration
