// The picture button and the transparent picture panel, driven with the mouse as a user
// would, and looked at pixel by pixel.

#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/ClickLabel.h"
#include "controls/RdImageButton.h"
#include "controls/TransPanel.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

using testing_support::TestEnvironment;

namespace
{

// The default 20 x 20 matches ButtonHost's default button, so the picture covers the whole button.
QPixmap solid(const QColor &color, QSize size = {20, 20})
{
    QPixmap p(size);
    p.fill(color);
    return p;
}

QColor colorAt(QWidget *w, QPoint at)
{
    // grab renders the widget as it would paint now, and the point is read in the widget's own
    // coordinates.
    return w->grab().toImage().pixelColor(at);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // Not parented to w, so it lasts only as long as the caller keeps it.
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets every paint event through to the widget; it is only counted.
        return false;
    }
};

// A shown window with one button in it, away from its edges.
struct ButtonHost {
    // Owned by value, so the button, its child, is deleted with it.
    QWidget window;
    TRdImageButton *button;
    explicit ButtonHost(QSize size = {20, 20})
    {
        window.resize(200, 100);
        button = new TRdImageButton(&window);
        button->setGeometry(QRect(QPoint(40, 30), size));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Parks the pointer at (5, 5), outside the button placed at (40, 30), so the first enter()
        // is a real entry.
        QTest::mouseMove(&window, QPoint(5, 5));
    }
    // A button left pressed would hold the mouse for the next test's window.
    ~ButtonHost()
    {
        if (pressed)
            release();
    }
    void enter() { QTest::mouseMove(button, button->rect().center()); }
    void leave() { QTest::mouseMove(&window, QPoint(5, 5)); }
    void press()
    {
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        // Tracked so the destructor can release a press left open.
        pressed = true;
    }
    void release()
    {
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        pressed = false;
    }
    // As the system reports a double click: press, release, a double-click press, release.
    void doubleClick()
    {
        // click() includes enter(), so the double click starts over the button.
        click();
        QTest::mouseDClick(button, Qt::LeftButton, {}, button->rect().center());
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    }
    bool pressed = false;
    void click()
    {
        enter();
        press();
        release();
    }
};

// One distinct colour per picture state, so a sampled pixel tells which picture was painted.
const QColor kNormal(200, 0, 0), kOn(0, 180, 0), kDown(0, 0, 220), kDisabled(128, 128, 128);

// ---------------------------------------------------------------------------------------
// State pictures

struct StateCase {
    const char *what;
    // Whether the hover, pressed and disabled pictures are set; an unset one is passed as an empty
    // QPixmap.
    bool withOn, withDown, withDisabled;
    std::function<void(ButtonHost &)> act;
    QColor expected;
    // The mouseStatus value expected after act: in these cases 0 for idle or disabled, 1 for
    // hovered and 2 for pressed.
    int status;
};

// A click with the mouse still over the button keeps status 2 and the pressed picture. Disabling
// forces status 0 and the disabled picture, even while hovered or pressed. With a picture missing,
// the status still changes but the normal picture shows. Without a disabled picture, a disabled
// button shows the normal one.
const StateCase kStateCases[] = {
    {"idle", true, true, true, [](ButtonHost &) {}, kNormal, 0},
    {"hovered", true, true, true, [](ButtonHost &h) { h.enter(); }, kOn, 1},
    {"pressed", true, true, true,
     [](ButtonHost &h) {
         h.enter();
         h.press();
     },
     kDown, 2},
    {"clicked, mouse still on it", true, true, true, [](ButtonHost &h) { h.click(); }, kDown, 2},
    {"clicked, then left", true, true, true,
     [](ButtonHost &h) {
         h.click();
         h.leave();
     },
     kNormal, 0},
    {"disabled", true, true, true, [](ButtonHost &h) { h.button->setButtonEnabled(false); },
     kDisabled, 0},
    {"disabled while hovered", true, true, true,
     [](ButtonHost &h) {
         h.enter();
         h.button->setButtonEnabled(false);
     },
     kDisabled, 0},
    {"disabled, then hovered and pressed", true, true, true,
     [](ButtonHost &h) {
         h.button->setButtonEnabled(false);
         h.enter();
         h.press();
     },
     kDisabled, 0},
    {"only a normal picture, hovered", false, false, false, [](ButtonHost &h) { h.enter(); },
     kNormal, 1},
    {"only a normal picture, pressed", false, false, false,
     [](ButtonHost &h) {
         h.enter();
         h.press();
     },
     kNormal, 2},
    {"no disabled picture, disabled", true, true, false,
     [](ButtonHost &h) { h.button->setButtonEnabled(false); }, kNormal, 0},
    {"re-enabled", true, true, true,
     [](ButtonHost &h) {
         h.button->setButtonEnabled(false);
         h.button->setButtonEnabled(true);
     },
     kNormal, 0},
};

