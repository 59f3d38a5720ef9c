// The editor driven as a user drives it: clicks on glyphs and labels, typing, the kind list.
#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/RdImageButton.h"
#include "plans/PlanConfig.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

#include <functional>
#include <memory>

using testing_support::TestEnvironment;

namespace {

// Tests for the plan editor window that drive it through clicks, typing and direct calls, then
// check the holder buttons, the glyph pictures, which controls are enabled and the plans it reads
// back. A fixture fixes the clock to kNow, builds one TfrmMain per test, gives each glyph template
// a distinct colour, shows the window and loads the default plan. Its helpers find widgets by
// object name, click their centres, say which template a glyph copies and pick entries from the
// start-time kind list. The later tests send plans through SettingsToUI and GetUiSettings and
// check the recorded warning messages, followed by free-standing tests of the time-text
// conversions and EnsureValidDir.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 30, 15, 250));

// Builds a 13 by 13 pixmap filled with one colour, so each template picture compares equal only to
// a copy of itself.
QPixmap Swatch(Qt::GlobalColor colour)
{
    QPixmap pm(13, 13);
    pm.fill(colour);
    return pm;
}

// Each test gets a fresh window; helpers are public so the lambdas in the table-driven cases can
// call them through an EditorTest reference.
class EditorTest : public ::testing::Test
{
public: // the table-driven cases below reach the fixture's helpers

    void SetUp() override
    {
        // Freezing the clock makes every date or time taken from "now" equal kNow, which the
        // defaults and fallback checks compare against.
        platform::SetClockOverride(kNow);
        w = std::make_unique<TfrmMain>();
        // Templates told apart by colour, so a glyph shows which one it copies; a skin
        // loaded when the window shows replaces them with its own, distinct pictures.
        label("imgCheck")->setPixmap(Swatch(Qt::red));
        label("imgNoCheck")->setPixmap(Swatch(Qt::white));
        label("imgRadioCheck")->setPixmap(Swatch(Qt::blue));
        label("imgRadioNoCheck")->setPixmap(Swatch(Qt::gray));
        // The window is shown after the templates are set, and the test waits for it to be exposed
        // so that clicks and popups reach real, mapped widgets.
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // Loading the default plan after showing puts every test at the same starting state that
        // DefaultsOfANewPlan checks.
        TAutoStartParam defaults = plans::DefaultAutoStartParam();
        w->SettingsToUI(&defaults);
        // Clears the messages recorded so far, so a test that counts warnings sees only those its
        // own actions produced.
        platform::Dialogs::resetScript();
    }

    // Destroys the window while env, declared before it, still exists.
    void TearDown() override { w.reset(); }

