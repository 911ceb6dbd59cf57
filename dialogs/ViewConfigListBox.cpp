/*
 * Implements the entry list, a tree widget without branches whose rows mirror the view's entries.
 * The rows are filled from the view and the project and repainted through a delegate that draws
 * colour cells straight from the view. SetupList rebuilds all rows, AddData appends new ones and
 * SetData(row) refills one; each row goes through FillRow, which then emits SetupListRow so the
 * owner can fill its own columns. Plain left presses on a colour cell go to SelectColor, which
 * asks IDialogServices for a colour and writes it into the view.
 */
#include "dialogs/ViewConfigListBox.h"

#include "dialogs/IDialogServices.h"
#include "dialogs/MListBoxExt.h"
#include "project/CProject.h"
#include "views/CViewConfig.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Paints a colour cell in its entry's colour, read from the view each time.
class ColorCellDelegate : public QStyledItemDelegate
{
public:
    explicit ColorCellDelegate(ViewConfigListBox& list) : QStyledItemDelegate(&list), mList(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const CViewConfig* view = mList.Data();
        // Rows at or past the view's count fall through to normal painting.
        if (view && index.column() == mList.ColorColumn() && index.row() < view->Count()) {
            const RgbColor rgb = view->DrawColor(index.row());
            // Only the low 24 bits are used, so 0xFF336699 paints as 0x336699.
            painter->fillRect(option.rect, QColor::fromRgb(rgb & 0xFFFFFF));
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    ViewConfigListBox& mList;
};

}  // namespace

ViewConfigListBox::ViewConfigListBox(IDialogServices& services, QWidget* parent)
    : QTreeWidget(parent), mServices(services)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setItemDelegate(new ColorCellDelegate(*this));
    setAccessibleName(QStringLiteral("Entries"));
    MListBoxExt::ColumnSortDirectionAll(*this, 0);
}

void ViewConfigListBox::SetData(CViewConfig* view)
{
    mData = view;
    SetupList();
}

void ViewConfigListBox::SetProject(CProject* project)
{
    mProject = project;
    SetupList();
}

int ViewConfigListBox::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.constFirst());
}

void ViewConfigListBox::FillRow(int row)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (mFileNoColumn >= 0 && mProject) {
        // File numbers are shown 1-based from the project's file index; an entry whose file is not
        // in the project leaves the cell unchanged.
        const int index = mProject->IndexOfFile(mData->File(row));
        if (index >= 0)
            item->setText(mFileNoColumn, QString::number(index + 1));
    }
    if (mClassColumn >= 0)
        item->setText(mClassColumn, mData->ClassName(row));
    if (mLegendColumn >= 0)
        item->setText(mLegendColumn, mData->LegendName(row));
    if (mPlacementColumn >= 0)
        item->setText(mPlacementColumn, mData->PlacementName(row));
    emit SetupListRow(row);
}

void ViewConfigListBox::SelectRow(int row)
{
    QTreeWidgetItem* item = topLevelItem(row);
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

void ViewConfigListBox::SetupList()
{
    if (!mProject || !mData)
        return;
    clear();
    for (int row = 0; row < mData->Count(); ++row) {
        // Each item is created before FillRow, which looks its row up by position.
        new QTreeWidgetItem(this);
        FillRow(row);
    }
    if (topLevelItemCount() > 0) {
        SelectRow(0);
        scrollToTop();
    }
}

void ViewConfigListBox::AddData()
{
    if (!mData)
        return;
    // Starting from the shown count appends only the entries added to the view since the last
    // fill; with nothing new, the loop does nothing.
    for (int row = topLevelItemCount(); row < mData->Count(); ++row) {
        new QTreeWidgetItem(this);
        FillRow(row);
        SelectRow(row);
    }
}

void ViewConfigListBox::SetData(int row)
{
    if (!mData || row < 0 || row >= topLevelItemCount())
        return;
    FillRow(row);
    SelectRow(row);
}

void ViewConfigListBox::SelectColor(int row)
{
    if (!mData || row < 0 || row >= mData->Count())
        return;
    const QColor start = QColor::fromRgb(mData->DrawColor(row) & 0xFFFFFF);
    const std::optional<QColor> chosen = mServices.ChooseColor(this, QStringLiteral("Select New Color"), start);
    if (!chosen)
        return;
    // The picked colour is stored without alpha, in the same 24 bits the delegate paints; the
    // viewport update then repaints the cell.
    mData->SetDrawColor(row, RgbColor(chosen->rgb() & 0xFFFFFF));
    viewport()->update();
    emit ColorChanged(row);
}

void ViewConfigListBox::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only these four modifiers count, so other modifier flags, such as the keypad flag, do not
    // stop a plain click from opening the picker.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mData && index.isValid() && index.column() == mColorColumn && held == Qt::NoModifier
        && event->button() == Qt::LeftButton) {
        SelectColor(index.row());
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
    // Other clicks get the normal selection handling first, then reach the owner with the row and
    // column under the mouse.
    if (index.isValid())
        emit CellClick(index.row(), index.column());
}
