#pragma once

#include <QTreeWidget>

class CProject;
class CViewConfig;
class IDialogServices;

// The entries of the view a wizard edits, a row each: the data file's
// position in the project, the class, the legend name, the placement, and a
// cell painted in the entry's colour. The wizard says which column shows
// what. A plain click on a colour cell opens the colour picker and changes
// the entry's colour in place; a click with Shift, Control or Alt goes to the
// owner as any other click does.
class ViewConfigListBox : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ViewConfigListBox(IDialogServices& services, QWidget* parent = nullptr);

    // Columns; -1 for none.
    void SetColorColumn(int column) { mColorColumn = column; }
    void SetFileNoColumn(int column) { mFileNoColumn = column; }
    void SetClassColumn(int column) { mClassColumn = column; }
    void SetLegendColumn(int column) { mLegendColumn = column; }
    void SetPlacementColumn(int column) { mPlacementColumn = column; }
    int ColorColumn() const { return mColorColumn; }

    // Each rebuilds the list once both the project and the view are set.
    void SetData(CViewConfig* view);
    CViewConfig* Data() const { return mData; }
    void SetProject(CProject* project);

    void SelectColor(int row);
    void SetupList();
    // Appends the rows of entries the list does not show yet, the last selected.
    void AddData();
    // Fills a row again from its entry and selects it.
    void SetData(int row);
    // The selected row, or -1.
    int SelectedRow() const;

signals:
    // A row's cells were filled: the owner adds what is its own.
    void SetupListRow(int row);
    void ColorChanged(int row);
    // A click the list did not handle itself.
    void CellClick(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FillRow(int row);
    void SelectRow(int row);

    IDialogServices& mServices;
    int mColorColumn = -1;
    CViewConfig* mData = nullptr;
    int mFileNoColumn = -1;
    int mClassColumn = -1;
    int mLegendColumn = -1;
    int mPlacementColumn = -1;
    CProject* mProject = nullptr;
};
