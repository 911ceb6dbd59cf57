#pragma once

#include "app/MMenuBars.h"

#include <QHash>
#include <QMenuBar>

// A window's menu bar, built from one of the program's descriptions. Items
// are found by name; every item starts disabled and the window enables
// them (EnableMenuItems) before a menu opens and whenever its state
// changes, so shortcuts follow the same rules as the menus.
class CMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    CMenuBar(const std::vector<MMenuBars::Menu>& description, QWidget* parent);

    // The item of that name; null when the bar has none.
    QAction* Item(const QString& name) const;
    QMenu* Menu(const QString& name) const;
    // Enables exactly the named items.
    void EnableOnly(const QHash<QString, bool>& enabled);

signals:
    // A menu of the bar is about to open.
    void MenuAboutToShow();

private:
    QHash<QString, QAction*> mItems;
    QHash<QString, QMenu*> mMenus;
};