    // Looks a child up by object name and type; a missing or mistyped widget records a non-fatal
    // failure that names it and returns null.
    template <class T = QWidget> T *find(const char *name)
    {
        T *widget = w->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLabel *label(const char *name) { return find<QLabel>(name); }
    QAbstractButton *holder(const char *name) { return find<QAbstractButton>(name); }
    // These buttons are checked through isButtonEnabled rather than QWidget::isEnabled.
    TRdImageButton *button(const char *name) { return find<TRdImageButton>(name); }

    // Sends a left click to the widget's centre, in its own coordinates, just as a user clicking
    // the control would.
    void click(const char *name)
    {
        QWidget *target = find(name);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    }

    // Which template the glyph shows: "check", "nocheck", "radio", "noradio" or "?".
    std::string glyph(const char *name)
    {
        // The glyph's pixmap is compared by image content against each of the four template labels
        // in turn; the first match names the result.
        const QImage shown = label(name)->pixmap().toImage();
        const std::pair<const char *, const char *> templates[] = {
            {"imgCheck", "check"},
            {"imgNoCheck", "nocheck"},
            {"imgRadioCheck", "radio"},
            {"imgRadioNoCheck", "noradio"}};
        for (const auto &t : templates) {
            // A null shown image never matches, so a glyph with no picture gives "?" even if a
            // template also has none.
            if (!shown.isNull() && shown == label(t.first)->pixmap().toImage())
                return t.second;
        }
        return "?";
    }

    // Picks an entry of the start-time kind list the way a user does: open the popup with the
    // button, click the row, wait for the popup to close.
    void chooseKind(int index)
    {
        click("btnStartUstTime_Type");
        auto *combo = find<QComboBox>("cmbStartUstTime_Type");
        QAbstractItemView *view = combo->view();
        ASSERT_EVENTUALLY(view->isVisible());
        // visualRect is in viewport coordinates, so the click goes to the viewport at the row's
        // centre.
        const QRect row = view->visualRect(view->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        ASSERT_EVENTUALLY(!view->isVisible());
    }

    // Reads the editor into a fresh plan and records a failure when GetUiSettings returns
    // something other than expectOk; the plan is returned either way.
    TAutoStartParam read(bool expectOk = true)
    {
        TAutoStartParam p;
        EXPECT_EQ(w->GetUiSettings(&p), expectOk);
        return p;
    }

    // Gives the home and temporary folders that the output-folder checks compare with.
    TestEnvironment env;
    std::unique_ptr<TfrmMain> w;
};

// The defaults of a new plan, as the editor shows them.
TEST_F(EditorTest, DefaultsOfANewPlan)
{
    EXPECT_TRUE(holder("rdStartUseTime")->isChecked());
    EXPECT_EQ(glyph("imgStartUseTime"), "radio");
    EXPECT_EQ(glyph("imgStartUseApp"), "noradio");
    EXPECT_EQ(find<QComboBox>("cmbStartUstTime_Type")->currentIndex(), 0);
    EXPECT_EQ(find<QLineEdit>("edStartUstTime_Type")->text(), "Once");
    EXPECT_EQ(find<QDateEdit>("dtpStartDate")->date(), kNow.date());
    EXPECT_EQ(find<QTimeEdit>("dtpStartTime")->time(), kNow.time());
    // With the default kind "Once" every week-day holder is unticked and disabled.
    for (const char *day : {"chkSun", "chkMon", "chkTun", "chkWen", "chkThu", "chkFri", "chkSat"}) {
        EXPECT_FALSE(holder(day)->isChecked()) << day;
        EXPECT_FALSE(holder(day)->isEnabled()) << day;
    }
    EXPECT_FALSE(holder("chkStartOpenApp")->isChecked());
    EXPECT_FALSE(holder("chkStartOpenUrl")->isChecked());
    EXPECT_TRUE(find<QLineEdit>("edStartOpenApp")->text().isEmpty());
    EXPECT_FALSE(find<QLineEdit>("edStartOpenApp")->isEnabled());
    EXPECT_TRUE(holder("rdEndType_NoEnd")->isChecked());
    EXPECT_EQ(glyph("imgEndType_NoEnd"), "radio");
    EXPECT_EQ(find<QTimeEdit>("dtpEndLength")->time(), QTime(0, 5, 0));
    EXPECT_EQ(find<QLineEdit>("edEndSize")->text(), "30");
    EXPECT_TRUE(holder("chkEndRecord_ExitSelf")->isChecked());
    EXPECT_FALSE(holder("chkEndRecord_ExitSelf")->isEnabled()) << "no stop: after-stop disabled";
    EXPECT_EQ(glyph("imgEndRecord_ExitSelf"), "check");
    EXPECT_FALSE(holder("chkEndRecord_ExitSystem")->isChecked());
    EXPECT_TRUE(holder("rdOutputType_Normal")->isChecked());
    // Showing the defaults fills the folder field with the home Music folder and creates that
    // folder.
    EXPECT_EQ(find<QLineEdit>("edAutoOutputDir")->text(), env.homeDir() + "Music/");
    EXPECT_TRUE(QDir(env.homeDir() + "Music").exists());
    EXPECT_FALSE(find<QLineEdit>("edAutoOutputDir")->isEnabled());
    EXPECT_EQ(find<QLineEdit>("edAutoOutputName")->text(), "Record%Y-%M-%D-%T");
    EXPECT_FALSE(find<QLineEdit>("edAutoOutputName")->isEnabled());
    EXPECT_TRUE(holder("rdHideSelf")->isChecked());
    EXPECT_EQ(glyph("imgHideSelf"), "radio");
    EXPECT_EQ(glyph("imgDisplaySelf"), "noradio");
    EXPECT_TRUE(holder("chkAudo")->isChecked());
    EXPECT_EQ(glyph("imgAudo"), "check");
}

// One expected outcome per stop kind: the control that is clicked, the holder that should end up
// selected, and which stop fields plus the after-stop group should be enabled.
struct StopRow {
    const char *label;
    const char *holder;
    bool length, size, app, time, afterStop;
};

TEST_F(EditorTest, EachStopKindEnablesItsRow)
{
    // The last two rows click glyphs instead of labels; the no-stop row is the only one that
    // disables the after-stop group.
    const StopRow rows[] = {
        {"lblEndType_Length", "rdEndType_Length", true, false, false, false, true},
        {"lblEndType_Size", "rdEndType_Size", false, true, false, false, true},
        {"lblEndType_App", "rdEndType_App", false, false, true, false, true},
        {"lblEndType_Time", "rdEndType_Time", false, false, false, true, true},
        {"imgEndType_NoEnd", "rdEndType_NoEnd", false, false, false, false, false},
        {"imgEndType_Time", "rdEndType_Time", false, false, false, true, true},
    };
    // holders and glyphs are parallel: index i names the same stop kind in both, so exactly one
    // pair must show as selected.
    const char *holders[] = {"rdEndType_NoEnd", "rdEndType_Length", "rdEndType_Size",
                             "rdEndType_App", "rdEndType_Time"};
    const char *glyphs[] = {"imgEndType_NoEnd", "imgEndType_Length", "imgEndType_Size",
                            "imgEndType_App", "imgEndType_Time"};
    // After-stop ticks survive being disabled.
    click("lblEndType_Length");
    // With a length stop the after-stop group is usable, so the system-exit tick can be set here;
    // the self-exit tick is already on by default.
    click("lblEndRecord_ExitSystem");
    for (const StopRow &r : rows) {
        click(r.label);
        SCOPED_TRACE(r.label);
        for (int i = 0; i < 5; ++i) {
            // A holder counts as selected only when its name matches the row's holder string.
            const bool selected = std::string(holders[i]) == r.holder;
            EXPECT_EQ(holder(holders[i])->isChecked(), selected) << holders[i];
            EXPECT_EQ(glyph(glyphs[i]), selected ? "radio" : "noradio") << glyphs[i];
        }
        EXPECT_EQ(find("dtpEndLength")->isEnabled(), r.length);
        EXPECT_EQ(find("edEndSize")->isEnabled(), r.size);
        EXPECT_EQ(find("edEndApp")->isEnabled(), r.app);
        EXPECT_EQ(button("btnBrowserEndApp")->isButtonEnabled(), r.app);
        EXPECT_EQ(find("dtpEndDate")->isEnabled(), r.time);
        EXPECT_EQ(find("dtpEndTime")->isEnabled(), r.time);
        // The tip label follows the after-stop group's enable state.
        EXPECT_EQ(find("lblEndRecordTip")->isEnabled(), r.afterStop);
        for (const char *name : {"chkEndRecord_ExitSelf", "imgEndRecord_ExitSelf",
                                 "lblEndRecord_ExitSelf", "chkEndRecord_ExitSystem",
                                 "imgEndRecord_ExitSystem", "lblEndRecord_ExitSystem"})
            EXPECT_EQ(find(name)->isEnabled(), r.afterStop) << name;
        // Both ticks stay on in every row, including no-stop where they are disabled.
        EXPECT_TRUE(holder("chkEndRecord_ExitSelf")->isChecked());
        EXPECT_TRUE(holder("chkEndRecord_ExitSystem")->isChecked());
    }
}

// Expected state for one start-time kind: its list index, the text the read-only field shows, and
// whether the week days or the start date are usable.
struct KindRow {
    int index;
    const char *text;
    bool days, date;
};

TEST_F(EditorTest, EachStartTimeKindEnablesDaysOrDate)
{
    // Index 2 comes both first and last, so the days are seen enabled, then disabled by the other
    // kinds, then enabled again.
    const KindRow rows[] = {
        {2, "On selected days", true, false},
        {1, "Every day", false, false},
        {0, "Once", false, true},
        {2, "On selected days", true, false},
    };
    // A usable day label is drawn in this colour; a disabled one in any other.
    const QColor usable = ColorFromBgr(kTextColor);
    for (const KindRow &r : rows) {
        chooseKind(r.index);
        SCOPED_TRACE(r.text);
        EXPECT_EQ(find<QComboBox>("cmbStartUstTime_Type")->currentIndex(), r.index);
        EXPECT_EQ(find<QLineEdit>("edStartUstTime_Type")->text(), r.text);
        EXPECT_EQ(find("dtpStartDate")->isEnabled(), r.date);
        EXPECT_TRUE(find("dtpStartTime")->isEnabled());
        for (const char *day : {"Sun", "Mon", "Tun", "Wen", "Thu", "Fri", "Sat"}) {
            const std::string h = std::string("chk") + day, l = std::string("lbl") + day,
                              g = std::string("img") + day;
            EXPECT_EQ(find(h.c_str())->isEnabled(), r.days) << h;
            EXPECT_EQ(find(l.c_str())->isEnabled(), r.days) << l;
            EXPECT_EQ(find(g.c_str())->isEnabled(), r.days) << g;
            // The colour check compares only the active WindowText role, so it expects equality
            // with the text colour exactly when the days are usable.
            EXPECT_EQ(label(l.c_str())->palette().color(QPalette::Active, QPalette::WindowText) ==
                          usable,
                      r.days)
                << l;
        }
    }
    // The days keep their ticks while disabled and come back with them.
    click("lblMon");
    // Monday is ticked through its label and Friday through its glyph, then the kind moves away
    // from week days and back.
    click("imgFri");
    chooseKind(1);
    chooseKind(2);
    EXPECT_TRUE(holder("chkMon")->isChecked());
    EXPECT_TRUE(holder("chkFri")->isChecked());
    EXPECT_EQ(glyph("imgMon"), "check");
    // One more label click unticks Monday, which shows the re-enabled label still toggles the
    // holder.
    click("lblMon");
    EXPECT_EQ(glyph("imgMon"), "nocheck");
}

TEST_F(EditorTest, DisabledWeekDayLabelsTakeNoClick)
{
    // Kind 1, every day, disables the week days before the clicks are sent.
    chooseKind(1);
    click("lblMon");
    click("imgTun");
    EXPECT_FALSE(holder("chkMon")->isChecked());
    EXPECT_FALSE(holder("chkTun")->isChecked());
    // The glyph of a disabled day may show a different picture, so the check only rules out the
    // ticked template.
    EXPECT_NE(glyph("imgMon"), "check");
}

TEST_F(EditorTest, CheckChoicesFlipOnGlyphAndLabel)
{
    // Week days are enabled first so that the glyph and label clicks on Sunday are accepted.
    chooseKind(2);
    click("imgSun");
    EXPECT_TRUE(holder("chkSun")->isChecked());
    EXPECT_EQ(glyph("imgSun"), "check");
    click("lblSun");
    EXPECT_FALSE(holder("chkSun")->isChecked());
    EXPECT_EQ(glyph("imgSun"), "nocheck");

    // The plan's enable choice: its glyph, its label and the list heading all flip it, and
    // every other control stays usable.
    for (const char *name : {"imgAudo", "lblAudo", "lblPlan"}) {
        // The plan starts enabled, so the three clicks flip it off, on and off; each step is
        // compared with the state just before it.
        const bool before = holder("chkAudo")->isChecked();
        click(name);
        EXPECT_NE(holder("chkAudo")->isChecked(), before) << name;
        EXPECT_EQ(glyph("imgAudo"), before ? "nocheck" : "check") << name;
    }
    // After the last flip the plan is disabled, yet the start, stop and output controls are still
    // enabled.
    EXPECT_TRUE(find("lblStartUseApp")->isEnabled());
    EXPECT_TRUE(find("lblEndType_Size")->isEnabled());
    EXPECT_TRUE(find("lblOutputType_New")->isEnabled());
}

TEST_F(EditorTest, ClickingTheSelectedRadioChangesNothing)
{
    click("lblEndType_Size");
    // The field is disabled by hand as a marker: a stop-kind reaction would enable it again.
    find<QLineEdit>("edEndSize")->setEnabled(false); // would be set again by a reaction
    click("lblEndType_Size");
    click("imgEndType_Size");
    EXPECT_TRUE(holder("rdEndType_Size")->isChecked());
    EXPECT_EQ(glyph("imgEndType_Size"), "radio");
    EXPECT_FALSE(find("edEndSize")->isEnabled()) << "no reaction ran";
}

TEST_F(EditorTest, StartingWithAnApplicationMovesAStopAtTimeToApplicationEnds)
{
    // A blank or whitespace-only stop application is replaced by the watched application's path; a
    // non-blank one is left as typed.
    struct Case {
        const char *endApp;
        const char *expectedEndApp;
    } cases[] = {{"", "/usr/bin/watched"}, {"  ", "/usr/bin/watched"}, {"/bin/other", "/bin/other"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.endApp);
        // Each case starts from a time start with a stop at a set time, since only that stop kind
        // is moved.
        click("lblStartUseTime");
        click("lblEndType_Time");
        find<QLineEdit>("edEndApp")->setText(c.endApp);
        find<QLineEdit>("edSpyStartApp")->setText("/usr/bin/watched");
        click("lblStartUseApp");
        EXPECT_TRUE(holder("rdStartUseApp")->isChecked());
        EXPECT_TRUE(holder("rdEndType_App")->isChecked());
        EXPECT_EQ(glyph("imgEndType_App"), "radio");
        EXPECT_EQ(glyph("imgEndType_Time"), "noradio");
        EXPECT_EQ(find<QLineEdit>("edEndApp")->text(), c.expectedEndApp);
        EXPECT_TRUE(find("edEndApp")->isEnabled());
        for (const char *name : {"rdEndType_Time", "imgEndType_Time", "lblEndType_Time"})
            EXPECT_FALSE(find(name)->isEnabled()) << name;
        click("lblEndType_Time"); // disabled: takes no click
        EXPECT_TRUE(holder("rdEndType_App")->isChecked());
        EXPECT_TRUE(find("edSpyStartApp")->isEnabled());
        EXPECT_TRUE(button("btnSpyStartApp")->isButtonEnabled());
        // While the plan starts with an application, the start kind selector, its date and time,
        // and the open tip are all disabled.
        EXPECT_FALSE(find("cmbStartUstTime_Type")->isEnabled());
        EXPECT_FALSE(button("btnStartUstTime_Type")->isButtonEnabled());
        EXPECT_FALSE(find("dtpStartDate")->isEnabled());
        EXPECT_FALSE(find("dtpStartTime")->isEnabled());
        EXPECT_FALSE(find("lblOpenTip")->isEnabled());
    }
    // Returning to a time start re-enables the stop-at-time choice and disables the
    // watched-application field and its button.
    click("lblStartUseTime");
    for (const char *name : {"rdEndType_Time", "imgEndType_Time", "lblEndType_Time"})
        EXPECT_TRUE(find(name)->isEnabled()) << name;
    EXPECT_FALSE(find("edSpyStartApp")->isEnabled());
    EXPECT_FALSE(button("btnSpyStartApp")->isButtonEnabled());
}

TEST_F(EditorTest, SwitchingBackRestoresTheOpenChoicesWithTheirTicks)
{
    click("lblStartOpenApp");
    // The application is ticked first; while it is unticked the field takes no text.
    QTest::keyClicks(find("edStartOpenApp"), "/usr/bin/player");
    click("lblStartOpenUrl");
    click("lblStartOpenUrl"); // ticked and unticked again
    QTest::keyClicks(find("edStartOpenApp"), "");

    // Switching to an application start disables every open choice, its field and its buttons, yet
    // keeps the application's tick.
    click("lblStartUseApp");
    for (const char *name : {"chkStartOpenApp", "imgStartOpenApp", "lblStartOpenApp",
                             "edStartOpenApp", "chkStartOpenUrl", "imgStartOpenUrl",
                             "lblStartOpenUrl", "edStartOpenUrl"})
        EXPECT_FALSE(find(name)->isEnabled()) << name;
    for (const char *name : {"btnBrowserStartApp", "btnOpenStartApp", "btnOpenStartUrl"})
        EXPECT_FALSE(button(name)->isButtonEnabled()) << name;
    // The tick survives being disabled.
    EXPECT_TRUE(holder("chkStartOpenApp")->isChecked());
    click("lblStartOpenApp"); // disabled: takes no click
    EXPECT_TRUE(holder("chkStartOpenApp")->isChecked());

    // Clicking the glyph returns to a time start, and each open choice is restored from its own
    // tick.
    click("imgStartUseTime");
    EXPECT_TRUE(holder("chkStartOpenApp")->isChecked());
    EXPECT_EQ(glyph("imgStartOpenApp"), "check");
    EXPECT_TRUE(find("edStartOpenApp")->isEnabled());
    EXPECT_TRUE(button("btnBrowserStartApp")->isButtonEnabled());
    EXPECT_TRUE(button("btnOpenStartApp")->isButtonEnabled());
    // The address choice is unticked, so its label is usable again while its field and open button
    // stay disabled.
    EXPECT_FALSE(holder("chkStartOpenUrl")->isChecked());
    EXPECT_EQ(glyph("imgStartOpenUrl"), "nocheck");
    EXPECT_TRUE(find("lblStartOpenUrl")->isEnabled());
    EXPECT_FALSE(find("edStartOpenUrl")->isEnabled());
    EXPECT_FALSE(button("btnOpenStartUrl")->isButtonEnabled());
}

TEST_F(EditorTest, OpenButtonsFollowTheTypedText)
{
    // Each entry links an open choice's label, its text field and the button that opens what was
    // typed.
    struct Field {
        const char *label, *edit, *open;
    } fields[] = {{"lblStartOpenApp", "edStartOpenApp", "btnOpenStartApp"},
                  {"lblStartOpenUrl", "edStartOpenUrl", "btnOpenStartUrl"}};
    for (const Field &f : fields) {
        SCOPED_TRACE(f.edit);
        QWidget *edit = find(f.edit);
        QTest::keyClicks(edit, "x"); // unticked: the field takes no text
        EXPECT_TRUE(find<QLineEdit>(f.edit)->text().isEmpty());
        click(f.label);
        EXPECT_FALSE(button(f.open)->isButtonEnabled());
        // Only blanks so far: the open button needs text with at least one non-blank character.
        QTest::keyClicks(edit, "  \t");
        EXPECT_FALSE(button(f.open)->isButtonEnabled()) << "blanks only";
        QTest::keyClicks(edit, "a");
        EXPECT_TRUE(button(f.open)->isButtonEnabled());
        // Four backspaces are enough to clear all the characters the field has taken so far, which
        // the next check confirms.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_TRUE(find<QLineEdit>(f.edit)->text().isEmpty());
        EXPECT_FALSE(button(f.open)->isButtonEnabled());
        QTest::keyClicks(edit, "b");
        click(f.label); // unticking disables the button whatever the text
        EXPECT_FALSE(button(f.open)->isButtonEnabled());
    }
}

TEST_F(EditorTest, OutputAndDisplayChoices)
{
    // Choosing a new output enables both fields, their labels, the browse button and the name-help
    // button.
    click("lblOutputType_New");
    for (const char *name : {"lblAutoOutputDir", "edAutoOutputDir", "lblAutoOutputName",
                             "edAutoOutputName"})
        EXPECT_TRUE(find(name)->isEnabled()) << name;
    EXPECT_TRUE(button("btnBrowserAutoOutputDir")->isButtonEnabled());
    EXPECT_TRUE(button("btnHelpAutoOutputName")->isButtonEnabled());
    EXPECT_EQ(glyph("imgOutputType_New"), "radio");
    // Returning to normal output disables them again but keeps the folder and name texts.
    click("imgOutputType_Normal");
    EXPECT_FALSE(find("edAutoOutputDir")->isEnabled());
    EXPECT_FALSE(button("btnHelpAutoOutputName")->isButtonEnabled());
    EXPECT_EQ(find<QLineEdit>("edAutoOutputName")->text(), "Record%Y-%M-%D-%T") << "texts stay";

    // Each row pairs the control that is clicked with the glyph that should be the only selected
    // one; the last row clicks the glyph itself.
    const char *displays[][2] = {{"lblDisplaySelf", "imgDisplaySelf"},
                                 {"lblMinSelf", "imgMinSelf"},
                                 {"imgHideSelf", "imgHideSelf"}};
    for (const auto &d : displays) {
        click(d[0]);
        for (const char *g : {"imgDisplaySelf", "imgMinSelf", "imgHideSelf"})
            EXPECT_EQ(glyph(g), std::string(g) == d[1] ? "radio" : "noradio") << d[0] << " " << g;
    }
}

TEST_F(EditorTest, KindFieldAndButtonOpenAndCloseTheList)
{
    QAbstractItemView *view = find<QComboBox>("cmbStartUstTime_Type")->view();
    // Calling the handler directly toggles the list: the first call opens it and the second closes
    // it.
    w->btnStartUstTime_TypeClick();
    ASSERT_EVENTUALLY(view->isVisible());
    w->btnStartUstTime_TypeClick();
    ASSERT_EVENTUALLY(!view->isVisible());
    // A click on the read-only kind field also opens the list.
    click("edStartUstTime_Type");
    ASSERT_EVENTUALLY(view->isVisible());
    find<QComboBox>("cmbStartUstTime_Type")->hidePopup();
    ASSERT_EVENTUALLY(!view->isVisible());
    click("btnStartUstTime_Type");
    ASSERT_EVENTUALLY(view->isVisible());
    find<QComboBox>("cmbStartUstTime_Type")->hidePopup();

    // While starting with an application the selector takes no click.
    click("lblStartUseApp");
    // Neither the field nor the button opens the list while the plan starts with an application.
    click("edStartUstTime_Type");
    click("btnStartUstTime_Type");
    EXPECT_FALSE(view->isVisible());
}

TEST_F(EditorTest, AReentrantReactionLeavesAConsistentEditor)
{
    // A click waiting in the queue runs inside the next reaction's paint; the last one to
    // finish decides, and holders and enable states agree.
    QMetaObject::invokeMethod(w.get(), [this] { click("lblStartUseApp"); }, Qt::QueuedConnection);
    // The queued click is posted before this reaction runs; processEvents then delivers anything
    // still waiting.
    w->lblStartUseTimeClick();
    QCoreApplication::processEvents();
    // The test does not fix which choice wins, only that the two holders disagree and the enable
    // states and glyph agree with the winner.
    const bool app = holder("rdStartUseApp")->isChecked();
    EXPECT_NE(app, holder("rdStartUseTime")->isChecked());
    EXPECT_EQ(find("edSpyStartApp")->isEnabled(), app);
    EXPECT_EQ(find("cmbStartUstTime_Type")->isEnabled(), !app);
    EXPECT_EQ(glyph("imgStartUseApp"), app ? "radio" : "noradio");
}

// Plans the editor can produce, shown and read back unchanged.
std::vector<TAutoStartParam> ProducibleRecords()
{
    // Each record here passes the editor's checks and holds only values the controls can show
    // exactly, so a round trip must give it back unchanged.
    std::vector<TAutoStartParam> out;
    // The shared starting record: enabled, a time start of kind "Once" at 08:00 on one date, no
    // stop, and exit of the application ticked.
    auto base = [] {
        TAutoStartParam p;
        p.bIsAuto = kTrue;
        p.StartType.nType = 1;
        // Going by the fallback tests, the four values are kind, date, time in seconds and
        // week-day bits.
        p.StartType.StartTime = {0, "2026-12-20", 8 * 3600, 0};
        p.EndType.bExitApp = kTrue;
        p.nDisplayType = 1;
        return p;
    };
    TAutoStartParam p = base();
    out.push_back(p); // once, no stop
    // An every-day start at midnight with a one-second length stop and the plan disabled.
    p.StartType.StartTime = {1, "2025-01-31", 0, 0}; // every day at midnight
    p.EndType.nType = 2;
    p.EndType.nEndLength = 1;
    p.bIsAuto = kFalse;
    out.push_back(p);
    p = base();
    // 86399 is 23:59:59, the date is the date picker's lower bound, and 34 = 2 + 32 sets the
    // Monday and Friday bits, with bit 0 for Sunday.
    p.StartType.StartTime = {2, "2012-11-26", 86399, 34}; // Monday and Friday
    p.StartType.strOpenApp = "/usr/bin/player --flag";
    p.StartType.strOpenUrl = "https://example.org/live?x=1";
    p.EndType.nType = 3;
    p.EndType.fEndSize = 10.5f;
    p.EndType.bExitApp = kFalse;
    p.EndType.bExitSystem = kTrue;
    p.nDisplayType = 0;
    out.push_back(p);
    p = base();
    // 127 sets all seven day bits; the size 1.1 and a blank folder with a custom name also come
    // back exactly.
    p.StartType.StartTime = {2, "2026-12-15", 3600, 127};
    p.EndType.nType = 3;
    p.EndType.fEndSize = 1.1f;
    p.nDisplayType = 2;
    p.strOutputDir = " "; // a blank folder is kept as typed
    p.strFormatName = "Rec%T";
    out.push_back(p);
    p = base();
    p.StartType.StartTime = {0, "2026-12-20", 10 * 3600, 0};
    p.EndType.nType = 1;
    p.EndType.strEndDate = "2026-12-20";
    // Stop one second after a 10:00 start on the same date.
    p.EndType.nEndTime = 10 * 3600 + 1;
    p.strOutputDir = "/srv/recordings/";
    p.strFormatName = "Show %Y-%M-%D";
    out.push_back(p);
    p = base();
    p.StartType.StartTime = {0, "2026-12-20", 23 * 3600, 0};
    p.EndType.nType = 1;
    p.EndType.strEndDate = "2026-12-21"; // next day, earlier time
    // 3600 is 01:00, two hours before the 23:00 start but on the following date.
    p.EndType.nEndTime = 3600;
    out.push_back(p);
    p = base();
    p.StartType.StartTime = {1, "2026-12-20", 3600, 0};
    p.EndType.nType = 1;
    p.EndType.strEndDate = "2027-03-01";
    p.EndType.nEndTime = 7200;
    out.push_back(p);
    p = base();
    p.StartType.nType = 2;
    // Start-time values are cleared because reading a plan that starts with an application leaves
    // them empty, and the comparison needs them equal.
    p.StartType.StartTime = {};
    p.StartType.strSpyApp = "/opt/app/bin/radio";
    p.EndType.nType = 4;
    p.EndType.strEndApp = "/opt/app/bin/radio";
    out.push_back(p);
    p.EndType.nType = 2;
    p.EndType.strEndApp.clear();
    // 86399 seconds, the largest length the length picker can show.
    p.EndType.nEndLength = 23 * 3600 + 59 * 60 + 59;
    out.push_back(p);
    p = base();
    // A time start with a stop when a named application ends.
    p.EndType.nType = 4;
    p.EndType.strEndApp = "/usr/bin/stopper";
    out.push_back(p);
    return out;
}

TEST_F(EditorTest, ShowThenReadGivesThePlanBack)
{
    int n = 0;
    // Each record is copied, so the round trip cannot alter the list, and the trace counter says
    // which record failed.
    for (TAutoStartParam p : ProducibleRecords()) {
        SCOPED_TRACE(n++);
        // Each record is shown over whatever the record before it left in the controls.
        w->SettingsToUI(&p);
        TAutoStartParam back = read();
        back.bIsAuto = p.bIsAuto; // set by the caller from chkAudo
        EXPECT_TRUE(back == p) << "start " << back.StartType.nType << " kind "
                               << back.StartType.StartTime.nStartType << " stop "
                               << back.EndType.nType;
        EXPECT_EQ(holder("chkAudo")->isChecked(), p.bIsAuto != 0);
    }
    // Across all ten records, not one warning was shown.
    EXPECT_TRUE(platform::Dialogs::shownMessages().isEmpty());
}

TEST_F(EditorTest, ShowingUsesTheFallbacks)
{
    // Each case changes one field of the default plan, shows it, and checks what the editor
    // displays or reads back.
    struct Case {
        const char *what;
        std::function<void(TAutoStartParam &)> change;
        std::function<void(EditorTest &)> check;
    };
    const Case cases[] = {
        {"empty date", [](TAutoStartParam &p) { p.StartType.StartTime.strDate = ""; },
         [](EditorTest &t) { EXPECT_EQ(t.find<QDateEdit>("dtpStartDate")->date(), kNow.date()); }},
        {"no date", [](TAutoStartParam &p) { p.StartType.StartTime.strDate = "07.03.2024"; },
         [](EditorTest &t) { EXPECT_EQ(t.find<QDateEdit>("dtpStartDate")->date(), kNow.date()); }},
        {"impossible date", [](TAutoStartParam &p) { p.StartType.StartTime.strDate = "2024-02-30"; },
         [](EditorTest &t) { EXPECT_EQ(t.find<QDateEdit>("dtpStartDate")->date(), kNow.date()); }},
        {"iso date", [](TAutoStartParam &p) { p.StartType.StartTime.strDate = "2024-03-07"; },
         [](EditorTest &t) {
             EXPECT_EQ(t.find<QDateEdit>("dtpStartDate")->date(), QDate(2024, 3, 7));
         }},
        {"date before the picker's bound",
         [](TAutoStartParam &p) { p.StartType.StartTime.strDate = "2010-05-01"; },
         [](EditorTest &t) {
             // A date before 2012-11-26 is raised to that bound.
             EXPECT_EQ(t.find<QDateEdit>("dtpStartDate")->date(), QDate(2012, 11, 26));
         }},
        {"time not set", [](TAutoStartParam &p) { p.StartType.StartTime.nTime = -1; },
         [](EditorTest &t) { EXPECT_EQ(t.find<QTimeEdit>("dtpStartTime")->time(), kNow.time()); }},
        {"midnight", [](TAutoStartParam &p) { p.StartType.StartTime.nTime = 0; },
         [](EditorTest &t) { EXPECT_EQ(t.find<QTimeEdit>("dtpStartTime")->time(), QTime(0, 0)); }},
        {"time of 25 hours", [](TAutoStartParam &p) { p.StartType.StartTime.nTime = 90000; },
         [](EditorTest &t) {
             // 90000 seconds is 25 hours, more than a time picker holds, so the shown time is
             // capped at 23:59:59; a 30-hour length is capped the same way.
             EXPECT_EQ(t.find<QTimeEdit>("dtpStartTime")->time(), QTime(23, 59, 59));
         }},
        {"stop time not set", [](TAutoStartParam &p) { p.EndType.nEndTime = -1; },
         [](EditorTest &t) { EXPECT_EQ(t.find<QTimeEdit>("dtpEndTime")->time(), kNow.time()); }},
        {"stop at midnight", [](TAutoStartParam &p) { p.EndType.nEndTime = 0; },
         [](EditorTest &t) { EXPECT_EQ(t.find<QTimeEdit>("dtpEndTime")->time(), QTime(0, 0)); }},
        {"stop date", [](TAutoStartParam &p) { p.EndType.strEndDate = "2030-01-02"; },
         [](EditorTest &t) { EXPECT_EQ(t.find<QDateEdit>("dtpEndDate")->date(), QDate(2030, 1, 2)); }},
        {"zero length", [](TAutoStartParam &p) { p.EndType.nEndLength = 0; },
         [](EditorTest &t) { EXPECT_EQ(t.find<QTimeEdit>("dtpEndLength")->time(), QTime(0, 5)); }},
        {"negative length", [](TAutoStartParam &p) { p.EndType.nEndLength = -5; },
         [](EditorTest &t) { EXPECT_EQ(t.find<QTimeEdit>("dtpEndLength")->time(), QTime(0, 5)); }},
        {"length of 30 hours", [](TAutoStartParam &p) { p.EndType.nEndLength = 108000; },
         [](EditorTest &t) {
             EXPECT_EQ(t.find<QTimeEdit>("dtpEndLength")->time(), QTime(23, 59, 59));
         }},
        {"zero size", [](TAutoStartParam &p) { p.EndType.fEndSize = 0; },
         [](EditorTest &t) { EXPECT_EQ(t.find<QLineEdit>("edEndSize")->text(), "30"); }},
        {"negative size", [](TAutoStartParam &p) { p.EndType.fEndSize = -2; },
         [](EditorTest &t) { EXPECT_EQ(t.find<QLineEdit>("edEndSize")->text(), "30"); }},
        {"size 10.1", [](TAutoStartParam &p) { p.EndType.fEndSize = 10.1f; },
         [](EditorTest &t) {
             // The float 10.1f is exactly 10.1000003814697265625, and the field shows it to 15
             // significant digits.
             EXPECT_EQ(t.find<QLineEdit>("edEndSize")->text(), "10.1000003814697");
         }},
        {"kind outside the list", [](TAutoStartParam &p) { p.StartType.StartTime.nStartType = 7; },
         [](EditorTest &t) {
             // A kind outside 0..2, like a negative one, falls back to index 0, "Once".
             EXPECT_EQ(t.find<QComboBox>("cmbStartUstTime_Type")->currentIndex(), 0);
             EXPECT_EQ(t.find<QLineEdit>("edStartUstTime_Type")->text(), "Once");
         }},
        {"negative kind", [](TAutoStartParam &p) { p.StartType.StartTime.nStartType = -1; },
         [](EditorTest &t) {
             EXPECT_EQ(t.find<QComboBox>("cmbStartUstTime_Type")->currentIndex(), 0);
         }},
        {"display kind 5", [](TAutoStartParam &p) { p.nDisplayType = 5; },
         [](EditorTest &t) {
             EXPECT_TRUE(t.holder("rdDisplaySelf")->isChecked());
             // An unknown display kind shows the display-self choice, which reads back as 0.
             EXPECT_EQ(t.read().nDisplayType, 0);
         }},
        {"days 65", [](TAutoStartParam &p) { p.StartType.StartTime.nWeekDay = 65 | 128; },
         [](EditorTest &t) {
             // 65 | 128 is 193: bits 0 and 6, Sunday and Saturday, plus bit 7, which matches none
             // of the seven days.
             const char *days[] = {"chkSun", "chkMon", "chkTun", "chkWen",
                                   "chkThu", "chkFri", "chkSat"};
             for (int i = 0; i < 7; ++i)
                 EXPECT_EQ(t.holder(days[i])->isChecked(), i == 0 || i == 6) << days[i];
             EXPECT_EQ(t.read().StartType.StartTime.nWeekDay, 0) << "read only for week days";
         }},
        {"own name without folder", [](TAutoStartParam &p) { p.strFormatName = "Mine"; },
         [](EditorTest &t) {
             EXPECT_TRUE(t.holder("rdOutputType_New")->isChecked());
             // Either a custom name or a custom folder selects the new output; the empty one of
             // the two is filled with its default.
             EXPECT_EQ(t.find<QLineEdit>("edAutoOutputDir")->text(), t.env.homeDir() + "Music/");
             EXPECT_EQ(t.find<QLineEdit>("edAutoOutputName")->text(), "Mine");
         }},
        {"own folder without name", [](TAutoStartParam &p) { p.strOutputDir = "/srv/x"; },
         [](EditorTest &t) {
             EXPECT_TRUE(t.holder("rdOutputType_New")->isChecked());
             EXPECT_EQ(t.find<QLineEdit>("edAutoOutputName")->text(), "Record%Y-%M-%D-%T");
         }},
        {"stop kind outside the table keeps the shown one",
         [](TAutoStartParam &p) { p.EndType.nType = 9; },
         [](EditorTest &t) { EXPECT_TRUE(t.holder("rdEndType_Size")->isChecked()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Size is selected before each case so the last case can show that an unknown stop kind
        // leaves the selected stop unchanged.
        click("lblEndType_Size");
        TAutoStartParam p = plans::DefaultAutoStartParam();
        c.change(p);
        w->SettingsToUI(&p);
        c.check(*this);
    }
}

TEST_F(EditorTest, StartingWithAnApplicationKeepsTheStartControlsOfThePlanBefore)
{
    TAutoStartParam first = plans::DefaultAutoStartParam();
    first.StartType.nType = 1;
    first.StartType.StartTime.nStartType = 1;
    first.StartType.strOpenApp = "/usr/bin/before";
    w->SettingsToUI(&first);
    TAutoStartParam second = plans::DefaultAutoStartParam();
    second.StartType.nType = 2;
    second.StartType.strSpyApp = "/usr/bin/spy";
    // Showing a plan that starts with an application leaves the start-time and open controls as
    // the first plan set them.
    w->SettingsToUI(&second);
    EXPECT_EQ(find<QLineEdit>("edStartOpenApp")->text(), "/usr/bin/before");
    EXPECT_FALSE(find("edStartOpenApp")->isEnabled());
    EXPECT_EQ(find<QComboBox>("cmbStartUstTime_Type")->currentIndex(), 1);
    const TAutoStartParam back = read();
    // Those kept controls are not read back: the open application comes back empty and the watched
    // one is read instead.
    EXPECT_TRUE(back.StartType.strOpenApp.isEmpty());
    EXPECT_EQ(back.StartType.strSpyApp, "/usr/bin/spy");
    EXPECT_EQ(back.StartType.nType, 2);
}

TEST_F(EditorTest, MissingMusicFolderLeavesTheFolderFieldEmpty)
{
    // A home that is a file: the music folder cannot be made.
    testing_support::WriteFileBytes(env.tempDir() + "home-file", "x");
    // With HOME pointing at a plain file, no Music folder can be created under it.
    qputenv("HOME", (env.tempDir() + "home-file").toLocal8Bit());
    // The config home is pointed at a folder that does not exist.
    qputenv("XDG_CONFIG_HOME", (env.tempDir() + "none").toLocal8Bit());
    TAutoStartParam p = plans::DefaultAutoStartParam();
    w->SettingsToUI(&p);
    EXPECT_TRUE(find<QLineEdit>("edAutoOutputDir")->text().isEmpty());
}

// A snapshot of everything a failed check must leave alone.
QStringList EditorState(TfrmMain &w)
{
    // Records every button's check and enable state, every line edit's text and enable state, and
    // every date or time editor's value to the millisecond, keyed by object name.
    QStringList state;
    for (QAbstractButton *b : w.findChildren<QAbstractButton *>())
        state << b->objectName() + (b->isChecked() ? "1" : "0") + (b->isEnabled() ? "e" : "d");
    for (QLineEdit *e : w.findChildren<QLineEdit *>())
        state << e->objectName() + "=" + e->text() + (e->isEnabled() ? "e" : "d");
    for (QDateTimeEdit *d : w.findChildren<QDateTimeEdit *>())
        state << d->objectName() + "=" + d->dateTime().toString(Qt::ISODateWithMs);
    return state;
}

// One warning case: the language key of the expected message and the steps that make exactly that
// check fail.
struct WarningCase {
    const char *key;
    std::function<void(EditorTest &)> arrange;
};

TEST_F(EditorTest, EachFailedCheckShowsItsOneWarning)
{
    // Clears the field and then types the text key by key, so the editor's text reactions run as
    // they do for a user.
    const auto type = [](EditorTest &t, const char *edit, const char *text) {
        auto *e = t.find<QLineEdit>(edit);
        e->clear();
        QTest::keyClicks(e, text);
    };
    // Each case starts from the default plan; the size check is broken four ways: zero, negative,
    // not a number and empty.
    const WarningCase cases[] = {
        {"strErrorSpyApp", [&](EditorTest &t) {
             t.click("lblStartUseApp");
             type(t, "edSpyStartApp", "   ");
         }},
        {"strStopError_NoLength", [](EditorTest &t) {
             t.click("lblEndType_Length");
             t.find<QTimeEdit>("dtpEndLength")->setTime(QTime(0, 0, 0));
         }},
        {"strStopError_NoSize", [&](EditorTest &t) {
             t.click("lblEndType_Size");
             type(t, "edEndSize", "0");
         }},
        {"strStopError_NoSize", [&](EditorTest &t) {
             t.click("lblEndType_Size");
             type(t, "edEndSize", "-3");
         }},
        {"strStopError_NoSize", [&](EditorTest &t) {
             t.click("lblEndType_Size");
             type(t, "edEndSize", "ten");
         }},
        {"strStopError_NoSize", [&](EditorTest &t) {
             t.click("lblEndType_Size");
             type(t, "edEndSize", "");
         }},
        {"strStopError_NoApp", [&](EditorTest &t) {
             t.click("lblEndType_App");
             type(t, "edEndApp", " \t ");
         }},
        {"strErrorEndDate", [](EditorTest &t) {
             t.click("lblEndType_Time");
             // The stop date lies one day before the start date.
             t.find<QDateEdit>("dtpStartDate")->setDate(QDate(2026, 12, 20));
             t.find<QDateEdit>("dtpEndDate")->setDate(QDate(2026, 12, 19));
         }},
        {"strErrorEndTime", [](EditorTest &t) { // one date, same day, same time
             t.click("lblEndType_Time");
             t.find<QDateEdit>("dtpStartDate")->setDate(QDate(2026, 12, 20));
             t.find<QDateEdit>("dtpEndDate")->setDate(QDate(2026, 12, 20));
             t.find<QTimeEdit>("dtpStartTime")->setTime(QTime(10, 0));
             t.find<QTimeEdit>("dtpEndTime")->setTime(QTime(10, 0));
         }},
        {"strErrorEndTime", [](EditorTest &t) { // every day, same time
             t.chooseKind(1);
             t.click("lblEndType_Time");
             t.find<QTimeEdit>("dtpStartTime")->setTime(QTime(8, 0));
             t.find<QTimeEdit>("dtpEndTime")->setTime(QTime(8, 0));
         }},
        {"strErrorEndTime", [](EditorTest &t) { // week days, no crossing of midnight
             // With week days there is no end date, so a 01:00 stop after a 23:00 start is
             // refused, unlike the next-day stop accepted for a single date in
             // AcceptedEdgesOfTheChecks.
             t.chooseKind(2);
             t.click("lblEndType_Time");
             t.find<QTimeEdit>("dtpStartTime")->setTime(QTime(23, 0));
             t.find<QTimeEdit>("dtpEndTime")->setTime(QTime(1, 0));
         }},
        {"strErrorOutput_Dir", [&](EditorTest &t) {
             t.click("lblOutputType_New");
             type(t, "edAutoOutputDir", "");
         }},
        {"strErrorOutput_FileName", [&](EditorTest &t) {
             t.click("lblOutputType_New");
             type(t, "edAutoOutputName", "   ");
         }},
        {"strErrorSpyApp", [&](EditorTest &t) { // the first failing check wins
             // The stop application and output folder are blanked too, yet only the
             // watched-application warning appears, so that check runs before the stop and output
             // checks.
             t.click("lblEndType_App");
             type(t, "edEndApp", "");
             t.click("lblStartUseApp");
             type(t, "edSpyStartApp", "");
             t.click("lblOutputType_New");
             type(t, "edAutoOutputDir", "");
         }},
    };
    // The caption every warning should carry, taken before any case runs.
    const QString title = w->windowTitle();
    for (const WarningCase &c : cases) {
        SCOPED_TRACE(c.key);
        TAutoStartParam defaults = plans::DefaultAutoStartParam();
        w->SettingsToUI(&defaults);
        c.arrange(*this);
        // Clearing here, after arrange, leaves only messages raised by the GetUiSettings call
        // below.
        platform::Dialogs::resetScript();
        const QStringList before = EditorState(*w);
        TAutoStartParam p;
        EXPECT_FALSE(w->GetUiSettings(&p));
        ASSERT_EQ(platform::Dialogs::shownMessages().size(), 1);
        const platform::ShownMessage &m = platform::Dialogs::shownMessages().front();
        EXPECT_EQ(m.text, GetLangString(g_strLangFile, "msgMain", c.key, "???"));
        EXPECT_NE(m.text, "???");
        EXPECT_EQ(m.caption, title);
        EXPECT_EQ(m.icon, platform::MsgIcon::Warning);
        EXPECT_EQ(m.buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(EditorState(*w), before) << "a failed check changes no control";
    }
}

TEST_F(EditorTest, AcceptedEdgesOfTheChecks)
{
    // A start in the past needs no warning; a stop the next day may be earlier in the day.
    w->findChild<QDateEdit *>("dtpStartDate")->setDate(QDate(2013, 1, 1));
    click("lblEndType_Time");
    find<QDateEdit>("dtpStartDate")->setDate(QDate(2013, 1, 1));
    find<QTimeEdit>("dtpStartTime")->setTime(QTime(23, 0));
    find<QDateEdit>("dtpEndDate")->setDate(QDate(2013, 1, 2));
    find<QTimeEdit>("dtpEndTime")->setTime(QTime(1, 0));
    // The end time reads back as 3600, that is 01:00, on the following date.
    TAutoStartParam p = read();
    EXPECT_EQ(p.StartType.StartTime.strDate, "2013-01-01");
    EXPECT_EQ(p.EndType.strEndDate, "2013-01-02");
    EXPECT_EQ(p.EndType.nEndTime, 3600);

    // Same day: the stop one millisecond later is later.
    find<QDateEdit>("dtpEndDate")->setDate(QDate(2013, 1, 1));
    find<QTimeEdit>("dtpEndTime")->setTime(QTime(23, 0, 0, 1));
    // 23:00:00.001 against a 23:00 start on the same date is accepted by the end-time check.
    EXPECT_TRUE(w->BoolEndTime());

    // A length of one second; the open application ticked but blank is simply not stored.
    click("lblEndType_Length");
    find<QTimeEdit>("dtpEndLength")->setTime(QTime(0, 0, 1));
    click("lblStartOpenApp");
    // The ticked open application with an empty field passes the checks and reads back as empty.
    p = read();
    EXPECT_EQ(p.EndType.nEndLength, 1);
    EXPECT_TRUE(p.StartType.strOpenApp.isEmpty());

    // The spy application is read only when starting with it.
    find<QLineEdit>("edSpyStartApp")->setText("/bin/ignored");
    // The time start is still selected, so the typed watched application is not read, and no
    // warning appeared in any of these steps.
    EXPECT_TRUE(read().StartType.strSpyApp.isEmpty());
    EXPECT_TRUE(platform::Dialogs::shownMessages().isEmpty());
}

TEST_F(EditorTest, SizeIsReadInTheUsersNumberFormat)
{
    // Each case sets the default locale, types a size and expects either that value or a refusal
    // with one warning.
    struct Case {
        QLocale locale;
        const char *text;
        float expected; // 0: refused
    } cases[] = {
        {QLocale(QLocale::English), "10", 10.0f},
        {QLocale(QLocale::English), " 10.5 ", 10.5f},
        {QLocale(QLocale::English), "10,5", 0.0f},
        {QLocale(QLocale::German), "10,5", 10.5f},
        {QLocale(QLocale::German), "10.5", 0.0f},
    };
    // The default locale at the start, put back after the cases.
    const QLocale old;
    click("lblEndType_Size");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The size field is read with the default locale: English takes "10.5" and refuses "10,5",
        // German the other way round, and surrounding blanks are accepted.
        QLocale::setDefault(c.locale);
        platform::Dialogs::resetScript();
        find<QLineEdit>("edEndSize")->setText(c.text);
        TAutoStartParam p;
        // A refused size makes GetUiSettings return false.
        EXPECT_EQ(w->GetUiSettings(&p), c.expected > 0);
        if (c.expected > 0) {
            EXPECT_EQ(p.EndType.fEndSize, c.expected);
        } else {
            EXPECT_EQ(platform::Dialogs::shownMessages().size(), 1);
        }
    }
    QLocale::setDefault(old);
}

TEST(TimeTexts, ConvertBothWays)
{
    const std::pair<const char *, int> toSeconds[] = {
        {"00:00:00", 0},  {"23:59:59", 86399}, {"08:00:00", 28800}, {"01:02:03", 3723},
        {" 01:02:03\t", 3723}, {"01.02.03", 3723}, {"0", 0},  {"", 0},
        {"1:02:03", 0},   {"001:02:03", 0},    {"aa:bb:cc", 0},     {"99:99:99", 99 * 3600 + 99 * 60 + 99}};
    // Hours, minutes and seconds must each be two digits, separated by colons or dots; blanks
    // around them are accepted, other forms give 0 except the lone "0", and 99:99:99 is not
    // range-checked: 356400 + 5940 + 99 = 362439.
    for (const auto &c : toSeconds)
        EXPECT_EQ(TimeTextToSeconds(c.first), c.second) << c.first;
    const std::pair<int, const char *> toText[] = {
        {0, "00:00:00"}, {-5, "00:00:00"}, {300, "00:05:00"}, {86399, "23:59:59"},
        {1, "00:00:01"}, {90000, "25:00:00"}, {360000, "100:00:00"}};
    // Negative seconds give 00:00:00, and hours are not wrapped at 24: 90000 gives 25:00:00 and
    // 360000 gives 100:00:00.
    for (const auto &c : toText)
        EXPECT_EQ(SecondsToTimeText(c.first).toStdString(), c.second) << c.first;
}

TEST(Folders, EnsureValidDirCreatesOnlyPlainAbsolutePaths)
{
    TestEnvironment env;
    const QString base = env.tempDir();
    // Only absolute paths with no wildcard characters and no empty segment are accepted, with or
    // without a trailing slash; the empty string is refused.
    const std::pair<QString, bool> cases[] = {
        {base + "a/b/c", true},
        {base + "with.dot/x/", true},
        {base, true},
        {"relative/dir", false},
        {base + "wild*/x", false},
        {base + "what?/x", false},
        {base + "double//x", false},
        {"", false},
    };
    // Each accepted path must also exist afterwards, nested levels included.
    for (const auto &c : cases) {
        EXPECT_EQ(EnsureValidDir(c.first), c.second) << c.first.toStdString();
        if (c.second) {
            EXPECT_TRUE(QDir(c.first).exists());
        }
    }
    // Refused paths leave nothing behind, not even their first valid-looking segment.
    EXPECT_FALSE(QDir(base + "wild*").exists());
    EXPECT_FALSE(QDir(base + "double").exists());
}

} // namespace
