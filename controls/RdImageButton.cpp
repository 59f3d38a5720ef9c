#include "controls/RdImageButton.h"

#include <QMouseEvent>
#include <QPainter>

TRdImageButton::TRdImageButton(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
}

void TRdImageButton::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void TRdImageButton::setButtonEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_down = false;
    update();
}

void TRdImageButton::setPictures(const QPixmap &normal, const QPixmap &hover, const QPixmap &down,
                                 const QPixmap &disabled)
{
    m_normal = normal;
    m_hoverPic = hover;
    m_downPic = down;
    m_disabledPic = disabled;
    update();
}

void TRdImageButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap *pic = &m_normal;
    if (!m_enabled)
        pic = &m_disabledPic;
    else if (m_down && m_hover)
        pic = &m_downPic;
    else if (m_hover)
        pic = &m_hoverPic;
    if (pic->isNull())
        pic = &m_normal;
    if (!pic->isNull()) {
        p.drawPixmap(rect(), *pic);
    } else if (!m_caption.isEmpty()) {
        // No skin picture: a plain face, so a light caption stays readable.
        p.fillRect(rect(), m_enabled ? QColor(0x2f, 0x6f, 0xc4) : QColor(0xa8, 0xb4, 0xc4));
    }
    if (!m_caption.isEmpty()) {
        p.setFont(font());
        p.setPen(palette().color(m_enabled ? QPalette::Active : QPalette::Disabled,
                                 QPalette::ButtonText));
        p.drawText(rect(), Qt::AlignCenter, m_caption);
    }
}

void TRdImageButton::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void TRdImageButton::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

void TRdImageButton::mousePressEvent(QMouseEvent *event)
{
    if (!m_enabled || event->button() != Qt::LeftButton)
        return;
    m_down = true;
    update();
}

void TRdImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_down || event->button() != Qt::LeftButton)
        return;
    m_down = false;
    update();
    if (m_enabled && rect().contains(event->position().toPoint()))
        emit clicked();
}
