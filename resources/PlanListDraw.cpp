#include "resources/PlanListDraw.h"

#include "app/MainFrm.h"

#include <QPainter>

namespace
{

const QColor kRowBackground(255, 255, 255);
const QColor kNameColor(88, 88, 88);
const QColor kSelectedNameColor(0, 135, 241);
const QColor kSeparatorColor(209, 210, 213);
const QColor kBoxOutlineColor(88, 88, 88);
const QColor kTickColor(10, 112, 156);

// The row shrunk by 1 pixel on both sides, then moved 10 pixels right for the mark.
// These offsets, the name's 35 and its font height are not scaled; the box is.
constexpr int kRowInset = 1;
constexpr int kMarkOffset = 10;
constexpr int kNameOffset = 35;
constexpr int kNamePixelHeight = 13;
// The small-image list is 5 pixels wide; its area and a 2-pixel gap precede the label.
constexpr int kSmallImageArea = 5 + 2;

QRect markRect(const QRect &rowRect)
{
    return rowRect.adjusted(kRowInset + kMarkOffset, 0, -kRowInset, 0);
}

QRect labelRect(const QRect &rowRect)
{
    return rowRect.adjusted(kSmallImageArea, 0, 0, 0);
}

} // namespace

int PlanMarkBandLeft()
{
    return ScaleSize(10);
}

int PlanMarkBandRight()
{
    return ScaleSize(30);
}

bool PlanMarkBandContains(const QRect &rowRect, const QPoint &pos)
{
    const int x = pos.x() - rowRect.left();
    return rowRect.contains(pos) && x >= PlanMarkBandLeft() && x < PlanMarkBandRight();
}

QRect PlanCheckBoxRect(const QRect &rowRect)
{
    const QRect r = markRect(rowRect);
    const int side = ScaleSize(13);
    const int top = r.top() + (r.height() - side) / 2;
    return QRect(r.left() + ScaleSize(3), top, side, side);
}

QRect PlanNameRect(const QRect &rowRect)
{
    return labelRect(rowRect).adjusted(kNameOffset, 0, 0, 0);
}

void DrawPlanCheckBox(const QRect &rect, QPainter *canvas, bool checked, const QColor &brush)
{
    const int side = ScaleSize(13);
    const int left = rect.left();
    const int top = rect.top() + (rect.height() - side) / 2;
    canvas->save();
    canvas->setRenderHint(QPainter::Antialiasing, false);
    const QRect box(left + ScaleSize(3), top, side, side);
    canvas->fillRect(box, brush);
    canvas->setPen(QPen(kBoxOutlineColor, 1));
    canvas->setBrush(Qt::NoBrush);
    canvas->drawRect(box.adjusted(0, 0, -1, -1)); // the outline lies on the box's own pixels
    if (checked) {
        canvas->setPen(QPen(kTickColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPoint tick[] = {
            {left + ScaleSize(5), top + ScaleSize(6)},
            {left + ScaleSize(8), top + ScaleSize(6) + ScaleSize(3)},
            {left + ScaleSize(14), top + ScaleSize(3)},
        };
        canvas->drawPolyline(tick, 3);
    }
    canvas->restore();
}

void lvPlanCustomDrawItem(QPainter *canvas, const QStyleOptionViewItem &option,
                          const QModelIndex &index)
{
    const bool selected = option.state & QStyle::State_Selected;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    canvas->save();
    canvas->setRenderHint(QPainter::Antialiasing, false);

    QRect r = option.rect.adjusted(kRowInset, 0, -kRowInset, 0);
    // A selected row keeps the white background; only its name shows the selection.
    canvas->fillRect(r, kRowBackground);
    canvas->setPen(QPen(kSeparatorColor, 1));
    canvas->drawLine(r.left(), r.bottom(), r.right(), r.bottom());

    QFont font = option.font;
    font.setPixelSize(kNamePixelHeight);
    font.setBold(selected);

    DrawPlanCheckBox(markRect(option.rect), canvas, checked,
                     option.widget ? option.widget->palette().color(QPalette::Base)
                                   : kRowBackground);

    const QRect name = PlanNameRect(option.rect);
    Qt::Alignment align = Qt::AlignLeft;
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    if (alignment.isValid())
        align = Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask;
    canvas->setFont(font);
    canvas->setPen(selected ? kSelectedNameColor : kNameColor);
    const QString caption = index.data(Qt::DisplayRole).toString();
    const QString shown = QFontMetrics(font).elidedText(caption, Qt::ElideRight, name.width());
    canvas->drawText(name, int(align) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    canvas->restore();
}

TPlanListDelegate::TPlanListDelegate(int rowHeight, QObject *parent)
    : QStyledItemDelegate(parent), m_rowHeight(rowHeight)
{
}

QSize TPlanListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // No width of its own: every row is as wide as the list's one column, so a long name
    // is cut with an ellipsis instead of widening the rows past the list.
    return QSize(0, m_rowHeight);
}

void TPlanListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    lvPlanCustomDrawItem(painter, opt, index);
}

bool TPlanListDelegate::editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &,
                                    const QModelIndex &)
{
    return false;
}
