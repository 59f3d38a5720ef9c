#pragma once

#include <QPixmap>
#include <QWidget>

// Picture button of the skinned window. It keeps an enabled flag of its own: a disabled
// button still receives mouse input and ignores it, so the cursor and hover stay as the
// skin wants them.
class TRdImageButton : public QWidget
{
    Q_OBJECT
public:
    explicit TRdImageButton(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    bool isButtonEnabled() const { return m_enabled; }
    void setButtonEnabled(bool enabled);

    // Pictures for the states normal, hover, pressed and disabled.
    void setPictures(const QPixmap &normal, const QPixmap &hover, const QPixmap &down,
                     const QPixmap &disabled);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    bool m_enabled = true;
    bool m_hover = false;
    bool m_down = false;
    QPixmap m_normal, m_hoverPic, m_downPic, m_disabledPic;
};
