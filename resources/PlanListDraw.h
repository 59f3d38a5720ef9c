#pragma once

#include <QStyledItemDelegate>

// Draws the rows of the plan list; every row is as high as the window's row height.
class TPlanListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TPlanListDelegate(int rowHeight, QObject *parent);
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_rowHeight;
};

// The band of a row, in list pixels from its left edge, in which a click toggles the mark;
// it holds the drawn mark box at every scale (10 to 30 at 96 pixels per inch).
int PlanMarkBandLeft();
int PlanMarkBandRight();
