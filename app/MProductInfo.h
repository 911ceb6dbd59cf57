#pragma once

#include <QIcon>
#include <QString>
#include <QUrl>

// What the program says of itself: its version and the addresses its About
// box and Help menu open. The addresses are settings of the build (see the
// top CMakeLists.txt); by default the product's and the makers' pages are
// the user guide shipped with the program, and the contact and owner lines
// carry no link.
namespace MProductInfo {

QString Version();

// The user guide's start page: the installed copy beside the program, else
// the one in the source tree the program was built from. Empty URL when
// neither is there.
QUrl UserGuide();

QUrl ProductPage();
QUrl MakerPage();
QString ContactLine();
QUrl ContactLink();  // empty: no link
QString OwnerLine();
QUrl OwnerLink();    // empty: no link

// The product icon, drawn from its vector picture.
QIcon ProductIcon();

}  // namespace MProductInfo
