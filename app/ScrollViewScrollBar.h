#pragma once

#include "app/ScrollView.h"

#include <QPointer>
#include <QScrollBar>

// A scroll bar that drives one axis of a ScrollView and sizes itself from
// the length of the content along that axis: it scrolls by the content
// length less its own, a line step of a tenth of its length (1 to 50) and a
// page step of its length less a line.
class ScrollViewScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit ScrollViewScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // 0 horizontal, 1 vertical.
    void SetScrollDirection(int direction) { mDirection = direction; }
    int ScrollDirection() const { return mDirection; }
    void SetScrollView(ScrollView* view) { mView = view; }
    ScrollView* GetScrollView() const { return mView; }
    // The content length along the bar's axis, in pixels.
    void SetMaximum(int maximum);
    int Maximum() const { return mMaximum; }
    // Recomputes the range and steps from the bar's length.
    void Resized();

signals:
    void Open();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnValueChanged(int value);

    QPointer<ScrollView> mView;
    int mDirection = 0;
    int mMaximum = 0;
    bool mOpened = false;
};