class ButtonStateTest : public ::testing::TestWithParam<StateCase>
{
};

TEST_P(ButtonStateTest, ShowsThePictureOfItsState)
{
    const StateCase &c = GetParam();
    ButtonHost h;
    h.button->setPictures(solid(kNormal), c.withOn ? solid(kOn) : QPixmap(),
                          c.withDown ? solid(kDown) : QPixmap(),
                          c.withDisabled ? solid(kDisabled) : QPixmap());
    c.act(h);
    EXPECT_EQ(h.button->mouseStatus(), c.status);
    EXPECT_EQ(colorAt(h.button, {10, 10}), c.expected);
}

// Named by index because the descriptions contain spaces and commas, which test names cannot hold.
INSTANTIATE_TEST_SUITE_P(States, ButtonStateTest, ::testing::ValuesIn(kStateCases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(Button, SmallPictureFollowsTheChoiceOfTheLargeOne)
{
    // A 40 x 20 button: the 6-pixel small picture centred vertically starts at y (20 - 6) / 2 = 7.
    ButtonHost h({40, 20});
    const QColor small(250, 220, 0);
    h.button->setPicNormal(solid(kNormal, {40, 20}));
    h.button->setPicMouseOn(solid(kOn, {40, 20}));
    h.button->setSmallPicNormal(solid(small, {6, 6}));
    EXPECT_EQ(h.button->smallPicLeft(), 6);
    // At its own size, SmallPicLeft from the left, centred vertically: x 6..11, y 7..12.
    QImage shot = h.button->grab().toImage();
    EXPECT_EQ(shot.pixelColor(6, 7), small);
    EXPECT_EQ(shot.pixelColor(11, 12), small);
    // The three checks sample one pixel past the small picture's left, right and bottom edges.
    EXPECT_EQ(shot.pixelColor(5, 7), kNormal);
    EXPECT_EQ(shot.pixelColor(12, 12), kNormal);
    EXPECT_EQ(shot.pixelColor(6, 13), kNormal);

    // Hover: the large hover picture, and no small one since its hover form is empty.
    h.enter();
    shot = h.button->grab().toImage();
    // (8, 10) lies inside the small picture's area but shows the hover colour, because no small
    // hover picture was set.
    EXPECT_EQ(shot.pixelColor(8, 10), kOn);
    // Pressed without a pressed picture: both fall back to the normal pair.
    h.press();
    shot = h.button->grab().toImage();
    // Both pictures fall back to the normal pair, so the small picture shows again at (8, 10).
    EXPECT_EQ(shot.pixelColor(8, 10), small);
}

// ---------------------------------------------------------------------------------------
// Mouse and the enabled flag

TEST(Button, ClickFiresOnceOnReleaseInsideAndADoubleClickIsNoSecondClick)
{
    ButtonHost h;
    h.button->setPicNormal(solid(kNormal));
    // Up to the final check, mouseDown fires for five presses: the click, the press released
    // outside, the right press, and both presses of the double click.
    QSignalSpy clicked(h.button, &TRdImageButton::clicked);
    QSignalSpy doubled(h.button, &TRdImageButton::doubleClicked);
    QSignalSpy down(h.button, &TRdImageButton::mouseDown);
    h.click();
    EXPECT_EQ(clicked.count(), 1);
    // Released outside: no click.
    h.press();
    // (30, 30) lies outside the 20 x 20 button. The flag is cleared by hand because release() was
    // bypassed.
    QTest::mouseRelease(h.button, Qt::LeftButton, {}, QPoint(30, 30));
    h.pressed = false;
    EXPECT_EQ(clicked.count(), 1);
    // A right press sets the pressed look but clicks nothing.
    QTest::mouseClick(h.button, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(h.button->mouseStatus(), 2);
    h.doubleClick();
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(clicked.count(), 2) << "the first press of a double click clicks, the second not";
    EXPECT_EQ(down.count(), 5);
}

TEST(Button, DisabledButtonTakesMouseInputAndIgnoresIt)
{
    ButtonHost h;
    h.button->setPictures(solid(kNormal), solid(kOn), solid(kDown), solid(kDisabled));
    h.button->setCursor(Qt::PointingHandCursor);
    QSignalSpy clicked(h.button, &TRdImageButton::clicked);
    QSignalSpy entered(h.button, &TRdImageButton::mouseEnter);
    QSignalSpy down(h.button, &TRdImageButton::mouseDown);
    // setButtonEnabled is the button's own flag, separate from QWidget's enabled state.
    h.button->setButtonEnabled(false);
    EXPECT_TRUE(h.button->isEnabled()) << "Qt's own flag stays on, so the events still come";
    h.click();
    h.doubleClick();
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(entered.count(), 0);
    EXPECT_EQ(down.count(), 0);
    EXPECT_EQ(h.button->mouseStatus(), 0);
    EXPECT_EQ(h.button->cursor().shape(), Qt::ArrowCursor) << "the default cursor on entering";

    // Enabled again: nothing puts the hand cursor back.
    h.leave();
    h.button->setButtonEnabled(true);
    h.click();
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(h.button->cursor().shape(), Qt::ArrowCursor);
}

// The press made before disabling ends without a click, even though the button is enabled again
// before the next press.
TEST(Button, DisablingBetweenPressAndReleaseClicksNothing)
{
    ButtonHost h;
    QSignalSpy clicked(h.button, &TRdImageButton::clicked);
    h.enter();
    h.press();
    h.button->setButtonEnabled(false);
    h.release();
    h.button->setButtonEnabled(true);
    h.press();
    h.release();
    EXPECT_EQ(clicked.count(), 1);
}

// ---------------------------------------------------------------------------------------
// Caption

// Bounding box of the pixels in a colour close to `ink`.
QRect inkBox(const QImage &image, const QColor &ink)
{
    // Starts as a null rectangle; uniting it with each matching pixel grows it to their bounding
    // box.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A summed channel difference below 200 counts as ink, so anti-aliased edge pixels
            // near the ink colour are included.
            if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) +
                    std::abs(c.blue() - ink.blue()) <
                200)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

struct CaptionCase {
    const char *what;
    TTextAlign align;
    // left and top are offsets added to the position the alignment gives.
    int left, top;
    bool pressed;
};

const CaptionCase kCaptionCases[] = {
    {"custom", taCustom, 7, 3, false},
    {"custom, pressed", taCustom, 7, 3, true},
    {"left", taLeft, 0, 0, false},
    {"left with offsets", taLeft, 4, -2, false},
    {"centre", taCenter, 0, 0, false},
    {"centre, pressed", taCenter, 0, 0, true},
    {"centre with offsets", taCenter, 5, 2, false},
    {"right", taRight, 0, 0, false},
    {"right, pressed", taRight, 0, 0, true},
};

class CaptionTest : public ::testing::TestWithParam<CaptionCase>
{
};

TEST_P(CaptionTest, StartsWhereItsAlignmentPutsIt)
{
    const CaptionCase &c = GetParam();
    ButtonHost h({120, 30});
    TRdImageButton *b = h.button;
    b->setPicNormal(solid(Qt::white, {120, 30}));
    QFont font("Tahoma");
    font.setPixelSize(13);
    b->setCaptionFont({font, Qt::black});
    b->setCaption("Apply");
    b->setCaptionAlign(c.align);
    b->setCaptionLeft(c.left);
    b->setCaptionTop(c.top);
    if (c.pressed) {
        h.enter();
        h.press();
    }

    // The painted font is used for the metrics because it can differ from the stored font.
    const QFontMetrics fm(b->paintedCaptionFont());
    const int tw = fm.horizontalAdvance("Apply");
    const int th = fm.height();
    // Pressing moves the caption one pixel right and one down.
    const int shift = c.pressed ? 1 : 0;
    QPoint expected;
    // With a text width tw of 30 and height th of 16, the centre case gives x = (120 - 30) / 2 =
    // 45 and y = (30 - 16) / 2 = 7, and the right case gives x = 120 - 1 - 30 = 89. Only the
    // custom case skips vertical centring.
    switch (c.align) {
    case taCustom:
        expected = {c.left + shift, c.top + shift};
        break;
    case taLeft:
        expected = {c.left + 1 + shift, c.top + (30 - th) / 2 + shift};
        break;
    case taCenter:
        expected = {c.left + (120 - tw) / 2 + shift, c.top + (30 - th) / 2 + shift};
        break;
    case taRight:
        expected = {c.left + 120 - 1 - tw + shift, c.top + (30 - th) / 2 + shift};
        break;
    }
    EXPECT_EQ(b->captionOrigin(), expected);

    // The ink lies within the text's box at that place.
    const QRect ink = inkBox(b->grab().toImage(), Qt::black);
    ASSERT_FALSE(ink.isEmpty());
    // One pixel of ink is allowed left of the origin.
    EXPECT_GE(ink.left(), expected.x() - 1);
    EXPECT_LE(ink.right(), expected.x() + tw);
    EXPECT_GE(ink.top(), expected.y());
    EXPECT_LE(ink.bottom(), expected.y() + th);
    if (c.align == taRight && !c.pressed) {
        EXPECT_LE(ink.right(), 120 - 2) << "ends a pixel left of the right edge";
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, CaptionTest, ::testing::ValuesIn(kCaptionCases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(Button, CentredCaptionWiderThanTheButtonWrapsFromTheTop)
{
    ButtonHost h({70, 60});
    TRdImageButton *b = h.button;
    b->setPicNormal(solid(Qt::white, {70, 60}));
    QFont font("Tahoma");
    font.setPixelSize(13);
    b->setCaptionFont({font, Qt::black});
    b->setCaption("Start and stop at once");
    b->setCaptionLeft(30); // ignored when the caption wraps
    b->setCaptionTop(20);
    const QFontMetrics fm(b->paintedCaptionFont());
    // Precondition: the caption must be wider than the 70-pixel button for it to wrap.
    ASSERT_GT(fm.horizontalAdvance(b->caption()), 70);
    // The origin is (0, 1) whatever the offsets; pressed it becomes (1, 2).
    EXPECT_EQ(b->captionOrigin(), QPoint(0, 1));
    QRect ink = inkBox(b->grab().toImage(), Qt::black);
    EXPECT_GT(ink.height(), fm.height()) << "more than one line";
    EXPECT_GE(ink.top(), 1);
    EXPECT_LT(ink.top(), 1 + fm.ascent()) << "from the top, the offsets not applied";
    EXPECT_GT(ink.left(), 0);
    EXPECT_LT(ink.right(), 69);

    h.enter();
    h.press();
    EXPECT_EQ(b->captionOrigin(), QPoint(1, 2));
    // Any other alignment does not wrap.
    b->setCaptionAlign(taLeft);
    ink = inkBox(b->grab().toImage(), Qt::black);
    EXPECT_LE(ink.height(), fm.height());
}

TEST(Button, DisabledCaptionUsesTheDisabledFont)
{
    ButtonHost h({120, 30});
    TRdImageButton *b = h.button;
    b->setPicNormal(solid(Qt::white, {120, 30}));
    QFont font("Tahoma");
    font.setPixelSize(13);
    b->setCaptionFont({font, QColor(0, 0, 200)});
    b->setFontDisable({font, QColor(200, 0, 0)});
    b->setCaption("OK");
    // The disabled state changes the ink colour from the caption font's blue to the disabled
    // font's red.
    EXPECT_FALSE(inkBox(b->grab().toImage(), QColor(0, 0, 200)).isEmpty());
    b->setButtonEnabled(false);
    EXPECT_TRUE(inkBox(b->grab().toImage(), QColor(0, 0, 200)).isEmpty());
    EXPECT_FALSE(inkBox(b->grab().toImage(), QColor(200, 0, 0)).isEmpty());
}

TEST(Button, CaptionFontFollowsTheScreensPixelsPerInch)
{
    // Halves go to the even neighbour.
    EXPECT_EQ(TRdImageButton::ScaleFontHeight(13, 144), 20); // 19.5
    EXPECT_EQ(TRdImageButton::ScaleFontHeight(11, 144), 16); // 16.5
    EXPECT_EQ(TRdImageButton::ScaleFontHeight(13, 120), 16); // 16.25
    EXPECT_EQ(TRdImageButton::ScaleFontHeight(15, 144), 22); // 22.5
    EXPECT_EQ(TRdImageButton::ScaleFontHeight(13, 96), 13);

    ButtonHost h;
    QFont font("Tahoma");
    font.setPixelSize(13);
    h.button->setCaptionFont({font, Qt::black});
    // The screen's logical DPI rounded to an integer, the same input the button's scaling is
    // checked against.
    const int ppi = int(std::lround(h.button->screen()->logicalDotsPerInch()));
    EXPECT_EQ(h.button->paintedCaptionFont().pixelSize(), TRdImageButton::ScaleFontHeight(13, ppi));
    EXPECT_EQ(h.button->captionFont().font.pixelSize(), 13) << "the stored font is unchanged";
    // The fixed value applies only when the test runs on a 144 DPI screen.
    if (ppi == 144) {
        EXPECT_EQ(h.button->paintedCaptionFont().pixelSize(), 20);
    }
}

TEST(Button, WindowButtonsCarryTheDesignCaptionFont)
{
    // Declared before the window, so it is destroyed after it.
    TestEnvironment env;
    TfrmMain w;
    for (TRdImageButton *b : {w.btnApply, w.btnOK, w.btnCancel}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Each of the three buttons stores 13 design pixels, white and centred, while painting at
        // ScaleSize(13).
        EXPECT_EQ(b->captionFont().font.pixelSize(), 13) << "kept in design pixels";
        EXPECT_EQ(b->captionFont().color, QColor(Qt::white));
        EXPECT_EQ(b->captionAlign(), taCenter);
        EXPECT_EQ(b->paintedCaptionFont().pixelSize(), ScaleSize(13));
    }
}

// ---------------------------------------------------------------------------------------
// Picture rectangle and sizing

struct RectCase {
    // Only the normal picture's size drives the rectangle in these cases.
    bool stretch, proportional;
    QSize picture;
    QRect expected; // in a 50 x 40 button
};

const RectCase kRectCases[] = {
    {false, false, {80, 60}, {0, 0, 80, 60}}, // drawn at its own size, clipped
    {false, false, {20, 10}, {0, 0, 20, 10}}, // from the top-left corner, not centred
    {true, false, {20, 10}, {0, 0, 50, 40}},  // stretched over the button
    {false, true, {20, 10}, {0, 0, 20, 10}},  // smaller: its own size
    {false, true, {100, 50}, {0, 0, 50, 25}}, // wide: fit to the width
    {false, true, {40, 100}, {0, 0, 16, 40}}, // tall: fit to the height
    {false, true, {100, 60}, {0, 0, 50, 30}}, // 50 / (5 / 3) = 30
    {false, true, {70, 65}, {0, 0, 43, 40}},  // w > h, then too high: 40 x 70/65 = 43.07
    {true, true, {20, 10}, {0, 0, 50, 25}},   // stretch with proportion enlarges
    {true, true, {30, 30}, {0, 0, 40, 40}},   // square: h >= w, fit to the height
    {true, true, {0, 0}, {0, 0, 50, 40}},     // no picture: the client area
};

class PictureRectTest : public ::testing::TestWithParam<RectCase>
{
};

TEST_P(PictureRectTest, FitsByStretchAndProportion)
{
    const RectCase &c = GetParam();
    // Never shown; only its geometry is read.
    TRdImageButton b;
    b.resize(50, 40);
    b.setStretch(c.stretch);
    b.setProportional(c.proportional);
    b.setPicNormal(c.picture.isEmpty() ? QPixmap() : solid(kNormal, c.picture));
    EXPECT_EQ(b.pictureRect(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureRectTest, ::testing::ValuesIn(kRectCases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(Button, AutoSizeTakesThePictureSize)
{
    TRdImageButton b;
    // The defaults: 105 x 105, hand cursor, centred caption, 11-pixel font and a grey disabled
    // font.
    EXPECT_EQ(b.size(), QSize(105, 105));
    EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(b.captionAlign(), taCenter);
    EXPECT_EQ(b.captionFont().font.pixelSize(), 11);
    EXPECT_EQ(b.fontDisable().color, QColor(128, 128, 128));
    b.setPicNormal(solid(kNormal, {30, 20}));
    EXPECT_EQ(b.size(), QSize(105, 105)) << "automatic sizing starts off";
    b.setAutoSize(true);
    EXPECT_EQ(b.size(), QSize(30, 20));
    b.setPicNormal(solid(kNormal, {24, 24}));
    EXPECT_EQ(b.size(), QSize(24, 24));
}

// The hover, pressed and small hover picture setters schedule no repaint. The normal and disabled
// pictures, the caption and the alignment schedule one each.
TEST(Button, OnlyTheNormalPicturesAndResettingPropertiesRepaint)
{
    ButtonHost h;
    PaintCounter paints(h.button);
    const auto paintsAfter = [&](const std::function<void()> &change) {
        // Pending paints are flushed before the count is reset, so only the change's own repaint
        // is counted.
        QCoreApplication::processEvents();
        paints.count = 0;
        change();
        QCoreApplication::processEvents();
        return paints.count;
    };
    EXPECT_EQ(paintsAfter([&] { h.button->setPicMouseOn(solid(kOn)); }), 0);
    EXPECT_EQ(paintsAfter([&] { h.button->setPicMouseDown(solid(kDown)); }), 0);
    EXPECT_EQ(paintsAfter([&] { h.button->setSmallPicMouseOn(solid(kOn)); }), 0);
    EXPECT_EQ(paintsAfter([&] { h.button->setPicNormal(solid(kNormal)); }), 1);
    EXPECT_EQ(paintsAfter([&] { h.button->setPicDisabled(solid(kDisabled)); }), 1);
    EXPECT_EQ(paintsAfter([&] { h.button->setCaption("x"); }), 1);
    EXPECT_EQ(paintsAfter([&] { h.button->setCaptionAlign(taLeft); }), 1);
    // The hover picture written without a repaint shows at the next paint.
    h.button->setPicMouseOn(solid(QColor(1, 2, 3)));
    h.enter();
    EXPECT_EQ(colorAt(h.button, {3, 3}), QColor(1, 2, 3));
}

// ---------------------------------------------------------------------------------------
// Picture panel

TEST(Panel, TransparentGroupShowsTheWindowBackgroundBeneath)
{
    TestEnvironment env;
    TfrmMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The window's background picture widget, grabbed as the reference pixels.
    const QImage background = w.imgBK->grab().toImage();
    const QImage window = w.grab().toImage();
    // Points of each group where no control lies; the third is on the divider line the
    // background draws between the stop and the output groups.
    const struct {
        TImagePanel *panel;
        QPoint design; // in window design pixels
    } points[] = {
        {w.ImagePanel1, {760, 88}},  {w.ImagePanel1, {862, 255}}, {w.ImagePanel2, {300, 406}},
        {w.ImagePanel3, {700, 412}}, {w.ImagePanel4, {845, 570}},
    };
    for (const auto &p : points) {
        SCOPED_TRACE(p.panel->objectName().toStdString());
        EXPECT_TRUE(p.panel->transparent());
        // Design pixels are converted to window pixels with the same scaling the window uses.
        const QPoint at(ScaleSize(p.design.x()), ScaleSize(p.design.y()));
        const QPoint inPanel = at - p.panel->pos();
        ASSERT_TRUE(p.panel->rect().contains(inPanel));
        // A point covered by a child control would show that control instead of the background.
        ASSERT_EQ(p.panel->childAt(inPanel), nullptr) << "a control lies there";
        EXPECT_EQ(p.panel->grab().toImage().pixel(inPanel), background.pixel(at));
        // The whole window at that point matches the background too, so the panel adds nothing of
        // its own there.
        EXPECT_EQ(window.pixel(at), background.pixel(at));
    }
    // The divider really is a picture pixel, not the card's plain white.
    const QPoint divider(ScaleSize(300), ScaleSize(406));
    EXPECT_NE(QColor(background.pixel(divider)), QColor(Qt::white));
}

// A window with a striped sibling under a panel, and one above it.
struct PanelHost {
    // Layout: the striped label covers window x 0..59. The panel covers x 20..99 and y 10..69. The
    // blue label, created after the panel and so above it, covers x 90..99 and y 60..69, inside
    // the panel.
    QWidget window;
    QLabel *below;
    TImagePanel *panel;
    QLabel *above;
    PanelHost()
    {
        window.resize(120, 80);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(10, 20, 30));
        window.setPalette(pal);
        below = new QLabel(&window);
        QImage stripes(60, 80, QImage::Format_RGB32);
        // Even columns are green and odd columns red, so a pixel's parity shows which window
        // column is beneath it.
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 80; ++y)
                stripes.setPixelColor(x, y, x % 2 ? QColor(250, 0, 0) : QColor(0, 250, 0));
        below->setPixmap(QPixmap::fromImage(stripes));
        below->setGeometry(0, 0, 60, 80);
        panel = new TImagePanel(&window);
        panel->setGeometry(20, 10, 80, 60);
        above = new QLabel(&window);
        above->setPixmap(solid(QColor(0, 0, 250), {10, 10}));
        above->setGeometry(90, 60, 10, 10);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(Panel, PaintsThePartsOfTheParentBeneathIt)
{
    PanelHost h;
    h.panel->setTransparent(true);
    const QImage shot = h.panel->grab().toImage();
    // Window (20, 10) is column 20 of the stripes: green; (21, 10) red; beyond the sibling,
    // the window's own background.
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(0, 250, 0));
    EXPECT_EQ(shot.pixelColor(1, 0), QColor(250, 0, 0));
    EXPECT_EQ(shot.pixelColor(39, 59), QColor(250, 0, 0));
    EXPECT_EQ(shot.pixelColor(40, 30), QColor(10, 20, 30));
    // A sibling above the panel is not part of the panel's own picture.
    EXPECT_EQ(shot.pixelColor(75, 55), QColor(10, 20, 30));
    EXPECT_EQ(h.window.grab().toImage().pixelColor(95, 65), QColor(0, 0, 250));
}

TEST(Panel, UnderAParentThatPaintsNothingItShowsWhatLiesBeneathThatParent)
{
    PanelHost h;
    // A plain container over the stripes, painting no background, holds a second panel.
    auto *box = new QWidget(&h.window);
    // The container sits at window (4, 4), and the inner panel at (10, 10) inside it, so the inner
    // panel's origin is window (14, 14).
    box->setGeometry(4, 4, 50, 50);
    auto *inner = new TImagePanel(box);
    inner->setGeometry(10, 10, 30, 30);
    inner->setTransparent(true);
    box->show();
    // Window (14, 14) is column 14 of the stripes: green; (15, 14) red.
    const QImage shot = inner->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(0, 250, 0));
    EXPECT_EQ(shot.pixelColor(1, 0), QColor(250, 0, 0));
    // Inner (5, 29) is window (19, 43), an odd column, so red.
    EXPECT_EQ(shot.pixelColor(5, 29), QColor(250, 0, 0));
    // From window x 20 on the first panel lies beneath, opaque in the window's colour.
    EXPECT_EQ(shot.pixelColor(29, 29), QColor(10, 20, 30));
}

TEST(Panel, OpaquePanelFillsWithItsColourAndDrawsItsPictureByStyle)
{
    PanelHost h;
    const QColor fill(240, 240, 200);
    // Setting a colour gives the opaque panel its fill, sampled at the panel's centre.
    h.panel->setColor(fill);
    EXPECT_EQ(colorAt(h.panel, {40, 30}), fill);

    const QColor pic(0, 0, 200);
    h.panel->setPicture(solid(pic, {7, 5}));
    QImage shot = h.panel->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 0), pic);
    EXPECT_EQ(shot.pixelColor(6, 4), pic);
    EXPECT_EQ(shot.pixelColor(7, 4), fill) << "normal: once, at its own size";

    // A 7 x 5 tile does not divide 80 x 60 evenly, yet every pixel is covered.
    h.panel->setDrawStyle(sTile);
    shot = h.panel->grab().toImage();
    int covered = 0;
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 60; ++y)
            covered += shot.pixelColor(x, y) == pic;
    EXPECT_EQ(covered, 80 * 60) << "tiles cover the panel from the top-left corner";

    // The only red pixel is at (0, 0), so with tiles anchored at the origin, red appears where x
    // is a multiple of 4 and y a multiple of 2: 76 = 19 x 4 and 58 = 29 x 2.
    QImage two(4, 2, QImage::Format_RGB32);
    two.fill(QColor(1, 1, 1));
    two.setPixelColor(0, 0, QColor(200, 0, 0));
    h.panel->setPicture(QPixmap::fromImage(two));
    shot = h.panel->grab().toImage();
    EXPECT_EQ(shot.pixelColor(76, 58), QColor(200, 0, 0)) << "tiles start at the origin";

    h.panel->setDrawStyle(sStretch);
    h.panel->setPicture(solid(pic, {7, 5}));
    shot = h.panel->grab().toImage();
    // Stretched, the 7 x 5 picture reaches the panel's bottom-right pixel.
    EXPECT_EQ(shot.pixelColor(79, 59), pic);
}

TEST(Panel, CaptionOfBlanksIsNotDrawnAndAChangeRepaints)
{
    PanelHost h;
    h.panel->setColor(Qt::white);
    QPalette pal = h.panel->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    h.panel->setPalette(pal);
    h.panel->setCaption("   ");
    EXPECT_TRUE(inkBox(h.panel->grab().toImage(), Qt::black).isEmpty());
    // A caption of blanks leaves the last drawn caption rectangle empty.
    EXPECT_EQ(h.panel->lastDrawCaptionRect(), QRect());

    PaintCounter paints(h.panel);
    QCoreApplication::processEvents();
    paints.count = 0;
    h.panel->setCaption("  Go  ");
    QCoreApplication::processEvents();
    EXPECT_GE(paints.count, 1);
    const QRect ink = inkBox(h.panel->grab().toImage(), Qt::black);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 40, 4) << "centred, blanks included";
    EXPECT_NEAR(ink.center().y(), 30, 4);
    // A drawn caption records the whole panel as its rectangle.
    EXPECT_EQ(h.panel->lastDrawCaptionRect(), h.panel->rect());

    h.panel->setAlignment(Qt::AlignLeft);
    const QRect left = inkBox(h.panel->grab().toImage(), Qt::black);
    // The width of the two leading blanks; left-aligned ink starts no more than one pixel before
    // it.
    const int blanks = QFontMetrics(h.panel->font()).horizontalAdvance("  ");
    EXPECT_GE(left.left(), blanks - 1) << "the leading blanks are kept";
    EXPECT_LT(left.left(), ink.left());
}

TEST(Panel, ErasesNoBackgroundOfItsOwn)
{
    TImagePanel panel;
    EXPECT_FALSE(panel.transparent());
    EXPECT_FALSE(panel.eraseBackground());
    EXPECT_EQ(panel.drawStyle(), sNormal);
    // On by default, since the panel erases no background of its own; asking it to erase turns the
    // attribute off.
    EXPECT_TRUE(panel.testAttribute(Qt::WA_OpaquePaintEvent));
    panel.setEraseBackground(true);
    EXPECT_FALSE(panel.testAttribute(Qt::WA_OpaquePaintEvent));
    panel.setPicture(solid(kNormal, {30, 40}));
    // Turning on automatic sizing resizes the panel to its picture.
    panel.setAutoSize(true);
    EXPECT_EQ(panel.size(), QSize(30, 40));
}

} // namespace
