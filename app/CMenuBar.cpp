/*
 * Builds a menu bar from a list of menu descriptions and keeps every named item in a hash, so that
 * items can be looked up, enabled and connected by name. Every item starts disabled and stays that
 * way until EnableOnly names it. The aboutToShow of each menu is forwarded as the bar's own
 * signal, which gives the window a moment to call EnableOnly before the menu appears.
 */
#include "app/CMenuBar.h"

#include "dialogs/MKeyAcceleration.h"

#include <QKeySequence>
#include <QMenu>

CMenuBar::CMenuBar(const std::vector<MMenuBars::Menu>& description, QWidget* parent) : QMenuBar(parent)
{
    setAccessibleName(QStringLiteral("Menu bar"));
    for (const MMenuBars::Menu& menuDescription : description) {
        QMenu* menu = addMenu(menuDescription.caption);
        menu->setObjectName(menuDescription.name);
        menu->setAccessibleName(MKeyAcceleration::PlainCaption(menuDescription.caption));
        connect(menu, &QMenu::aboutToShow, this, &CMenuBar::MenuAboutToShow);
        for (const MMenuBars::Item& itemDescription : menuDescription.items) {
            // An item with an empty name becomes a separator and is not entered in the hash.
            if (itemDescription.name.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            QAction* item = menu->addAction(itemDescription.caption);
            item->setObjectName(itemDescription.name);
            item->setMenuRole(itemDescription.role);
            if (!itemDescription.shortcut.isEmpty())
                item->setShortcuts(QKeySequence::listFromString(itemDescription.shortcut));
            item->setEnabled(false);
            // If two items share a name, the later one replaces the earlier in the hash; both stay
            // in the menu, but only the later can then be found, enabled or connected.
            mItems.insert(itemDescription.name, item);
        }
    }
}

QAction* CMenuBar::Item(const QString& name) const
{
    return mItems.value(name);
}

void CMenuBar::EnableOnly(const QHash<QString, bool>& enabled)
{
    // Items that `enabled` does not mention, or maps to false, are disabled; names in `enabled`
    // that the bar lacks are ignored.
    for (auto it = mItems.cbegin(); it != mItems.cend(); ++it)
        it.value()->setEnabled(enabled.value(it.key(), false));
}

void CMenuBar::Connect(QObject* context, const Handlers& handlers)
{
    for (const auto& [name, handler] : handlers) {
        // The handler names are Latin-1; a name with no item is skipped without any message.
        if (QAction* item = Item(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, context, handler);
    }
}
