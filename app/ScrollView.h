#pragma once

#include <QWidget>

class QHelpEvent;

// A drawing area that holds how far its content is scrolled. It draws
// nothing of its own: its owner paints it (Paint) from a picture made
// beforehand, on every change of offset (OffsetChaged).
class ScrollView : public QWidget
{
    Q_OBJECT

public:
    explicit ScrollView(QWidget* parent = nullptr);

    // Pixels of content scrolled off at the top and at the left.
    void SetViewTop(int top);
    int ViewTop() const { return mViewTop; }
    void SetViewLeft(int left);
    int ViewLeft() const { return mViewLeft; }
    // Direction 0 is ViewLeft, 1 ViewTop; others do nothing (and read 0).
    void SetViewPosition(int direction, int position);
    int ViewPosition(int direction) const;

signals:
    void Open();
    // Spelled as the rest of the program knows it.
    void OffsetChaged();
    // The owner paints the area, already filled white.
    void Paint(QPainter& painter);
    // The area's size changed.
    void Resized();
    // A wheel turned or a scrolling key was pressed over the area: the owner
    // moves its scroll bars.
    void WheelTurned(QWheelEvent* event);
    void ScrollKeyPressed(QKeyEvent* event);
    // The pointer rested on the area: the owner shows (or hides) a tooltip.
    void ToolTipAsked(QHelpEvent* event);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int mViewTop = 0;
    int mViewLeft = 0;
    bool mOpened = false;
};
