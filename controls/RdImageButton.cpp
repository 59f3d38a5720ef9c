/*
 * Draws a picture button from a normal, hover, down and disabled picture, an optional small
 * picture and a caption, and turns mouse input into signals. Setters store a value and then either
 * call pictureChanged, which applies autoSize and recomputes opaque painting, or setMouseStatus,
 * which resets the state and repaints; a few only store. choose picks the picture, small picture,
 * caption font and caption start for the current state, and paintEvent, captionOrigin and the
 * caption helpers all work from that choice. Enabling is the button's own m_enabled flag, apart
 * from QWidget's, so each mouse handler tests it itself.
 */
#include "controls/RdImageButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace
{

// The enabled caption is black and the disabled one grey, both Tahoma at 11 design pixels.
TCaptionFont defaultCaptionFont(const QColor &color)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    return {font, color};
}

// A font given in points is converted at 96 ppi, so 9 pt gives 9 * 96 / 72 = 12 pixels.
int designPixelHeight(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return int(std::nearbyint(font.pointSizeF() * 96.0 / 72.0));
}

} // namespace

TRdImageButton::TRdImageButton(QWidget *parent)
    : QWidget(parent), m_captionFont(defaultCaptionFont(Qt::black)),
      m_captionDisableFont(defaultCaptionFont(QColor(128, 128, 128)))
{
    // The button stays 105 by 105 until a caller resizes it or autoSize takes a normal picture's
    // size.
    resize(105, 105);
    setCursor(Qt::PointingHandCursor);
}

// For example, 11 design pixels at 144 ppi is 16.5, which rounds to 16.
int TRdImageButton::ScaleFontHeight(int height, int ppi)
{
    return int(std::nearbyint(double(ppi) * height / 96.0)); // default rounding: half to even
}

void TRdImageButton::setMouseStatus(int status)
{
    // m_drawing is true inside paintEvent, so a setter called while painting stores its value
    // without scheduling another paint.
    m_mouseStatus = status;
    if (!m_drawing)
        update();
}

void TRdImageButton::setPicNormal(const QPixmap &picture)
{
    // Only the normal picture decides size and opacity, so only it goes through pictureChanged.
    m_picNormal = picture;
    pictureChanged();
}

void TRdImageButton::setPicMouseOn(const QPixmap &picture)
{
    // Only stored; it shows on the next paint while the mouse is over the button.
    m_picMouseOn = picture;
}

void TRdImageButton::setPicMouseDown(const QPixmap &picture)
{
    m_picMouseDown = picture;
}

void TRdImageButton::setPicDisabled(const QPixmap &picture)
{
    m_picDisabled = picture;
    // Setting the disabled picture also puts the state back to normal and repaints.
    setMouseStatus(StatusNormal);
}

void TRdImageButton::setPictures(const QPixmap &normal, const QPixmap &hover, const QPixmap &down,
                                 const QPixmap &disabled)
{
    // The normal picture goes first so that size and opacity are settled, and the disabled one
    // last, so the single repaint sees all four.
    setPicNormal(normal);
    setPicMouseOn(hover);
    setPicMouseDown(down);
    setPicDisabled(disabled);
}

void TRdImageButton::setSmallPicNormal(const QPixmap &picture)
{
    m_smallPicNormal = picture;
    pictureChanged();
    setMouseStatus(StatusNormal);
}

void TRdImageButton::setSmallPicMouseOn(const QPixmap &picture)
{
    m_smallPicMouseOn = picture;
}

void TRdImageButton::setSmallPicMouseDown(const QPixmap &picture)
{
    m_smallPicMouseDown = picture;
}

void TRdImageButton::setSmallPicDisabled(const QPixmap &picture)
{
    m_smallPicDisabled = picture;
    setMouseStatus(StatusNormal);
}

void TRdImageButton::setButtonEnabled(bool enabled)
{
    m_enabled = enabled;
    // Dropping the armed click means a release after re-enabling cannot finish a click begun
    // before disabling.
    if (!enabled)
        m_clickPending = false;
    setMouseStatus(StatusNormal);
}

void TRdImageButton::setCaption(const QString &caption)
{
    m_caption = caption;
    setMouseStatus(StatusNormal);
}

void TRdImageButton::setCaptionFont(const TCaptionFont &font)
{
    m_captionFont = font;
    setMouseStatus(StatusNormal);
}

void TRdImageButton::setFontDisable(const TCaptionFont &font)
{
    m_captionDisableFont = font;
    setMouseStatus(StatusNormal);
}

void TRdImageButton::setCaptionLeft(int left)
{
    m_captionLeft = left;
    // One value sets both the enabled and the disabled caption start, so the two stay equal.
    m_captionDisableLeft = left;
    setMouseStatus(StatusNormal);
}

void TRdImageButton::setCaptionTop(int top)
{
    m_captionTop = top;
    m_captionDisableTop = top;
    setMouseStatus(StatusNormal);
}

