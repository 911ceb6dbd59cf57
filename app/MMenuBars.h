#pragma once

#include <QAction>
#include <QString>

#include <vector>

// The two menu bars of the program, described once: the project window's
// (which is also the application's) and the view window's. Each window
// builds its own from the description (CMenuBar) and finds items by name.
namespace MMenuBars {

struct Item {
    QString name;      // empty: a separator line
    QString caption;   // "&" marks the mnemonic letter
    QString shortcut;  // key sequences such as "Ctrl+S" ("; " between several), or empty
    QAction::MenuRole role = QAction::NoRole;
};

struct Menu {
    QString name;
    QString caption;
    std::vector<Item> items;
};

const std::vector<Menu>& ProjectMenu();
const std::vector<Menu>& DrawViewMenuBar();

}  // namespace MMenuBars
