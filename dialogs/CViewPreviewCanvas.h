#pragma once

#include <QWidget>

class CViewConfig;

// The view wizards' preview: the schematic picture of the view being edited,
// rebuilt on every paint from its entries and titles, never from its data.
class CViewPreviewCanvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 287;
    static constexpr int kHeight = 334;

    explicit CViewPreviewCanvas(QWidget* parent = nullptr);

    void SetView(CViewConfig* view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CViewConfig* mView = nullptr;
};
