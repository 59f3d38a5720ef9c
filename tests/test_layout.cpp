// The window's layout, its texts from the language file and the placement that follows
// the text widths. Every expectation goes through ScaleSize, so the suite holds at any
// screen density (it also runs at 144 pixels per inch).

#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/ClickLabel.h"
#include "controls/RdImageButton.h"
#include "controls/Shape.h"
#include "platform/ProfileDocument.h"
#include "tests/support/LanguageKeys.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimeEdit>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

using testing_support::TestEnvironment;

namespace
{

// The shipped English file in the source tree; englishWith and the EnglishFile tests read it
// directly, without a TestEnvironment.
const QString kShippedEnglish =
    QStringLiteral(AUTOSETTINGS_SOURCE_DIR "/assets/Lang/AutoSettings_English.dat");
// Where a test writes its language file, relative to the environment's program directory.
const QString kLangFile = QStringLiteral("Lang/AutoSettings_English.dat");

// Short form of ScaleSize for design pixels, used in nearly every expectation.
int s(int n)
{
    return ScaleSize(n);
}
// The right edge in the parent's coordinates: x plus width, one past the last pixel column.
int rightOf(const QWidget *w)
{
    return w->x() + w->width();
}

// Looks up a descendant by object name; a missing one gives null.
QWidget *child(const TfrmMain &w, const char *name)
{
    return w.findChild<QWidget *>(QLatin1String(name));
}

// Like child, but typed; a widget of another class under that name also gives null.
template <class T> T *childAs(const TfrmMain &w, const char *name)
{
    return w.findChild<T *>(QLatin1String(name));
}

// The shipped English file with some values of section "Main" replaced.
QByteArray englishWith(const std::vector<std::pair<QString, QString>> &values)
{
    // The file is split on CRLF, so the lines keep no carriage return and the join restores the
    // same line ends.
    QString text = QString::fromUtf8(testing_support::ReadFileBytes(kShippedEnglish));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    bool inMain = false;
    for (QString &line : lines) {
        // Each section header starts or ends the [Main] part, so keys of the same name in other
        // sections are left alone.
        if (line.startsWith('['))
            inMain = line == QLatin1String("[Main]");
        if (!inMain)
            continue;
        for (const auto &[key, value] : values) {
            // Only lines written as key= with no blank before '=' are replaced; a key that is not
            // in the file is not added.
            if (line.startsWith(key + '='))
                line = key + '=' + value;
        }
    }
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

// ---------------------------------------------------------------------------------------
// Places that no text moves

struct Place {
    // The object name, the exact class name from the meta-object and the parent's object name; a
    // subclass or another parent fails.
    const char *name;
    const char *className;
    const char *parent;
    // Design coordinates in unscaled pixels, relative to the parent.
    int left, top, width, height; // width < 0: an auto-sized label, only its place counts
};

// Controls that the text-dependent placement never touches.
const Place kFixedPlaces[] = {
    {"imgBK", "TClickLabel", "frmMain", 0, 0, 876, 634},
    {"lblTitle", "TClickLabel", "frmMain", 12, 9, -1, -1},
    {"btnClose", "TRdImageButton", "frmMain", 851, 10, 14, 14},
    {"imgAudo", "TClickLabel", "frmMain", 164, 50, 13, 13},
    {"lblAudo", "TClickLabel", "frmMain", 186, 46, -1, -1},
    {"lvPlan", "TPlanListView", "frmMain", 1, 73, 145, 465},
    {"btnAddPlan", "TRdImageButton", "frmMain", 16, 552, 16, 16},
    {"btnDeletePlan", "TRdImageButton", "frmMain", 63, 552, 16, 16},
    {"btnClearPlan", "TRdImageButton", "frmMain", 111, 552, 16, 16},
    {"ImagePanel1", "TImagePanel", "frmMain", 156, 80, 712, 179},
    {"ImagePanel2", "TImagePanel", "frmMain", 158, 262, 710, 147},
    {"ImagePanel3", "TImagePanel", "frmMain", 158, 410, 699, 105},
    {"ImagePanel4", "TImagePanel", "frmMain", 152, 520, 699, 53},
    {"btnApply", "TRdImageButton", "frmMain", 476, 594, 117, 26},
    {"btnOK", "TRdImageButton", "frmMain", 608, 594, 117, 26},
    {"btnCancel", "TRdImageButton", "frmMain", 740, 594, 117, 26},
    {"Panel1", "QWidget", "frmMain", 96, 579, 386, 138},

    {"lblStartSettings", "QLabel", "ImagePanel1", 8, 3, -1, -1},
    {"imgStartUseTime", "TClickLabel", "ImagePanel1", 8, 31, 13, 13},
    {"lblStartUseTime", "TClickLabel", "ImagePanel1", 25, 29, -1, -1},
    {"Panel2", "QWidget", "ImagePanel1", 23, 55, 184, 27},
    {"Shape8", "TShape", "Panel2", 2, 0, 182, 24},
    {"edStartUstTime_Type", "QLineEdit", "Panel2", 5, 4, 153, 18},
    {"btnStartUstTime_Type", "TRdImageButton", "Panel2", 159, 0, 24, 24},
    {"cmbStartUstTime_Type", "QComboBox", "ImagePanel1", 25, 56, 181, 22},
    {"dtpStartDate", "QDateEdit", "ImagePanel1", 210, 55, 91, 24},
    {"dtpStartTime", "QTimeEdit", "ImagePanel1", 302, 55, 85, 24},
    {"imgSun", "TClickLabel", "ImagePanel1", 25, 92, 13, 13},
    {"lblSun", "TClickLabel", "ImagePanel1", 45, 91, -1, -1},
    {"imgMon", "TClickLabel", "ImagePanel1", 73, 92, 13, 13},
    {"lblMon", "TClickLabel", "ImagePanel1", 95, 91, -1, -1},
    {"imgTun", "TClickLabel", "ImagePanel1", 126, 92, 13, 13},
    {"lblTun", "TClickLabel", "ImagePanel1", 146, 91, -1, -1},
    {"imgWen", "TClickLabel", "ImagePanel1", 177, 92, 13, 13},
    {"lblWen", "TClickLabel", "ImagePanel1", 197, 91, -1, -1},
    {"imgThu", "TClickLabel", "ImagePanel1", 232, 92, 13, 13},
    {"lblThu", "TClickLabel", "ImagePanel1", 251, 91, -1, -1},
    {"imgFri", "TClickLabel", "ImagePanel1", 283, 92, 13, 13},
    {"lblFri", "TClickLabel", "ImagePanel1", 303, 91, -1, -1},
    {"imgSat", "TClickLabel", "ImagePanel1", 331, 92, 13, 13},
    {"lblSat", "TClickLabel", "ImagePanel1", 351, 91, -1, -1},
    {"lblOpenTip", "QLabel", "ImagePanel1", 398, 28, -1, -1},
    {"imgStartOpenApp", "TClickLabel", "ImagePanel1", 398, 60, 13, 13},
    {"lblStartOpenApp", "TClickLabel", "ImagePanel1", 418, 59, -1, -1},
    {"btnBrowserStartApp", "TRdImageButton", "ImagePanel1", 654, 54, 24, 24},
    {"btnOpenStartApp", "TRdImageButton", "ImagePanel1", 677, 54, 24, 24},
    {"imgStartOpenUrl", "TClickLabel", "ImagePanel1", 398, 92, 13, 13},
    {"lblStartOpenUrl", "TClickLabel", "ImagePanel1", 418, 91, -1, -1},
    {"btnOpenStartUrl", "TRdImageButton", "ImagePanel1", 677, 86, 24, 24},
    {"imgStartUseApp", "TClickLabel", "ImagePanel1", 8, 127, 13, 13},
    {"lblStartUseApp", "TClickLabel", "ImagePanel1", 25, 125, -1, -1},
    {"Shape5", "TShape", "ImagePanel1", 25, 150, 674, 22},
    {"edSpyStartApp", "QLineEdit", "ImagePanel1", 27, 152, 648, 18},
    {"btnSpyStartApp", "TRdImageButton", "ImagePanel1", 677, 149, 24, 24},

    {"lblStopSettings", "QLabel", "ImagePanel2", 8, 5, -1, -1},
    {"imgEndType_NoEnd", "TClickLabel", "ImagePanel2", 8, 33, 13, 13},
    {"lblEndType_NoEnd", "TClickLabel", "ImagePanel2", 25, 32, -1, -1},
    {"Shape6", "TShape", "ImagePanel2", 630, 29, 51, 21},
    {"edEndSize", "QLineEdit", "ImagePanel2", 632, 31, 47, 18},
    {"Label7", "QLabel", "ImagePanel2", 684, 31, -1, -1},
    {"imgEndType_App", "TClickLabel", "ImagePanel2", 8, 68, 13, 13},
    {"dtpEndDate", "QDateEdit", "ImagePanel2", 536, 62, 91, 24},
    {"dtpEndTime", "QTimeEdit", "ImagePanel2", 628, 62, 75, 24},
    {"lblEndRecordTip", "QLabel", "ImagePanel2", 8, 100, -1, -1},
    {"imgEndRecord_ExitSelf", "TClickLabel", "ImagePanel2", 27, 123, 13, 13},
    {"lblEndRecord_ExitSelf", "TClickLabel", "ImagePanel2", 48, 122, -1, -1},
    {"imgEndRecord_ExitSystem", "TClickLabel", "ImagePanel2", 355, 123, 13, 13},
    {"lblEndRecord_ExitSystem", "TClickLabel", "ImagePanel2", 376, 122, -1, -1},

    {"lblOutput", "QLabel", "ImagePanel3", 8, 2, -1, -1},
    {"imgOutputType_Normal", "TClickLabel", "ImagePanel3", 8, 31, 13, 13},
    {"lblOutputType_Normal", "TClickLabel", "ImagePanel3", 25, 30, -1, -1},
    {"imgOutputType_New", "TClickLabel", "ImagePanel3", 8, 56, 13, 13},
    {"lblOutputType_New", "TClickLabel", "ImagePanel3", 25, 55, -1, -1},
    {"lblAutoOutputDir", "QLabel", "ImagePanel3", 25, 82, -1, -1},
    {"lblAutoOutputName", "QLabel", "ImagePanel3", 367, 82, -1, -1},

    {"lblDisplayType", "QLabel", "ImagePanel4", 6, 2, -1, -1},
    {"imgDisplaySelf", "TClickLabel", "ImagePanel4", 6, 29, 13, 13},
    {"lblDisplaySelf", "TClickLabel", "ImagePanel4", 23, 29, -1, -1},
    {"imgMinSelf", "TClickLabel", "ImagePanel4", 241, 29, 13, 13},
    {"lblMinSelf", "TClickLabel", "ImagePanel4", 258, 29, -1, -1},
    {"imgHideSelf", "TClickLabel", "ImagePanel4", 487, 29, 13, 13},
    {"lblHideSelf", "TClickLabel", "ImagePanel4", 504, 29, -1, -1},
};

// Checks the window's object name, its fixed scaled size and the absence of a system frame.
TEST(Layout, WindowHasTheScaledFixedSizeAndNoFrame)
{
    TestEnvironment env;
    TfrmMain w;
    EXPECT_EQ(w.objectName(), "frmMain");
    EXPECT_EQ(w.size(), QSize(s(876), s(634)));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the user cannot resize the window";
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    // When QT_FONT_DPI is set, the scale must be that density over 96; 144 gives 1.5.
    if (qEnvironmentVariableIsSet("QT_FONT_DPI")) {
        EXPECT_DOUBLE_EQ(g_fScale, qEnvironmentVariableIntValue("QT_FONT_DPI") / 96.0);
    }
}

TEST(Layout, ControlsThatNoTextMovesSitAtTheirScaledDesignPlace)
{
    TestEnvironment env;
    TfrmMain w;
    for (const Place &p : kFixedPlaces) {
        SCOPED_TRACE(p.name);
        QWidget *c = child(w, p.name);
        ASSERT_NE(c, nullptr);
        // The exact class name is compared, so a control replaced by a subclass or by a base class
        // fails here.
        EXPECT_STREQ(c->metaObject()->className(), p.className);
        ASSERT_NE(c->parentWidget(), nullptr);
        EXPECT_EQ(c->parentWidget()->objectName(), p.parent);
        EXPECT_EQ(c->pos(), QPoint(s(p.left), s(p.top)));
        // Labels sized to their text have a negative width in the table, so only their place is
        // checked.
        if (p.width >= 0) {
            EXPECT_EQ(c->size(), QSize(s(p.width), s(p.height)));
        }
    }
}

// The window is shown first so that isVisible reports real visibility; the four glyphs in Panel1
// must still be hidden.
TEST(Layout, GlyphTemplatesAreHiddenPicturesOfGlyphSize)
{
    TestEnvironment env;
    TfrmMain w;
    w.show();
    for (const char *name : {"imgNoCheck", "imgCheck", "imgRadioNoCheck", "imgRadioCheck"}) {
        SCOPED_TRACE(name);
        auto *glyph = childAs<TClickLabel>(w, name);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->parentWidget()->objectName(), "Panel1");
        EXPECT_EQ(glyph->size(), QSize(s(13), s(13)));
        EXPECT_TRUE(glyph->hasScaledContents());
        EXPECT_FALSE(glyph->isVisible());
    }
}

TEST(Layout, StackingPutsTheBackgroundLowestAndTheComboUnderItsBox)
{
    TestEnvironment env;
    TfrmMain w;
    const auto siblingIndex = [](const QWidget *c) {
        // Gives the position among the parent's children, which for widgets is the stacking order
        // from the bottom; the const_cast exists only because indexOf wants a non-const pointer.
        return c->parentWidget()->children().indexOf(const_cast<QWidget *>(c));
    };
    // Index 0 puts the background under every other child of the window.
    EXPECT_EQ(siblingIndex(child(w, "imgBK")), 0);
    // The combo lies inside Panel2's rectangle and is stacked below it.
    EXPECT_LT(siblingIndex(child(w, "cmbStartUstTime_Type")), siblingIndex(child(w, "Panel2")));
    // The picture buttons overlap the right end of their frames and must stay clickable.
    for (auto [button, frame] :
         {std::pair{"btnBrowserEndApp", "Shape7"}, std::pair{"btnBrowserAutoOutputDir", "Shape1"},
          std::pair{"btnHelpAutoOutputName", "Shape2"},
          std::pair{"btnBrowserStartApp", "Shape4"}}) {
        SCOPED_TRACE(button);
        // A later index stacks the button above its frame, so it gets the mouse where the two
        // overlap.
        EXPECT_GT(siblingIndex(child(w, button)), siblingIndex(child(w, frame)));
    }
}

// ---------------------------------------------------------------------------------------
// Looks

struct FontLook {
    // yaHei picks the kFontYaHei family, otherwise kFontTahoma; pixelSize is in design pixels.
    const char *name;
    bool yaHei;
    int pixelSize;
    bool bold;
};

const FontLook kFonts[] = {
    {"lblTitle", true, 14, true},
    {"lblPlan", true, 11, false},
    {"lblAudo", true, 13, true},
    {"lvPlan", true, 13, false},
    {"btnOK", true, 13, false},
    {"lblStartSettings", true, 13, true},
    {"lblStartUseTime", true, 13, false},
    {"cmbStartUstTime_Type", false, 13, false},
    {"dtpStartDate", false, 13, false},
    {"dtpEndLength", false, 13, false},
    {"lblSun", false, 12, false},
    {"lblStartOpenApp", false, 12, false},
    {"edStartOpenApp", false, 13, false},
    {"lblEndType_NoEnd", false, 13, false},
    {"lblEndType_Time", false, 13, false},
    {"Label2", false, 13, false},
    {"lblOutput", true, 13, true},
    {"lblAutoOutputDir", false, 13, false},
    {"lblDisplayType", true, 13, true},
    {"lblHideSelf", false, 13, false},
};

TEST(Layout, FontsAreTheDesignFacesAtScaledPixelSizes)
{
    TestEnvironment env;
    TfrmMain w;
    for (const FontLook &f : kFonts) {
        SCOPED_TRACE(f.name);
        const QFont font = child(w, f.name)->font();
        EXPECT_EQ(font.family(),
                  f.yaHei ? QString::fromUtf16(kFontYaHei) : QString::fromLatin1(kFontTahoma));
        // Pixel sizes are compared, so the fonts scale through ScaleSize like the geometry does.
        EXPECT_EQ(font.pixelSize(), s(f.pixelSize));
        EXPECT_EQ(font.bold(), f.bold);
    }
}

TEST(Layout, TextColoursFollowTheDesign)
{
    TestEnvironment env;
    TfrmMain w;
    const QColor grey = ColorFromBgr(kTextColor);
    // Pins the design grey once, so the table below can compare against it.
    EXPECT_EQ(grey, QColor(88, 88, 88));
    const std::pair<const char *, QColor> cases[] = {
        {"lblTitle", Qt::white},  {"lblPlan", grey},         {"lblSun", grey},
        {"lblDisplayType", grey}, {"lblEndType_Time", grey}, {"Label7", grey},
    };
    for (const auto &[name, colour] : cases) {
        SCOPED_TRACE(name);
        // Only the Active group is checked for the design colours; the Disabled group is checked
        // separately at the end.
        EXPECT_EQ(child(w, name)->palette().color(QPalette::Active, QPalette::WindowText), colour);
    }
    for (const char *name : {"btnOK", "btnCancel", "btnApply"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(child(w, name)->palette().color(QPalette::Active, QPalette::ButtonText),
                  QColor(Qt::white));
    }
    EXPECT_EQ(child(w, "edAutoOutputName")->palette().color(QPalette::Active, QPalette::Text),
              grey);
    EXPECT_EQ(child(w, "lvPlan")->palette().color(QPalette::Active, QPalette::Text),
              QColor(Qt::black));
    // Disabled labels keep the style's disabled colour.
    EXPECT_NE(child(w, "lblSun")->palette().color(QPalette::Disabled, QPalette::WindowText), grey);
}

TEST(Layout, FramesEditsAndPickersLookAsDesigned)
{
    TestEnvironment env;
    TfrmMain w;
    for (const char *name :
         {"Shape1", "Shape2", "Shape3", "Shape4", "Shape5", "Shape6", "Shape7", "Shape8"}) {
        SCOPED_TRACE(name);
        // Every frame shape draws its outline in the frame colour constant.
        EXPECT_EQ(childAs<TShape>(w, name)->penColor(), ColorFromBgr(kFrameColor));
    }
    for (const char *name :
         {"edStartUstTime_Type", "edStartOpenApp", "edStartOpenUrl", "edSpyStartApp", "edEndSize",
          "edEndApp", "edAutoOutputDir", "edAutoOutputName"}) {
        SCOPED_TRACE(name);
        auto *edit = childAs<QLineEdit>(w, name);
        EXPECT_FALSE(edit->hasFrame());
        // Of the eight edits, only edStartUstTime_Type is read-only.
        EXPECT_EQ(edit->isReadOnly(), QByteArray(name) == "edStartUstTime_Type");
    }
    // The start date cannot be set before this date.
    EXPECT_EQ(childAs<QDateEdit>(w, "dtpStartDate")->minimumDate(), QDate(2012, 11, 26));

    // The plan list is frameless, never scrolls sideways, allows one selected plan at a time and
    // has a white base.
    auto *list = childAs<QListWidget>(w, "lvPlan");
    EXPECT_EQ(list->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST(Layout, PicturesStretchAndButtonsCarryTheirCursors)
{
    TestEnvironment env;
    TfrmMain w;
    for (const char *name : {"imgBK", "imgAudo", "imgStartUseTime", "imgSat", "imgEndType_Time",
                             "imgOutputType_New", "imgHideSelf"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(childAs<QLabel>(w, name)->hasScaledContents());
    }
    // The small picture buttons keep the arrow cursor, while the three wide buttons below show a
    // pointing hand.
    for (const char *name : {"btnClose", "btnAddPlan", "btnDeletePlan", "btnClearPlan"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(child(w, name)->cursor().shape(), Qt::ArrowCursor);
    }
    for (const char *name : {"btnApply", "btnOK", "btnCancel"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(child(w, name)->cursor().shape(), Qt::PointingHandCursor);
    }
}

// ---------------------------------------------------------------------------------------
// Hidden holders

struct Holder {
    // radio tells whether the holder must be a QRadioButton or a QCheckBox; parent is the expected
    // parent's object name.
    const char *name;
    bool radio;
    const char *parent;
};

const Holder kHolders[] = {
    {"chkAudo", false, "frmMain"},
    {"rdStartUseTime", true, "ImagePanel1"},
    {"rdStartUseApp", true, "ImagePanel1"},
    {"chkSun", false, "ImagePanel1"},
    {"chkMon", false, "ImagePanel1"},
    {"chkTun", false, "ImagePanel1"},
    {"chkWen", false, "ImagePanel1"},
    {"chkThu", false, "ImagePanel1"},
    {"chkFri", false, "ImagePanel1"},
    {"chkSat", false, "ImagePanel1"},
    {"chkStartOpenApp", false, "ImagePanel1"},
    {"chkStartOpenUrl", false, "ImagePanel1"},
    {"rdEndType_NoEnd", true, "ImagePanel2"},
    {"rdEndType_Length", true, "ImagePanel2"},
    {"rdEndType_Size", true, "ImagePanel2"},
    {"rdEndType_App", true, "ImagePanel2"},
    {"rdEndType_Time", true, "ImagePanel2"},
    {"chkEndRecord_ExitSelf", false, "ImagePanel2"},
    {"chkEndRecord_ExitSystem", false, "ImagePanel2"},
    {"rdOutputType_Normal", true, "ImagePanel3"},
    {"rdOutputType_New", true, "ImagePanel3"},
    {"rdDisplaySelf", true, "ImagePanel4"},
    {"rdMinSelf", true, "ImagePanel4"},
    {"rdHideSelf", true, "ImagePanel4"},
};

// The holders are hidden buttons; showing the window makes isVisible report real visibility.
TEST(Layout, HoldersExistAndStayHiddenWhenTheWindowShows)
{
    TestEnvironment env;
    TfrmMain w;
    w.show();
    // A visible panel proves the window really is shown, so a hidden holder is hidden in its own
    // right.
    ASSERT_TRUE(child(w, "ImagePanel1")->isVisible());
    for (const Holder &h : kHolders) {
        SCOPED_TRACE(h.name);
        QWidget *c = child(w, h.name);
        ASSERT_NE(c, nullptr);
        if (h.radio)
            EXPECT_NE(qobject_cast<QRadioButton *>(c), nullptr);
        else
            EXPECT_NE(qobject_cast<QCheckBox *>(c), nullptr);
        EXPECT_EQ(c->parentWidget()->objectName(), h.parent);
        EXPECT_FALSE(c->isVisible());
    }
}

TEST(Layout, RadioHoldersExcludeEachOtherOnlyWithinTheirGroup)
{
    TestEnvironment env;
    TfrmMain w;
    // The four groups; each matches the parent of its members in kHolders.
    const std::vector<std::vector<const char *>> groups = {
        {"rdStartUseTime", "rdStartUseApp"},
        {"rdEndType_NoEnd", "rdEndType_Length", "rdEndType_Size", "rdEndType_App",
         "rdEndType_Time"},
        {"rdOutputType_Normal", "rdOutputType_New"},
        {"rdDisplaySelf", "rdMinSelf", "rdHideSelf"},
    };
    // One checked holder in every group; checking within one group leaves the others.
    for (const auto &group : groups)
        childAs<QRadioButton>(w, group.front())->setChecked(true);
    // Tries every member of every group in turn. After it is checked it is the only checked member
    // of its group, and every other group still has exactly one checked member from the initial
    // setup.
    for (const auto &group : groups) {
        for (const char *picked : group) {
            SCOPED_TRACE(picked);
            childAs<QRadioButton>(w, picked)->setChecked(true);
            for (const char *other : group)
                EXPECT_EQ(childAs<QRadioButton>(w, other)->isChecked(), other == picked) << other;
            for (const auto &otherGroup : groups) {
                if (&otherGroup == &group)
                    continue;
                int checked = 0;
                for (const char *name : otherGroup)
                    checked += childAs<QRadioButton>(w, name)->isChecked();
                EXPECT_EQ(checked, 1) << otherGroup.front();
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Texts

// Every text that LoadMainSource reads, with the controls it feeds.
struct TextTarget {
    // The control whose text is checked and the [Main] key it must come from; several controls
    // read one key, such as a hidden holder and its visible label.
    const char *control;
    const char *key;
};

const TextTarget kTextTargets[] = {
    {"lblTitle", "Title"},
    {"chkAudo", "chkAudo"},
    {"lblPlan", "gbPlan"},
    {"lblStartSettings", "gbStartSettings"},
    {"rdStartUseTime", "rdStartUseTime"},
    {"lblStartUseTime", "rdStartUseTime"},
    {"chkSun", "chkSun"},
    {"chkMon", "chkMon"},
    {"chkTun", "chkTun"},
    {"chkWen", "chkWen"},
    {"chkThu", "chkThu"},
    {"chkFri", "chkFri"},
    {"chkSat", "chkSat"},
    {"lblSun", "chkSun"},
    {"lblMon", "chkMon"},
    {"lblTun", "chkTun"},
    {"lblWen", "chkWen"},
    {"lblThu", "chkThu"},
    {"lblFri", "chkFri"},
    {"lblSat", "chkSat"},
    {"lblOpenTip", "lblOpenTip"},
    {"chkStartOpenApp", "chkStartOpenApp"},
    {"chkStartOpenUrl", "chkStartOpenUrl"},
    {"lblStartOpenApp", "chkStartOpenApp"},
    {"lblStartOpenUrl", "chkStartOpenUrl"},
    {"rdStartUseApp", "rdStartUseApp"},
    {"lblStartUseApp", "rdStartUseApp"},
    {"lblStopSettings", "gbStopSettings"},
    {"rdEndType_NoEnd", "rdEndType_NoEnd"},
    {"rdEndType_Length", "rdEndType_Length"},
    {"rdEndType_Size", "rdEndType_Size"},
    {"rdEndType_App", "rdEndType_App"},
    {"rdEndType_Time", "rdEndType_Time"},
    {"lblEndRecordTip", "lblEndRecordTip"},
    {"chkEndRecord_ExitSelf", "chkEndRecord_ExitSelf"},
    {"chkEndRecord_ExitSystem", "chkEndRecord_ExitSystem"},
    {"lblEndRecord_ExitSelf", "chkEndRecord_ExitSelf"},
    {"lblEndRecord_ExitSystem", "chkEndRecord_ExitSystem"},
    {"lblEndType_NoEnd", "rdEndType_NoEnd"},
    {"lblEndType_Length", "rdEndType_Length"},
    {"lblEndType_Size", "rdEndType_Size"},
    {"lblEndType_App", "rdEndType_App"},
    {"lblEndType_Time", "rdEndType_Time"},
    {"lblOutput", "gbOutput"},
    {"rdOutputType_Normal", "rdOutputType_Normal"},
    {"rdOutputType_New", "rdOutputType_New"},
    {"lblOutputType_Normal", "rdOutputType_Normal"},
    {"lblOutputType_New", "rdOutputType_New"},
    {"lblAutoOutputDir", "lblAutoOutputDir"},
    {"lblAutoOutputName", "lblAutoOutputName"},
    {"lblDisplayType", "gbDisplayType"},
    {"rdDisplaySelf", "rdDisplaySelf"},
    {"rdMinSelf", "rdMinSelf"},
    {"rdHideSelf", "rdHideSelf"},
    {"lblDisplaySelf", "rdDisplaySelf"},
    {"lblMinSelf", "rdMinSelf"},
    {"lblHideSelf", "rdHideSelf"},
    {"btnOK", "btnOK"},
    {"btnCancel", "btnCancel"},
    {"btnApply", "btnApply"},
};

// The combo's three items read these keys, in this order.
const char *const kComboKeys[] = {"cmbStartUstTime_Type_0", "cmbStartUstTime_Type_1",
                                  "cmbStartUstTime_Type_2"};

// Returns the text of a label, of a standard button or the caption of a picture button, tried in
// that order; any other class fails the test and gives an empty string.
QString textOf(const QWidget *c)
{
    if (auto *label = qobject_cast<const QLabel *>(c))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(c))
        return button->text();
    if (auto *picture = qobject_cast<const TRdImageButton *>(c))
        return picture->caption();
    ADD_FAILURE() << "no text on " << c->objectName().toStdString();
    return QString();
}

QStringList comboItems(const TfrmMain &w)
{
    auto *combo = childAs<QComboBox>(w, "cmbStartUstTime_Type");
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

TEST(LayoutTexts, EveryControlGetsTheTextOfItsOwnKey)
{
    TestEnvironment env;
    // Each value names its key, so a text that lands on the wrong control shows.
    QByteArray file = "[Main]\r\n";
    // The lines end in CRLF like the shipped file, and no other section is written.
    for (const TextTarget &t : kTextTargets)
        file += QByteArray(t.key) + "=<" + t.key + ">\r\n";
    for (const char *key : kComboKeys)
        file += QByteArray(key) + "=<" + key + ">\r\n";
    env.writeProgramFile(kLangFile, file);

    TfrmMain w;
    for (const TextTarget &t : kTextTargets) {
        SCOPED_TRACE(t.control);
        EXPECT_EQ(textOf(child(w, t.control)), QStringLiteral("<%1>").arg(t.key));
    }
    // The Title key also feeds the window title and ApplicationTitle, not only lblTitle.
    EXPECT_EQ(w.windowTitle(), "<Title>");
    EXPECT_EQ(ApplicationTitle(), "<Title>");
    EXPECT_EQ(comboItems(w), QStringList({"<cmbStartUstTime_Type_0>", "<cmbStartUstTime_Type_1>",
                                          "<cmbStartUstTime_Type_2>"}));
}

TEST(LayoutTexts, ShippedEnglishTextsReachTheWindow)
{
    TestEnvironment env;
    TfrmMain w;
    EXPECT_EQ(w.windowTitle(), "Auto Record Settings");
    EXPECT_EQ(ApplicationTitle(), "Auto Record Settings");
    EXPECT_EQ(textOf(child(w, "lblTitle")), "Auto Record Settings");
    EXPECT_EQ(textOf(child(w, "lblPlan")), "Recording plans");
    EXPECT_EQ(textOf(child(w, "lblSun")), "Sun");
    EXPECT_EQ(textOf(child(w, "chkSat")), "Sat");
    EXPECT_EQ(textOf(child(w, "lblEndType_NoEnd")), "No automatic stop");
    EXPECT_EQ(textOf(child(w, "lblOutputType_Normal")), "Use the recorder's output settings");
    EXPECT_EQ(textOf(child(w, "lblAudo")), "") << "filled when a plan is selected";
    EXPECT_EQ(comboItems(w), QStringList({"Once", "Every day", "On selected days"}));
    // The combo starts on its first item.
    EXPECT_EQ(childAs<QComboBox>(w, "cmbStartUstTime_Type")->currentIndex(), 0);
    EXPECT_EQ(childAs<TRdImageButton>(w, "btnOK")->caption(), "OK");
    EXPECT_EQ(childAs<TRdImageButton>(w, "btnCancel")->caption(), "Cancel");
    EXPECT_EQ(childAs<TRdImageButton>(w, "btnApply")->caption(), "Apply");
    // The two unit labels are not translated.
    EXPECT_EQ(textOf(child(w, "Label2")), "HH:MM:SS");
    EXPECT_EQ(textOf(child(w, "Label7")), "MB");
}

TEST(LayoutTexts, EveryTextLabelButOneFitsItsText)
{
    TestEnvironment env;
    TfrmMain w;
    int textLabels = 0;
    // findChildren returns every QLabel below the window, pictures and labels inside panels
    // included.
    for (QLabel *label : w.findChildren<QLabel *>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        // kAutoSizeProperty is a dynamic property that marks the labels the window sizes to their
        // text.
        const bool autoSized = label->property(TfrmMain::kAutoSizeProperty).toBool();
        // Picture labels and lblEndType_Time are skipped, but they must not carry the property.
        if (label->hasScaledContents() || label->objectName() == "lblEndType_Time") {
            EXPECT_FALSE(autoSized);
            continue;
        }
        ++textLabels;
        EXPECT_TRUE(autoSized);
        EXPECT_FALSE(label->wordWrap());
        EXPECT_EQ(label->size(), label->sizeHint());
    }
    // Guards against a loop that found no text labels, which would pass without checking anything.
    EXPECT_GT(textLabels, 0);
    auto *fixed = childAs<QLabel>(w, "lblEndType_Time");
    EXPECT_TRUE(fixed->wordWrap());
    // lblEndType_Time keeps a fixed two-line box of 157 × 32 design pixels at top 66.
    EXPECT_EQ(fixed->size(), QSize(s(157), s(32)));
    EXPECT_EQ(fixed->y(), s(66));
}

TEST(LayoutTexts, MissingLanguageFileGivesQuestionMarksEverywhere)
{
    TestEnvironment env;
    // Removing the provided file leaves every lookup without a source.
    ASSERT_TRUE(QFile::remove(env.programDir() + kLangFile));
    TfrmMain w;
    for (const TextTarget &t : kTextTargets) {
        SCOPED_TRACE(t.control);
        EXPECT_EQ(textOf(child(w, t.control)), "???");
    }
    EXPECT_EQ(w.windowTitle(), "???");
    EXPECT_EQ(ApplicationTitle(), "???");
    EXPECT_EQ(comboItems(w), QStringList({"???", "???", "???"}));
    EXPECT_EQ(textOf(child(w, "lblAudo")), "");
}

TEST(LayoutTexts, EmptyValueGivesAnEmptyCaption)
{
    TestEnvironment env;
    // Four [Main] values are emptied in the shipped file; the rest, such as btnCancel, keep their
    // English text.
    env.writeProgramFile(
        kLangFile,
        englishWith(
            {{"btnOK", ""}, {"gbPlan", ""}, {"chkSun", ""}, {"cmbStartUstTime_Type_1", ""}}));
    TfrmMain w;
    EXPECT_EQ(childAs<TRdImageButton>(w, "btnOK")->caption(), "");
    EXPECT_EQ(textOf(child(w, "lblPlan")), "");
    EXPECT_EQ(textOf(child(w, "chkSun")), "");
    // chkSun feeds both the hidden holder and its label, so both go empty.
    EXPECT_EQ(textOf(child(w, "lblSun")), "");
    EXPECT_EQ(comboItems(w), QStringList({"Once", "", "On selected days"}));
    EXPECT_EQ(childAs<TRdImageButton>(w, "btnCancel")->caption(), "Cancel");
}

// ---------------------------------------------------------------------------------------
// Wrap rules

struct WrapRule {
    // The label, its [Main] key, the widest single-line width in design pixels before it wraps,
    // and its top once it has wrapped.
    const char *label;
    const char *key;
    int limit;
    int top;
};

const WrapRule kWrapRules[] = {
    {"lblPlan", "gbPlan", 130, 35},
    {"lblEndType_Length", "rdEndType_Length", 135, 25},
    {"lblEndType_Size", "rdEndType_Size", 150, 25},
    {"lblEndType_App", "rdEndType_App", 200, 57},
};

// A text without blanks at its ends (the language file drops those) that makes the label
// exactly `width` wide on one line, measured with the label itself.
std::optional<QString> textOfWidth(QLabel *probe, int width)
{
    // The characters differ in width, so two runs of them can reach a wanted width in small steps.
    const QString fillers = QStringLiteral("ilmW1.");
    for (int a = 0; a < fillers.size(); ++a) {
        for (int b = 0; b < fillers.size(); ++b) {
            // This makes up to 6 × 6 × 60 × 20 trials. The inner loop stops as soon as the label
            // is too wide, relying on more filler never making it narrower.
            for (int n = 0; n < 60; ++n) {
                for (int m = 0; m < 20; ++m) {
                    // The text starts with a word and continues only with filler characters, none
                    // of them a blank.
                    const QString text =
                        QStringLiteral("Stop") + QString(n, fillers[a]) + QString(m, fillers[b]);
                    probe->setText(text);
                    // adjustSize gives the probe label its size hint for the current text, in the
                    // label's own font.
                    probe->adjustSize();
                    if (probe->width() == width)
                        return text;
                    if (probe->width() > width)
                        break;
                }
            }
        }
    }
    // No combination hit the width exactly; the caller asserts on this.
    return std::nullopt;
}

TEST(LayoutWrap, LabelsWrapOnlyWhenStrictlyWiderThanTheirRoom)
{
    // Find texts exactly as wide as each limit and one pixel wider, with the real fonts.
    std::vector<std::pair<QString, QString>> atLimit, overLimit;
    {
        // The probe window lives in its own environment and scope, so its changed label texts
        // cannot reach the windows under test.
        TestEnvironment env;
        TfrmMain probe;
        for (const WrapRule &r : kWrapRules) {
            auto *label = childAs<QLabel>(probe, r.label);
            // One text exactly at the scaled limit and one a single pixel over it.
            const auto exact = textOfWidth(label, s(r.limit));
            const auto wider = textOfWidth(label, s(r.limit) + 1);
            ASSERT_TRUE(exact && wider) << r.label;
            atLimit.emplace_back(r.key, *exact);
            overLimit.emplace_back(r.key, *wider);
        }
    }

    struct Design {
        int left, top;
    };
    // The design top-left of each label, in kWrapRules order, used for the unwrapped tops and the
    // left edges.
    const Design design[] = {{11, 47}, {156, 32}, {472, 32}, {25, 66}};
    {
        TestEnvironment env;
        env.writeProgramFile(kLangFile, englishWith(atLimit));
        TfrmMain w;
        for (size_t i = 0; i < std::size(kWrapRules); ++i) {
            const WrapRule &r = kWrapRules[i];
            SCOPED_TRACE(r.label);
            auto *label = childAs<QLabel>(w, r.label);
            // At the limit the label keeps its single-line size to its text and its design top.
            EXPECT_EQ(label->width(), s(r.limit));
            EXPECT_EQ(label->y(), s(design[i].top));
            EXPECT_FALSE(label->wordWrap());
            EXPECT_TRUE(label->property(TfrmMain::kAutoSizeProperty).toBool());
        }
    }
    {
        TestEnvironment env;
        env.writeProgramFile(kLangFile, englishWith(overLimit));
        TfrmMain w;
        for (const WrapRule &r : kWrapRules) {
            SCOPED_TRACE(r.label);
            auto *label = childAs<QLabel>(w, r.label);
            // One pixel over, the label becomes a fixed box as wide as the limit and 32 design
            // pixels high. It moves to the rule's top and loses the auto-size property.
            EXPECT_EQ(label->size(), QSize(s(r.limit), s(32)));
            EXPECT_EQ(label->y(), s(r.top));
            EXPECT_TRUE(label->wordWrap());
            EXPECT_FALSE(label->property(TfrmMain::kAutoSizeProperty).toBool());
        }
        // Neither wrap rule moves a label sideways except through the placement.
        EXPECT_EQ(child(w, "lblPlan")->x(), s(design[0].left));
        EXPECT_EQ(child(w, "lblEndType_App")->x(), s(design[3].left));
    }
}

// ---------------------------------------------------------------------------------------
// Placement

int stopRowFreeRoom(const TfrmMain &w)
{
    // The room left in the first stop row between the no-end label's right edge and the size
    // picture, after the four widths of the length group and a further s(15).
    return child(w, "imgEndType_Size")->x() - rightOf(child(w, "lblEndType_NoEnd")) -
           child(w, "imgEndType_Length")->width() - child(w, "lblEndType_Length")->width() -
           child(w, "dtpEndLength")->width() - child(w, "Label2")->width() - s(15);
}

TEST(LayoutPlacement, FramesEditsAndButtonsFollowTheirLabels)
{
    TestEnvironment env;
    // Long captions push the frames right; the frames still end where the layout wants.
    env.writeProgramFile(kLangFile, englishWith({{"chkStartOpenApp", "Open this program first"},
                                                 {"lblAutoOutputDir", "Save into folder"},
                                                 {"lblAutoOutputName", "Name the file as"}}));
    TfrmMain w;
    // One framed row: its label, frame, edit and button. gap is the space after the label;
    // frameRight is the frame's fixed right edge, or -1 when another rule fixes it.
    struct Framed {
        const char *label, *frame, *edit, *button;
        int gap, frameRight;
    };
    const Framed rows[] = {
        {"lblAutoOutputDir", "Shape1", "edAutoOutputDir", "btnBrowserAutoOutputDir", 5, 350},
        {"lblAutoOutputName", "Shape2", "edAutoOutputName", "btnHelpAutoOutputName", 5, 695},
        {"lblEndType_App", "Shape7", "edEndApp", "btnBrowserEndApp", 5, -1},
    };
    for (const Framed &r : rows) {
        SCOPED_TRACE(r.frame);
        QWidget *frame = child(w, r.frame);
        QWidget *edit = child(w, r.edit);
        // The frame starts a fixed gap after its label's right edge, so a longer caption moves it
        // right.
        EXPECT_EQ(frame->x(), rightOf(child(w, r.label)) + s(r.gap));
        if (r.frameRight >= 0) {
            EXPECT_EQ(rightOf(frame), s(r.frameRight));
        }
        // The edit sits 3 pixels inside the frame and is 27 pixels narrower, leaving room for the
        // button over the frame's right end.
        EXPECT_EQ(edit->x(), frame->x() + s(3));
        EXPECT_EQ(edit->width(), frame->width() - s(27));
        // The button ends 2 pixels past the frame's right edge, overlapping it.
        EXPECT_EQ(rightOf(child(w, r.button)), rightOf(frame) + s(2));
    }
    // Shape7 has no fixed right edge; it stops 20 pixels before the time option's picture.
    EXPECT_EQ(rightOf(child(w, "Shape7")), child(w, "imgEndType_Time")->x() - s(20));

    QWidget *shape4 = child(w, "Shape4");
    QWidget *shape3 = child(w, "Shape3");
    EXPECT_EQ(shape4->x(), rightOf(child(w, "lblStartOpenApp")) + s(10));
    EXPECT_GT(shape4->x(), s(538)) << "the long caption must have moved the frame";
    // Shape4 still ends at 700 however far its caption pushes its left edge, so it gets narrower.
    EXPECT_EQ(rightOf(shape4), s(700));
    // The URL frame copies the application frame's left edge and width, so the two rows stay
    // aligned.
    EXPECT_EQ(shape3->x(), shape4->x());
    EXPECT_EQ(shape3->width(), shape4->width());
    EXPECT_EQ(child(w, "edStartOpenApp")->x(), shape4->x() + s(3));
    EXPECT_EQ(rightOf(child(w, "edStartOpenApp")), child(w, "btnBrowserStartApp")->x() - s(2));
    EXPECT_EQ(child(w, "edStartOpenUrl")->x(), shape3->x() + s(3));
    EXPECT_EQ(rightOf(child(w, "edStartOpenUrl")), child(w, "btnOpenStartUrl")->x() - s(2));
}

TEST(LayoutPlacement, StopRowsAreLaidOutFromTheRight)
{
    TestEnvironment env;
    TfrmMain w;
    // First row: size option against the size field, the length group centred in the gap.
    EXPECT_EQ(rightOf(child(w, "lblEndType_Size")), child(w, "edEndSize")->x() - s(5));
    EXPECT_EQ(rightOf(child(w, "imgEndType_Size")), child(w, "lblEndType_Size")->x() - s(5));
    // The free room is whatever is left once the fixed parts of the row are placed.
    const int freeRoom = stopRowFreeRoom(w);
    EXPECT_GE(freeRoom, 0) << "the English texts fit the first row";
    // The length group starts half the free room after the no-end label: a room of 20 puts it 10
    // pixels to the right of that label.
    EXPECT_EQ(child(w, "imgEndType_Length")->x(),
              rightOf(child(w, "lblEndType_NoEnd")) + freeRoom / 2);
    EXPECT_EQ(child(w, "lblEndType_Length")->x(), rightOf(child(w, "imgEndType_Length")) + s(5));
    EXPECT_EQ(child(w, "dtpEndLength")->x(), rightOf(child(w, "lblEndType_Length")) + s(5));
    EXPECT_EQ(child(w, "Label2")->x(), rightOf(child(w, "dtpEndLength")) + s(3));
    // Second row: the time option against the stop date.
    EXPECT_EQ(rightOf(child(w, "lblEndType_Time")), child(w, "dtpEndDate")->x() - s(5));
    EXPECT_EQ(rightOf(child(w, "imgEndType_Time")), child(w, "lblEndType_Time")->x() - s(5));
}

TEST(LayoutPlacement, NegativeFreeRoomMovesTheLengthGroupLeftByHalfTheShortfall)
{
    // Measure the first row with the English texts, then choose a "no end" caption that
    // leaves an odd, negative free room (ideally -7), so that the halving shows its rounding.
    QString caption;
    int expectedRoom = 0;
    {
        TestEnvironment env;
        TfrmMain probe;
        auto *noEnd = childAs<QLabel>(probe, "lblEndType_NoEnd");
        // Adding back the no-end label's width gives the room without it, so any caption's room is
        // this value minus the caption's width.
        const int roomWithoutNoEnd = stopRowFreeRoom(probe) + noEnd->width();
        std::optional<int> best;
        // The outer loop ends early once -7 itself is found.
        for (int n = 0; n < 80 && !(best && *best == -7); ++n) {
            for (int m = 0; m < 12; ++m) {
                // Appending wide m and narrow i characters moves the width in both large and small
                // steps.
                const QString text = QStringLiteral("No automatic stop at all") +
                                     QString(n, QChar('m')) + QString(m, QChar('i'));
                noEnd->setText(text);
                noEnd->adjustSize();
                const int room = roomWithoutNoEnd - noEnd->width();
                // Only odd negative rooms are kept, preferring the one nearest -7.
                if (room < 0 && room % 2 != 0 &&
                    (!best || std::abs(room + 7) < std::abs(*best + 7))) {
                    best = room;
                    caption = text;
                }
            }
        }
        ASSERT_TRUE(best.has_value());
        expectedRoom = *best;
    }

    TestEnvironment env;
    env.writeProgramFile(kLangFile, englishWith({{"rdEndType_NoEnd", caption}}));
    TfrmMain w;
    // The real window must see the same room as the probe did, or the halving below cannot be
    // checked.
    ASSERT_EQ(stopRowFreeRoom(w), expectedRoom);
    const int noEndRight = rightOf(child(w, "lblEndType_NoEnd"));
    // The fraction is dropped toward zero: a room of -7 moves the group 3 pixels left.
    EXPECT_EQ(noEndRight - child(w, "imgEndType_Length")->x(), -expectedRoom / 2);
    // The picture starts left of the no-end label's right edge, so the group reaches back over the
    // end of that label.
    EXPECT_LT(child(w, "imgEndType_Length")->x(), noEndRight);
    EXPECT_EQ(child(w, "lblEndType_Length")->x(), rightOf(child(w, "imgEndType_Length")) + s(5));
}

// ---------------------------------------------------------------------------------------
// The shipped English language file

TEST(EnglishFile, HoldsEveryKeyWithAText)
{
    // Reads the shipped file with the platform's profile reader, not through GetLangString.
    const auto lang = platform::ProfileDocument::load(kShippedEnglish);
    for (const auto &[section, keys] : testing_support::kLanguageKeys) {
        for (const char *key : keys) {
            SCOPED_TRACE(std::string(section) + "/" + key);
            // Every listed key must exist with a non-empty value, so a missing key and an empty
            // one fail alike.
            EXPECT_FALSE(lang.value(section, key, QString()).isEmpty());
        }
    }
    EXPECT_EQ(lang.value("Product", "Company Name", QString()), "Norvik");
    EXPECT_EQ(lang.value("Main", "Title", QString()), "Auto Record Settings");
}

// The percent sequences of a template other than "%%".
QStringList placeholders(const QString &text)
{
    QStringList found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        // A doubled percent is skipped whole. Any other percent yields itself and the next
        // character, or just "%" at the end of the text, so "100%% %s" gives only "%s".
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        found << text.mid(i, 2);
        ++i;
    }
    return found;
}

TEST(EnglishFile, TemplatesHoldExactlyTheirOnePlaceholder)
{
    const auto lang = platform::ProfileDocument::load(kShippedEnglish);
    const struct {
        const char *section, *key, *placeholder;
    } templates[] = {{"Main", "lblAudo", "%s"},
                     {"Main", "strNewPlan", "%d"},
                     {"msgMain", "strErrorExistsPlanName", "%s"}};
    for (const auto &t : templates) {
        SCOPED_TRACE(t.key);
        // Exactly one placeholder of the listed kind is allowed, so a second one or a different
        // one fails.
        EXPECT_EQ(placeholders(lang.value(t.section, t.key, QString())),
                  QStringList{t.placeholder});
    }
}

TEST(EnglishFile, IsPlainTextWithWindowsLineEndsAndNoQuotedValues)
{
    const QByteArray bytes = testing_support::ReadFileBytes(kShippedEnglish);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
    EXPECT_FALSE(bytes.startsWith("\xFF\xFE"));
    // The last line must be terminated too.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            // Every line feed must follow a carriage return.
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare line feed at byte " << i;
        }
    }
    // A value enclosed in quotes would lose them on reading.
    const QRegularExpression quoted(QStringLiteral("^[^=\\[]+=\\s*([\"']).*\\1\\s*$"),
                                    QRegularExpression::MultilineOption);
    // Carriage returns are removed first so that $ in multiline mode matches at each line end. The
    // key part excludes '[' and '=', which skips section headers. The back-reference requires the
    // same quote at both ends of the value.
    const auto match = quoted.match(QString::fromUtf8(bytes).remove('\r'));
    EXPECT_FALSE(match.hasMatch()) << match.captured(0).toStdString();
}

} // namespace
