/*
 * Builds the find bar: a field, Previous, Next and Done buttons, a status label and a list of
 * matches, with the search itself supplied from outside through SetSearch. Each text change runs
 * the search and hands the matches to the cursor and the list model. Next, Previous, the arrow
 * keys or a pick in the list move the cursor, and ShowChosen brings the list into line and reports
 * the marker through MarkerChosen. mFollowing stops the list's own selection signal from feeding
 * back into the cursor while ShowChosen moves it.
 */
#include "app/MapFindBar.h"

#include "app/CMarkerMatchModel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopedValueRollback>

MapFindBar::MapFindBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FindBar"));
    setAccessibleName(QStringLiteral("Find bar"));
    auto* label = new QLabel(QStringLiteral("Find:"), this);
    mField = new QLineEdit(this);
    mField->setObjectName(QStringLiteral("FindField"));
    mField->setAccessibleName(QStringLiteral("Find"));
    mField->setPlaceholderText(QStringLiteral("Marker name or class"));
    mField->setClearButtonEnabled(true);
    label->setBuddy(mField);
    mPreviousButton = new QPushButton(QStringLiteral("Previous"), this);
    mPreviousButton->setObjectName(QStringLiteral("FindPreviousButton"));
    mPreviousButton->setToolTip(QStringLiteral("Previous match (Shift+Enter)"));
    mNextButton = new QPushButton(QStringLiteral("Next"), this);
    mNextButton->setObjectName(QStringLiteral("FindNextButton"));
    mNextButton->setToolTip(QStringLiteral("Next match (Enter)"));
    mCloseButton = new QPushButton(QStringLiteral("Done"), this);
    mCloseButton->setObjectName(QStringLiteral("FindCloseButton"));
    mCloseButton->setToolTip(QStringLiteral("Close the find bar (Escape)"));
    mStatus = new QLabel(this);
    mStatus->setObjectName(QStringLiteral("FindStatus"));
    mStatus->setAccessibleName(QStringLiteral("Matches found"));
    // Wide enough for a count of a million, so the layout does not shift as the status text
    // changes.
    mStatus->setMinimumWidth(mStatus->fontMetrics().horizontalAdvance(QStringLiteral("1,000,000 of 1,000,000")));
    for (QPushButton* button : {mPreviousButton, mNextButton, mCloseButton}) {
        button->setAccessibleName(button->text());
        button->setAutoDefault(false);
    }

    mModel = new CMarkerMatchModel(this);
    mList = new QListView(this);
    mList->setObjectName(QStringLiteral("FindMatches"));
    mList->setAccessibleName(QStringLiteral("Matching markers"));
    mList->setModel(mModel);
    // A million rows lay out as fast as one.
    mList->setUniformItemSizes(true);
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mList->setFixedHeight(mList->fontMetrics().height() * 6 + 2 * mList->frameWidth() + 6);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(label, 0, 0);
    layout->addWidget(mField, 0, 1);
    layout->addWidget(mPreviousButton, 0, 2);
    layout->addWidget(mNextButton, 0, 3);
    layout->addWidget(mStatus, 0, 4);
    layout->addWidget(mCloseButton, 0, 5);
    layout->addWidget(mList, 1, 1, 1, 4);
    layout->setColumnStretch(1, 1);

    connect(mField, &QLineEdit::textChanged, this, &MapFindBar::TextChanged);
    connect(mNextButton, &QPushButton::clicked, this, &MapFindBar::Next);
    connect(mPreviousButton, &QPushButton::clicked, this, &MapFindBar::Previous);
    connect(mCloseButton, &QPushButton::clicked, this, &MapFindBar::Close);
    connect(mList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Skips moves made by ShowChosen itself and cleared selections; a user's pick
                // becomes the cursor position.
                if (mFollowing || !current.isValid())
                    return;
                mCursor.Choose(current.row());
                ShowChosen();
            });
    mField->installEventFilter(this);
    mList->installEventFilter(this);
    // Starts with an empty search: no matches, both step buttons disabled.
    TextChanged(QString());
}

void MapFindBar::SetSearch(const CViewConfig* view, Search search)
{
    mView = view;
    mSearch = std::move(search);
    // Reruns the current text against the new search, so the list matches the new view at once.
    TextChanged(mField->text());
}

void MapFindBar::Open()
{
    show();
    mField->setFocus(Qt::ShortcutFocusReason);
    mField->selectAll();
}

void MapFindBar::Close()
{
    hide();
    emit Closed();
}

void MapFindBar::TextChanged(const QString& text)
{
    // Blank or whitespace-only text, or no search function set, yields no matches; mSearched is
    // passed on to the status text.
    mSearched = !text.trimmed().isEmpty() && mSearch;
    mCursor.SetMatches(mSearched ? mSearch(text) : std::vector<int>());
    // The model gets the address of the cursor's match list rather than a copy of it.
    mModel->SetMatches(mView, &mCursor.Matches());
    const bool any = mCursor.Count() > 0;
    mNextButton->setEnabled(any);
    mPreviousButton->setEnabled(any);
    mStatus->setText(mCursor.Status(mSearched));
}

void MapFindBar::Next()
{
    // A negative result means there is nothing to move to, and then nothing is shown.
    if (mCursor.Next() >= 0)
        ShowChosen();
}

void MapFindBar::Previous()
{
    if (mCursor.Previous() >= 0)
        ShowChosen();
}

void MapFindBar::ShowChosen()
{
    mStatus->setText(mCursor.Status(mSearched));
    {
        // Raised for this block only and restored on leaving it, so the currentChanged handler
        // skips the change made here.
        const QScopedValueRollback<bool> following(mFollowing, true);
        const QModelIndex row = mModel->index(mCursor.Position());
        mList->setCurrentIndex(row);
        mList->scrollTo(row);
    }
    // A negative marker means the cursor has none chosen, and no signal goes out.
    if (mCursor.Marker() >= 0)
        emit MarkerChosen(mCursor.Marker());
}

bool MapFindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
        Close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shift+Enter steps back and plain Enter forward; the key is consumed either way.
        if (key->modifiers() & Qt::ShiftModifier)
            Previous();
        else
            Next();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // From the field, the arrows walk the list of matches.
        if (watched == mField) {
            if (key->key() == Qt::Key_Down)
                Next();
            else
                Previous();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
