#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

// Where the caption goes: at (CaptionLeft, CaptionTop), or aligned with those as offsets.
enum TTextAlign { taCustom, taLeft, taCenter, taRight };

// A caption font as the layout gives it: the pixel size is the design height at 96 pixels
// per inch (a font height of -13 is 13 pixels); the button scales it for its screen.
struct TCaptionFont {
    QFont font;
    QColor color;
};

// Picture button of the skinned window: one of four state pictures, an optional small
// picture near the left edge, and a caption in one of two fonts.
//
// It keeps an enabled flag of its own. A disabled button stays enabled for Qt, so it still
// receives mouse input and ignores it itself: it fires no click and shows no hover.
// The state (0 normal, 1 mouse on, 2 pressed) is not reset by releasing the button: the
// pressed picture stays until the mouse leaves or a property that resets it is written.
class TRdImageButton : public QWidget
{
    Q_OBJECT
public:
    enum MouseStatus { StatusNormal = 0, StatusMouseOn = 1, StatusMouseDown = 2 };

    explicit TRdImageButton(QWidget *parent = nullptr);

    // Pictures. Writing the normal picture or a small normal picture repaints; writing the
    // hover or pressed pictures does not (they show at the next paint).
    const QPixmap &picNormal() const { return m_picNormal; }
    const QPixmap &picMouseOn() const { return m_picMouseOn; }
    const QPixmap &picMouseDown() const { return m_picMouseDown; }
    const QPixmap &picDisabled() const { return m_picDisabled; }
    void setPicNormal(const QPixmap &picture);
    void setPicMouseOn(const QPixmap &picture);
    void setPicMouseDown(const QPixmap &picture);
    void setPicDisabled(const QPixmap &picture);
    // The four at once, as a skin gives them.
    void setPictures(const QPixmap &normal, const QPixmap &hover, const QPixmap &down,
                     const QPixmap &disabled);

    const QPixmap &smallPicNormal() const { return m_smallPicNormal; }
    const QPixmap &smallPicMouseOn() const { return m_smallPicMouseOn; }
    const QPixmap &smallPicMouseDown() const { return m_smallPicMouseDown; }
    const QPixmap &smallPicDisabled() const { return m_smallPicDisabled; }
    void setSmallPicNormal(const QPixmap &picture);
    void setSmallPicMouseOn(const QPixmap &picture);
    void setSmallPicMouseDown(const QPixmap &picture);
    void setSmallPicDisabled(const QPixmap &picture);

    bool isButtonEnabled() const { return m_enabled; }
    void setButtonEnabled(bool enabled);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    const TCaptionFont &captionFont() const { return m_captionFont; }
    void setCaptionFont(const TCaptionFont &font);
    const TCaptionFont &fontDisable() const { return m_captionDisableFont; }
    void setFontDisable(const TCaptionFont &font);
    int captionLeft() const { return m_captionLeft; }
    void setCaptionLeft(int left);
    int captionTop() const { return m_captionTop; }
    void setCaptionTop(int top);
    TTextAlign captionAlign() const { return m_captionAlign; }
    void setCaptionAlign(TTextAlign align);
    int smallPicLeft() const { return m_smallPicLeft; }
    void setSmallPicLeft(int left);

    // Stored only: the picture is always drawn from the top-left corner.
    bool center() const { return m_center; }
    void setCenter(bool center);
    bool incrementalDisplay() const { return m_incrementalDisplay; }
    void setIncrementalDisplay(bool on) { m_incrementalDisplay = on; }
    bool proportional() const { return m_proportional; }
    void setProportional(bool proportional);
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    // Sizes the button to its normal picture whenever that picture changes.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    int mouseStatus() const { return m_mouseStatus; }
    // Where the main picture is drawn.
    QRect pictureRect() const;
    // The caption font as painted on this button's screen, and where the caption starts in
    // the current state (the wrapped caption of a narrow centred button starts at (0, 1)).
    QFont paintedCaptionFont() const;
    QPoint captionOrigin() const;

    QSize sizeHint() const override;

    // A design font height scaled to a screen of ppi pixels per inch, a half to even.
    static int ScaleFontHeight(int height, int ppi);

signals:
    void clicked();
    void doubleClicked();
    void mouseEnter();
    void mouseLeave();
    void mouseDown(QMouseEvent *event);
    void mouseUp(QMouseEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct Chosen {
        const QPixmap *picture;
        const QPixmap *small;
        const TCaptionFont *font;
        QPoint start;
    };
    Chosen choose() const;
    void setMouseStatus(int status);
    void pictureChanged();
    // Wrapped or placed at a point; the point is the caption's top-left corner.
    bool captionWraps(const QFontMetrics &fm) const;
    QPoint captionPoint(const QFontMetrics &fm, QPoint start) const;

    QPixmap m_picNormal, m_picMouseOn, m_picMouseDown, m_picDisabled;
    QPixmap m_smallPicNormal, m_smallPicMouseOn, m_smallPicMouseDown, m_smallPicDisabled;
    bool m_stretch = false;
    bool m_center = false;
    bool m_incrementalDisplay = false;
    bool m_transparent = false;
    bool m_drawing = false;
    bool m_proportional = false;
    bool m_autoSize = false;
    bool m_enabled = true;
    int m_mouseStatus = StatusNormal;
    QString m_caption;
    TCaptionFont m_captionFont;
    TCaptionFont m_captionDisableFont;
    // The disabled position is always written with the enabled one.
    int m_captionLeft = 0, m_captionTop = 0;
    int m_captionDisableLeft = 0, m_captionDisableTop = 0;
    int m_smallPicLeft = 6;
    TTextAlign m_captionAlign = taCenter;
    // A left press inside, waiting for its release to become a click.
    bool m_clickPending = false;
};
