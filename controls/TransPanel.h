#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// How a panel draws its picture: once at the top left at its own size, stretched over
// the panel, or repeated over it.
enum TDrawStyle { sNormal, sStretch, sTile };

// Container panel that can be transparent: each paint first renders what the parent
// paints beneath the panel (the parent's background and the siblings below the panel),
// then the picture, then the caption, all into one offscreen image that is copied at once.
// The panel erases no background of its own, so nothing flickers in between.
class TCustomTransPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TCustomTransPanel(QWidget *parent = nullptr);

    const QPixmap &picture() const { return m_Picture; }
    void setPicture(const QPixmap &picture);
    bool transparent() const { return m_Transparent; }
    void setTransparent(bool transparent) { SetTransparent(transparent); }
    // Sizes the panel to its picture.
    bool autoSize() const { return m_AutoSize; }
    void setAutoSize(bool autoSize);
    TDrawStyle drawStyle() const { return m_DrawStyle; }
    void setDrawStyle(TDrawStyle style);
    // Drawn on one line, vertically centred, across by alignment (left, right or centre).
    QString caption() const { return m_Caption; }
    void setCaption(const QString &caption);
    Qt::Alignment alignment() const { return m_Alignment; }
    void setAlignment(Qt::Alignment alignment);
    // Fills a panel that is neither transparent nor covered by a picture.
    QColor color() const { return m_Color; }
    void setColor(const QColor &color);
    // Lets Qt paint the background beneath the panel before the panel paints.
    bool eraseBackground() const { return m_EraseBackground; }
    void setEraseBackground(bool erase);

    QRect lastDrawCaptionRect() const { return m_LastDrawCaptionRect; }

protected:
    virtual void PrepareBackground();
    virtual void CaptionAreaChanged(const QRect &rect);
    virtual void PictureChanged();
    virtual void SetTransparent(bool value);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Paints the parent's appearance beneath the panel, in panel coordinates.
    void DrawParentBackground(QPainter &painter);
    static void TilePicture(QPainter &painter, const QPixmap &picture, const QRect &rect);

private:
    void SizeToPicture();

    QPixmap m_Picture;
    bool m_Transparent = false;
    bool m_AutoSize = false;
    TDrawStyle m_DrawStyle = sNormal;
    bool m_EraseBackground = false;
    QRect m_LastDrawCaptionRect;
    QString m_Caption;
    Qt::Alignment m_Alignment = Qt::AlignHCenter;
    QColor m_Color;
};

// The panel as the window's layout uses it.
class TImagePanel : public TCustomTransPanel
{
    Q_OBJECT
public:
    using TCustomTransPanel::TCustomTransPanel;
};
