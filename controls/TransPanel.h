#pragma once

#include <QPixmap>
#include <QWidget>

// Transparent picture panel: shows the parent's painting through it, with an optional
// picture drawn unscaled at its top left.
class TImagePanel : public QWidget
{
    Q_OBJECT
public:
    explicit TImagePanel(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
