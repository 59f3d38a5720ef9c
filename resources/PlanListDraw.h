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
