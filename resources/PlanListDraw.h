#pragma once

#include <QStyledItemDelegate>

class QPainter;

// Geometry of a plan row's mark, shared by the drawing and the list's mouse handling.
// The mark band is where a press toggles an entry's mark: x from PlanMarkBandLeft() up to,
// not including, PlanMarkBandRight(), counted from the row's left edge. It is 10 to 30
// design pixels, scaled, so that the drawn box lies inside it at any screen density.
int PlanMarkBandLeft();
int PlanMarkBandRight();
bool PlanMarkBandContains(const QRect &rowRect, const QPoint &pos);
// The box drawn for the mark of a row, outline included.
QRect PlanCheckBoxRect(const QRect &rowRect);
// Where the name of a row is drawn: the cell's label part (after the small-image area)
// moved 35 pixels right.
QRect PlanNameRect(const QRect &rowRect);

// The plan list's own row painting: a white row, a separator line on its last pixel line,
// the mark box (ticked when the entry's Qt::CheckStateRole is Qt::Checked) and the name,
// grey, or bold blue on the selected entry, cut with an ellipsis when it does not fit.
// The list draws nothing of the row itself.
void lvPlanCustomDrawItem(QPainter *canvas, const QStyleOptionViewItem &option,
                          const QModelIndex &index);
// The mark box at the left of rect (the row moved 11 pixels right), filled with brush.
void DrawPlanCheckBox(const QRect &rect, QPainter *canvas, bool checked, const QColor &brush);

// Draws the rows of the plan list; every row is as high as the window's row height.
// Marks change only through the window's handling of presses on the mark band, never
// through the style's check indicator.
class TPlanListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TPlanListDelegate(int rowHeight, QObject *parent);
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    int m_rowHeight;
};