void TRdImageButton::setCaptionAlign(TTextAlign align)
{
    m_captionAlign = align;
    setMouseStatus(StatusNormal);
}

void TRdImageButton::setSmallPicLeft(int left)
{
    m_smallPicLeft = left;
    setMouseStatus(StatusNormal);
}

void TRdImageButton::setCenter(bool center)
{
    // An unchanged value returns early and skips the recompute and repaint.
    if (center == m_center)
        return;
    m_center = center;
    pictureChanged();
}

void TRdImageButton::setProportional(bool proportional)
{
    if (proportional == m_proportional)
        return;
    m_proportional = proportional;
    pictureChanged();
}

void TRdImageButton::setStretch(bool stretch)
{
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    pictureChanged();
}

void TRdImageButton::setTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    pictureChanged();
}

void TRdImageButton::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    // Only the current normal picture is applied here; later normal pictures resize the button
    // through pictureChanged.
    if (autoSize && !m_picNormal.isNull())
        resize(m_picNormal.size());
}

QSize TRdImageButton::sizeHint() const
{
    return m_picNormal.isNull() ? QWidget::sizeHint() : m_picNormal.size();
}

// The rectangle always starts at 0,0; without stretch, and when proportional is off or the picture
// fits, it keeps the picture's own size, even one larger than the button.
QRect TRdImageButton::pictureRect() const
{
    int w = m_picNormal.width();
    int h = m_picNormal.height();
    const int cw = width();
    const int ch = height();
    // Proportional alone only shrinks a picture that is too big, while stretch also enlarges a
    // small one. For a 200 by 100 picture in a 105 by 105 button, a is 2, so w is 105 and h is
    // int(52.5), which is 52.
    if (m_stretch || (m_proportional && (w > cw || h > ch))) {
        if (m_proportional && w > 0 && h > 0) {
            const double a = double(w) / h;
            if (w > h) {
                w = cw;
                h = int(cw / a);
                if (h > ch) {
                    h = ch;
                    w = int(ch * a);
                }
            } else {
                h = ch;
                w = int(ch * a);
                if (w > cw) {
                    w = cw;
                    h = int(cw / a);
                }
            }
        } else {
            // Stretch without proportional, or a picture with no width or height, fills the whole
            // button.
            w = cw;
            h = ch;
        }
    }
    return QRect(0, 0, w, h);
}

void TRdImageButton::pictureChanged()
{
    if (m_autoSize && !m_picNormal.isNull())
        resize(m_picNormal.size());
    // Opaque only where the picture covers the whole button without see-through pixels;
    // then Qt need not paint what lies beneath.
    bool opaque = false;
    if (!m_picNormal.isNull()) {
        const QRect r = pictureRect();
        opaque = !m_transparent && !m_picNormal.hasAlphaChannel() && r.left() <= 0 &&
                 r.top() <= 0 && r.right() + 1 >= width() && r.bottom() + 1 >= height();
    }
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    if (!m_drawing)
        update();
}

TRdImageButton::Chosen TRdImageButton::choose() const
{
    // Hover and down fall back to the normal set when their large picture is missing. The small
    // picture always follows the large one, so a hover picture without a small hover picture draws
    // no small picture.
    Chosen c{&m_picNormal, &m_smallPicNormal, &m_captionFont, {m_captionLeft, m_captionTop}};
    if (m_enabled) {
        if (m_mouseStatus == StatusMouseOn && !m_picMouseOn.isNull()) {
            c.picture = &m_picMouseOn;
            c.small = &m_smallPicMouseOn;
        } else if (m_mouseStatus == StatusMouseDown && !m_picMouseDown.isNull()) {
            c.picture = &m_picMouseDown;
            c.small = &m_smallPicMouseDown;
        }
    } else {
        if (!m_picDisabled.isNull()) {
            c.picture = &m_picDisabled;
            c.small = &m_smallPicDisabled;
        }
        // Disabled switches the font and caption start even when there is no disabled picture.
        c.font = &m_captionDisableFont;
        c.start = {m_captionDisableLeft, m_captionDisableTop};
    }
    return c;
}

QFont TRdImageButton::paintedCaptionFont() const
{
    QFont font = choose().font->font;
    // The caption font is kept in design pixels and follows the screen the button is on.
    if (const QScreen *s = screen()) {
        // The rounded logical ppi leaves 96 unscaled; at 120 ppi the default 11 pixels becomes
        // 13.75, drawn at 14.
        const int ppi = int(std::lround(s->logicalDotsPerInch()));
        if (ppi != 96)
            font.setPixelSize(std::max(1, ScaleFontHeight(designPixelHeight(font), ppi)));
    }
    return font;
}

bool TRdImageButton::captionWraps(const QFontMetrics &fm) const
{
    // Only a centred caption wider than the button wraps.
    return m_captionAlign == taCenter && fm.horizontalAdvance(m_caption) > width();
}

