#pragma once

#include "views/CFindCursor.h"

#include <QWidget>

#include <functional>

class CMarkerMatchModel;
class CViewConfig;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// The find bar of a map window: typing a marker name or a class lists the
// matching markers as one types; choosing one, or Enter and Shift+Enter for
// the next and previous, goes to it; Escape closes the bar.
class MapFindBar : public QWidget
{
    Q_OBJECT

public:
    // Finds the markers matching a text, in the order they are listed.
    using Search = std::function<std::vector<int>(const QString& text)>;

    explicit MapFindBar(QWidget* parent = nullptr);

    // The view whose markers are found and how; searches again for the text
    // in the field (after the map was rebuilt, say).
    void SetSearch(const CViewConfig* view, Search search);
    // Shows the bar with the field's text selected, ready for typing.
    void Open();
    void Close();
    void Next();
    void Previous();

    QLineEdit* Field() const { return mField; }
    QListView* List() const { return mList; }
    QLabel* StatusLabel() const { return mStatus; }
    const CFindCursor& Cursor() const { return mCursor; }

signals:
    // A match was chosen: the map goes to it.
    void MarkerChosen(int marker);
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TextChanged(const QString& text);
    void ShowChosen();

    const CViewConfig* mView = nullptr;
    Search mSearch;
    CFindCursor mCursor;
    bool mSearched = false;
    // Set while the list follows the cursor, so that it does not choose back.
    bool mFollowing = false;

    QLineEdit* mField = nullptr;
    QPushButton* mPreviousButton = nullptr;
    QPushButton* mNextButton = nullptr;
    QPushButton* mCloseButton = nullptr;
    QLabel* mStatus = nullptr;
    QListView* mList = nullptr;
    CMarkerMatchModel* mModel = nullptr;
};
