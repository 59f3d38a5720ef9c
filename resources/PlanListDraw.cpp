#include "resources/PlanListDraw.h"

#include "app/MainFrm.h"

TPlanListDelegate::TPlanListDelegate(int rowHeight, QObject *parent)
    : QStyledItemDelegate(parent), m_rowHeight(rowHeight)
{
}

QSize TPlanListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

int PlanMarkBandLeft() { return 10; }
int PlanMarkBandRight() { return 10 + ScaleSize(20); }