QPoint TRdImageButton::captionPoint(const QFontMetrics &fm, QPoint start) const
{
    const bool down = m_mouseStatus == StatusMouseDown;
    // A wrapping caption ignores CaptionLeft and CaptionTop and starts at 0,1, or at 1,2 while
    // pressed.
    if (captionWraps(fm))
        return down ? QPoint(1, 2) : QPoint(0, 1);
    int x = start.x();
    int y = start.y();
    if (m_captionAlign == taCustom) {
        if (down)
            ++x, ++y;
        return {x, y};
    }
    const int th = fm.height();
    const int tw = fm.horizontalAdvance(m_caption);
    // Left alignment sits one pixel in. For example, centred on a 105-pixel button, a 45-wide,
    // 14-high caption with zero offsets lands at 30,45, and at 31,46 while pressed.
    int ax = 1;
    if (m_captionAlign == taCenter)
        ax = (width() - tw) / 2;
    else if (m_captionAlign == taRight)
        ax = width() - 1 - tw;
    int ay = (height() - th) / 2;
    if (down)
        ++ax, ++ay;
    // In the aligned modes CaptionLeft and CaptionTop are offsets.
    return {x + ax, y + ay};
}

QPoint TRdImageButton::captionOrigin() const
{
    // The same point paintEvent uses for the current state, with the same scaled font.
    return captionPoint(QFontMetrics(paintedCaptionFont()), choose().start);
}

void TRdImageButton::paintEvent(QPaintEvent *)
{
    const Chosen c = choose();
    const bool wasDrawing = m_drawing;
    // Saving and restoring the flag keeps a nested paint from clearing it early.
    m_drawing = true;

    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QRect r = pictureRect();
    // The chosen picture is scaled into pictureRect, smoothed by the render hint.
    if (!c.picture->isNull())
        p.drawPixmap(r, *c.picture);
    if (!c.small->isNull()) {
        // At its own size, centred vertically in the picture rectangle.
        const QSize ss = c.small->size();
        // The small picture goes m_smallPicLeft pixels right of the picture's left edge; a
        // 16-pixel-high one in a 105-high rectangle has its top at 44.
        r.setLeft(r.left() + m_smallPicLeft);
        r.setTop(r.top() + (r.height() - ss.height()) / 2);
        p.drawPixmap(QRect(r.topLeft(), ss), *c.small);
    }

    if (!m_caption.isEmpty()) {
        const QFont font = paintedCaptionFont();
        const QFontMetrics fm(font);
        p.setFont(font);
        p.setPen(c.font->color);
        const QPoint at = captionPoint(fm, c.start);
        if (captionWraps(fm)) {
            // Word-wrapped from the top, centred: vertical centring applies to single lines only.
            p.drawText(QRect(at.x(), at.y(), width() - at.x(), height() - at.y()),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_caption);
        } else {
            // drawText at a point places the baseline there, so the ascent is added to keep at as
            // the caption's top.
            p.drawText(QPoint(at.x(), at.y() + fm.ascent()), m_caption);
        }
    }
    m_drawing = wasDrawing;
}

void TRdImageButton::enterEvent(QEnterEvent *event)
{
    if (!m_enabled) {
        // The default cursor; nothing sets the button's own cursor back afterwards.
        setCursor(Qt::ArrowCursor);
        return;
    }
    // Disabled, entering changes no state and emits nothing.
    setMouseStatus(StatusMouseOn);
    QWidget::enterEvent(event);
    emit mouseEnter();
}

void TRdImageButton::leaveEvent(QEvent *event)
{
    if (!m_enabled)
        return;
    setMouseStatus(StatusNormal);
    QWidget::leaveEvent(event);
    emit mouseLeave();
}

void TRdImageButton::mousePressEvent(QMouseEvent *event)
{
    // Accepted even when disabled, so the press does not reach the parent widget.
    event->accept();
    if (!m_enabled)
        return;
    // Any button shows the pressed state, but only the left button arms a click.
    setMouseStatus(StatusMouseDown);
    if (event->button() == Qt::LeftButton)
        m_clickPending = true;
    emit mouseDown(event);
}

void TRdImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool pending = m_clickPending;
    // A left release disarms the click even when disabled, so no stale armed press remains.
    if (event->button() == Qt::LeftButton)
        m_clickPending = false;
    if (!m_enabled)
        return;
    emit mouseUp(event);
    // A click needs an armed left press and a release inside the button; dragging out and
    // releasing gives mouseUp but no clicked.
    if (pending && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit clicked();
}

void TRdImageButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is no new click.
    event->accept();
    if (!m_enabled)
        return;
    // This does not arm m_clickPending, so the release that follows a double click emits mouseUp
    // but no clicked.
    setMouseStatus(StatusMouseDown);
    emit mouseDown(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
