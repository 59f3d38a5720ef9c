#include "controls/TransPanel.h"

#include <QPainter>

TImagePanel::TImagePanel(QWidget *parent) : QWidget(parent)
{
    // No background of its own: the parent's painting shows through.
    setAutoFillBackground(false);
}

void TImagePanel::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void TImagePanel::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}
