/*
 * Paints the panel in one pass into an offscreen image: its fill colour or, when transparent, what
 * the parent shows beneath it, then the picture in the chosen draw style, then a one-line caption,
 * and copies the image to the screen. Picture, style and colour setters run the virtual hooks
 * PrepareBackground and PictureChanged before asking for a repaint. A parent without a background
 * of its own is looked through, up to the nearest window or self-filling ancestor.
 */
#include "controls/TransPanel.h"

#include <QImage>
#include <QPainter>

TCustomTransPanel::TCustomTransPanel(QWidget *parent) : QWidget(parent)
{
    m_Color = palette().color(QPalette::Window); // the button face
    setAutoFillBackground(false);
    setEraseBackground(false);
    update();
}

void TCustomTransPanel::setEraseBackground(bool erase)
{
    m_EraseBackground = erase;
    // Each paint covers every pixel, so Qt need not paint what lies beneath first.
    setAttribute(Qt::WA_OpaquePaintEvent, !erase);
}

void TCustomTransPanel::setPicture(const QPixmap &picture)
{
    m_Picture = picture;
    // PictureChanged sizes the panel when auto size is on, so the repaint below sees the new size.
    PictureChanged();
    PrepareBackground();
    update();
}

void TCustomTransPanel::SetTransparent(bool value)
{
    m_Transparent = value;
    update();
}

void TCustomTransPanel::setAutoSize(bool autoSize)
{
    m_AutoSize = autoSize;
    // SizeToPicture checks the flag itself, so turning auto size off leaves the current size as it
    // is.
    if (!m_Picture.isNull())
        SizeToPicture();
}

void TCustomTransPanel::setDrawStyle(TDrawStyle style)
{
    m_DrawStyle = style;
    PrepareBackground();
    update();
}

void TCustomTransPanel::setCaption(const QString &caption)
{
    m_Caption = caption;
    // The hook receives the area of the previous caption, as recorded at the last paint.
    CaptionAreaChanged(m_LastDrawCaptionRect);
    update();
}

void TCustomTransPanel::setAlignment(Qt::Alignment alignment)
{
    // Vertical bits are dropped because the caption is always centred vertically: AlignRight |
    // AlignBottom keeps only AlignRight.
    m_Alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void TCustomTransPanel::setColor(const QColor &color)
{
    m_Color = color;
    PrepareBackground();
    update();
}

void TCustomTransPanel::PrepareBackground()
{
    // Nothing to prepare: the fill colour is taken when the panel paints.
}

void TCustomTransPanel::CaptionAreaChanged(const QRect &) {}

void TCustomTransPanel::PictureChanged()
{
    if (!m_Picture.isNull() && m_AutoSize)
        SizeToPicture();
    PrepareBackground();
    update();
}

void TCustomTransPanel::SizeToPicture()
{
    if (m_AutoSize)
        resize(m_Picture.size());
}

void TCustomTransPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

namespace
{

// Paints what lies beneath `child` within `area` (child coordinates): the parent's own
// background, or, for a parent that paints none, what lies beneath the parent in turn;
// then the parent's children below `child`, lowest first.
void paintBeneath(QPainter &painter, QWidget *child, const QRect &area)
{
    QWidget *parent = child->parentWidget();
    if (!parent)
        return;
    painter.save();
    painter.translate(-child->pos());
    // Example: a panel at (10, 10) asking for (0, 0, 20, 20) covers (10, 10, 20, 20) of its
    // parent, cut to the parent's rectangle.
    const QRect inParent = area.translated(child->pos()) & parent->rect();
    painter.setClipRect(inParent, Qt::IntersectClip);
    // The parent's own paintEvent is not run; only its palette brush for the background role is
    // filled.
    if (parent->isWindow() || parent->autoFillBackground())
        painter.fillRect(inParent, parent->palette().brush(parent->backgroundRole()));
    else
        paintBeneath(painter, parent, inParent);
    for (QObject *object : parent->children()) {
        if (object == child)
            break;
        auto *sibling = qobject_cast<QWidget *>(object);
        if (!sibling || sibling->isWindow() || sibling->isHidden())
            continue;
        const QRect overlap = sibling->geometry() & inParent;
        // The painter is in parent coordinates, so the target is the overlap's corner there, while
        // the source region is moved into the sibling's own coordinates.
        if (!overlap.isEmpty())
            sibling->render(&painter, overlap.topLeft(),
                            QRegion(overlap.translated(-sibling->pos())),
                            QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    painter.restore();
}

} // namespace

void TCustomTransPanel::DrawParentBackground(QPainter &painter)
{
    paintBeneath(painter, this, rect());
}

void TCustomTransPanel::TilePicture(QPainter &painter, const QPixmap &picture, const QRect &rect)
{
    const int pw = picture.width();
    const int ph = picture.height();
    // An empty picture would make the loops step by zero and never end.
    if (pw <= 0 || ph <= 0)
        return;
    // From the painter's origin, not from the rectangle's corner.
    for (int x = 0; x < rect.width() + pw; x += pw) {
        for (int y = 0; y < rect.height() + ph; y += ph)
            painter.drawPixmap(x, y, picture);
    }
}

void TCustomTransPanel::paintEvent(QPaintEvent *)
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // A transparent panel with no parent keeps this fully clear image.
    image.fill(m_Transparent ? Qt::transparent : m_Color);
    {
        QPainter p(&image);
        if (m_Transparent)
            DrawParentBackground(p);
        if (!m_Picture.isNull()) {
            switch (m_DrawStyle) {
            case sStretch:
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawPixmap(rect(), m_Picture);
                break;
            case sTile:
                TilePicture(p, m_Picture, rect());
                break;
            default:
                p.drawPixmap(0, 0, m_Picture);
                break;
            }
        }
        // A caption of only spaces is not drawn, and the last caption rectangle keeps its old
        // value.
        if (!m_Caption.trimmed().isEmpty()) {
            p.setFont(font());
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(rect(), int(m_Alignment) | Qt::AlignVCenter | Qt::TextSingleLine, m_Caption);
            m_LastDrawCaptionRect = rect();
        }
    }
    QPainter(this).drawImage(0, 0, image);
}
