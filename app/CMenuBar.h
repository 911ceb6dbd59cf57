#pragma once

#include "app/MMenuBars.h"

#include <QHash>
#include <QList>
#include <QMenuBar>
#include <QPair>

#include <functional>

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
    // Enables exactly the named items.
    void EnableOnly(const QHash<QString, bool>& enabled);
    // Runs each handler, for as long as `context` lives, when the item of
    // its name is chosen; names the bar has not are passed over.
    using Handlers = QList<QPair<const char*, std::function<void()>>>;
    void Connect(QObject* context, const Handlers& handlers);

signals:
    // A menu of the bar is about to open.
    void MenuAboutToShow();

private:
    QHash<QString, QAction*> mItems;
};
