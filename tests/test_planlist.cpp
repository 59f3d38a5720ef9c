// The plan list on the real window: loading, switching, adding, deleting, clearing, marking
// and renaming, with the button states after each.
#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/PlanListView.h"
#include "plans/PlanConfig.h"
#include "platform/Dialogs.h"
#include "platform/ProfileDocument.h"
#include "tests/support/TestSupport.h"
#include "resources/PlanListDraw.h"
#include "tests/support/WindowDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>

using platform::Dialogs;
using platform::MsgResult;
using testing_support::TestEnvironment;
using testing_support::WindowDriver;
using testing_support::WriteFileBytes;

namespace {

// Each test opens the real main window over a settings file written for it, drives it through the
// driver, and checks plans, button states and the messages the scripted dialogs record.
class PlanListTest : public ::testing::Test
{
protected:
    void openWith(const QByteArray &settings)
    {
        // The file is written before the window opens, since it is read when the window is opened.
        WriteFileBytes(env.settingsFile(), settings);
        ui.open();
        // Reset after opening, so each test counts only the messages shown by its own clicks.
        Dialogs::resetScript();
    }
    // Plans named as given, in Plan00, Plan01, ...
    void openWithPlans(const QStringList &names)
    {
        // Automatic recording is on, and plan i ends by length after 60*(i+1) seconds: the third
        // plan gets Length=180 and shows 0:03.
        QByteArray text = "[Main]\r\nEnableAuto=1\r\n";
        for (int i = 0; i < names.size(); ++i)
            text += "[" + plans::PlanSectionName(i).toLatin1() + "]\r\nName=" + names[i].toUtf8() +
                    "\r\nEndType=2\r\nLength=" + QByteArray::number(60 * (i + 1)) + "\r\n";
        openWith(text);
    }
    QString sectionOf(int row) { return TfrmMain::PlanOf(ui.row(row))->strSectionName; }
    QTime shownLength() { return ui.find<QTimeEdit>("dtpEndLength")->time(); }
    // The in-place editor of an entry, while renaming is under way.
    QLineEdit *editor()
    {
        // Only a visible line edit counts as the open editor; a null result means no rename is
        // under way.
        for (QLineEdit *e : ui.list()->findChildren<QLineEdit *>()) {
            if (e->isVisible())
                return e;
        }
        return nullptr;
    }
    // A rename typed into the open editor and confirmed with Enter.
    void typeName(const QString &name)
    {
        // QTRY_VERIFY polls, because the editor opens only after the view's delayed start of
        // renaming.
        QTRY_VERIFY(editor() != nullptr);
        QLineEdit *e = editor();
        // The old text is selected and erased first, so the typed name replaces it rather than
        // joining it.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, name);
        QTest::keyClick(e, Qt::Key_Return);
        // Waits until the editor has closed, so the rename has been accepted or refused before the
        // caller checks.
        QTRY_VERIFY(editor() == nullptr);
        // The event loop runs once, as it does between a user's clicks; until it has, the view
        // takes the next press for the one that closed the editor and starts no rename.
        QCoreApplication::processEvents();
    }

    // Gives each test its own settings file, which openWith fills.
    TestEnvironment env;
    WindowDriver ui;
};

TEST_F(PlanListTest, LoadsNamedSectionsInOrderWithDefaultNamesForRepeats)
{
    // Plan01 repeats "Work" in another case and gets the default name of its row, "Plan 2". Plan02
    // (blank name) and Plan03 (no name) are not loaded. "  Evening  " is trimmed. Plan07's "work"
    // becomes "Plan 4". Plan20 is not loaded either.
    openWith("; kept\r\n[Main]\r\nEnableAuto=0\r\n"
             "[Plan00]\r\nName=Work\r\nEndType=2\r\nLength=120\r\n"
             "[Plan01]\r\nName=WORK\r\n"
             "[Plan02]\r\nName=   \r\nEndType=3\r\n"
             "[Plan03]\r\n"
             "[Plan04]\r\nName=  Evening  \r\n"
             "[Plan07]\r\nName=work\r\n"
             "[Plan20]\r\nName=Beyond\r\n");
    EXPECT_EQ(ui.captions(), (QStringList{"Work", "Plan 2", "Evening", "Plan 4"}));
    const char *sections[] = {"Plan00", "Plan01", "Plan04", "Plan07"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sectionOf(i), sections[i]);
        EXPECT_TRUE(ui.marked(i)) << i;
    }
    EXPECT_EQ(ui.selectedRow(), 0);
    EXPECT_EQ(ui.window().m_SelectItem, ui.row(0));
    // Length=120 is seconds, so two minutes.
    EXPECT_EQ(shownLength(), QTime(0, 2, 0)) << "the first plan is shown";
    EXPECT_EQ(ui.find<QLabel>("lblAudo")->text(), "Enable automatic recording for \"Work\"");
    // EnableAuto=0 in [Main] clears the window's flag, while each loaded plan is still marked.
    EXPECT_FALSE(ui.window().m_bIsEnableAuto);
    for (const char *b : {"btnAddPlan", "btnDeletePlan", "btnClearPlan", "btnApply"})
        EXPECT_TRUE(ui.buttonEnabled(b)) << b;
}

TEST_F(PlanListTest, AnEmptyOrMissingFileGivesOneNewDefaultPlan)
{
    // Covers both a file that exists but is empty (the empty string) and no file at all (nullptr).
    for (const char *content : std::initializer_list<const char *>{"", nullptr}) {
        // A fresh environment and window per case, so the first case's file cannot reach the
        // second.
        TestEnvironment local;
        if (content)
            WriteFileBytes(local.settingsFile(), content);
        WindowDriver w;
        w.open();
        ASSERT_EQ(w.captions(), QStringList{"Plan 1"});
        EXPECT_TRUE(w.marked(0));
        EXPECT_EQ(w.selectedRow(), 0);
        EXPECT_EQ(TfrmMain::PlanOf(w.row(0))->strSectionName, "Plan00");
        EXPECT_TRUE(TfrmMain::PlanOf(w.row(0))->AutoStartParam == plans::DefaultAutoStartParam());
        EXPECT_TRUE(w.find<QRadioButton>("rdHideSelf")->isChecked());
    }
}

// Leaving plan A writes its edited end type (3, by size 12) into A. Shows B's length of two
// minutes.
TEST_F(PlanListTest, SwitchingReadsTheLeftPlanBackUnlessACheckFails)
{
    openWithPlans({"A", "B"});
    // Edits reach the plan that is left.
    ui.click("lblEndType_Size");
    ui.type("edEndSize", "12");
    ui.clickRow(1);
    EXPECT_EQ(ui.selectedRow(), 1);
    EXPECT_EQ(shownLength(), QTime(0, 2, 0));
    EXPECT_EQ(TfrmMain::PlanOf(ui.row(0))->AutoStartParam.EndType.nType, 3);
    EXPECT_EQ(TfrmMain::PlanOf(ui.row(0))->AutoStartParam.EndType.fEndSize, 12.0f);
    EXPECT_TRUE(Dialogs::shownMessages().isEmpty());

    // A failing check: one warning, the plan keeps its values, the selection moves on.
    const TAutoStartParam before = TfrmMain::PlanOf(ui.row(1))->AutoStartParam;
    // An output type of New with an empty folder fails the check when B is left.
    ui.click("lblOutputType_New");
    ui.type("edAutoOutputDir", "");
    ui.clickRow(0);
    ASSERT_EQ(Dialogs::shownMessages().size(), 1);
    EXPECT_EQ(Dialogs::shownMessages()[0].text,
              GetLangString(g_strLangFile, "msgMain", "strErrorOutput_Dir", "???"));
    // The warning prevents the write-back, yet the click still selects A and shows A's stored
    // values.
    EXPECT_TRUE(TfrmMain::PlanOf(ui.row(1))->AutoStartParam == before);
    EXPECT_EQ(ui.selectedRow(), 0);
    EXPECT_EQ(ui.find<QLineEdit>("edEndSize")->text(), "12");
    EXPECT_EQ(ui.find<QLabel>("lblAudo")->text(), "Enable automatic recording for \"A\"");
}

TEST_F(PlanListTest, AddsUpToTwentyPlansThenRefusesSilently)
{
    openWithPlans({"Morning"});
    // Nineteen additions take one plan to twenty. Each new plan is selected, marked and named
    // after its row number.
    for (int i = 2; i <= 20; ++i) {
        ui.click("btnAddPlan");
        ASSERT_EQ(ui.list()->count(), i);
        EXPECT_EQ(ui.selectedRow(), i - 1);
        EXPECT_EQ(ui.row(i - 1)->text(), QString("Plan %1").arg(i));
        EXPECT_TRUE(ui.marked(i - 1));
    }
    QStringList sections;
    for (int i = 0; i < 20; ++i)
        sections << sectionOf(i);
    sections.removeDuplicates();
    EXPECT_EQ(sections.size(), 20) << "every plan has a section of its own";
    // A twenty-first addition changes nothing and shows no message.
    ui.click("btnAddPlan");
    EXPECT_EQ(ui.list()->count(), 20);
    EXPECT_EQ(ui.selectedRow(), 19);
    EXPECT_TRUE(Dialogs::shownMessages().isEmpty());
}

TEST_F(PlanListTest, DeleteRemovesTheMarkedPlansAfterTheQuestion)
{
    openWithPlans({"A", "B", "C"});
    // x = 15 lies in the mark band, so the click only toggles B's mark. A and C stay marked.
    ui.clickRow(1, 15); // unmark B, in the mark band
    EXPECT_FALSE(ui.marked(1));
    ui.clickRow(2);     // select C, which goes
    // Cancelling the question leaves all three plans.
    Dialogs::setNextAnswer(MsgResult::Cancel);
    ui.click("btnDeletePlan");
    EXPECT_EQ(ui.captions(), (QStringList{"A", "B", "C"}));
    ASSERT_EQ(Dialogs::shownMessages().size(), 1);
    EXPECT_EQ(Dialogs::shownMessages()[0].icon, platform::MsgIcon::Question);
    EXPECT_EQ(Dialogs::shownMessages()[0].buttons, platform::MsgButtons::OkCancel);
    EXPECT_EQ(Dialogs::shownMessages()[0].text, "Do you want to delete the selected plan?");

    // The second question gets the script's default answer. It deletes A and C, the marked plans.
    // B, unmarked, stays and is selected.
    ui.click("btnDeletePlan");
    EXPECT_EQ(ui.captions(), QStringList{"B"});
    EXPECT_EQ(ui.selectedRow(), 0);
    EXPECT_EQ(shownLength(), QTime(0, 2, 0)) << "B is shown";
    // With no plan marked, Delete is disabled. Apply and Clear stay enabled while any plan exists.
    EXPECT_FALSE(ui.buttonEnabled("btnDeletePlan"));
    EXPECT_TRUE(ui.buttonEnabled("btnApply"));
    EXPECT_TRUE(ui.buttonEnabled("btnClearPlan"));
    EXPECT_EQ(Dialogs::shownMessages().size(), 2) << "no check warning from a removed plan";
}

TEST_F(PlanListTest, DeletingEveryPlanShowsTheDefaults)
{
    openWithPlans({"A", "B"});
    // The editor holds a plan that would fail its check: it is never read back.
    ui.click("lblOutputType_New");
    ui.type("edAutoOutputDir", "");
    // Both plans are marked, so both go. The failing edit is dropped unchecked, and the window
    // falls back to defaults: Normal output and five minutes.
    ui.click("btnDeletePlan");
    EXPECT_EQ(ui.list()->count(), 0);
    EXPECT_EQ(ui.window().m_SelectItem, nullptr);
    EXPECT_EQ(Dialogs::shownMessages().size(), 1) << "only the question";
    EXPECT_TRUE(ui.find<QRadioButton>("rdOutputType_Normal")->isChecked());
    EXPECT_EQ(shownLength(), QTime(0, 5, 0));
    EXPECT_FALSE(ui.buttonEnabled("btnDeletePlan"));
    EXPECT_FALSE(ui.buttonEnabled("btnApply"));
    EXPECT_FALSE(ui.buttonEnabled("btnClearPlan"));
    EXPECT_TRUE(ui.buttonEnabled("btnAddPlan"));

    ui.click("btnAddPlan");
    EXPECT_EQ(ui.captions(), QStringList{"Plan 1"});
    for (const char *b : {"btnDeletePlan", "btnClearPlan", "btnApply"})
        EXPECT_TRUE(ui.buttonEnabled(b)) << b;
}

TEST_F(PlanListTest, ClearRemovesEverythingAfterTheQuestion)
{
    openWithPlans({"A", "B"});
    // The first question is cancelled and the second is accepted.
    Dialogs::setNextAnswer(MsgResult::Cancel);
    ui.click("btnClearPlan");
    EXPECT_EQ(ui.list()->count(), 2);
    ui.click("btnClearPlan");
    EXPECT_EQ(ui.list()->count(), 0);
    ASSERT_EQ(Dialogs::shownMessages().size(), 2);
    EXPECT_EQ(Dialogs::shownMessages()[1].text, "Do you want to delete all plans?");
    EXPECT_EQ(shownLength(), QTime(0, 5, 0));
    for (const char *b : {"btnDeletePlan", "btnClearPlan", "btnApply"})
        EXPECT_FALSE(ui.buttonEnabled(b)) << b;
    // A disabled button raises no question, so the count stays at two.
    ui.click("btnDeletePlan"); // disabled: nothing happens, no question
    EXPECT_EQ(Dialogs::shownMessages().size(), 2);
}

// The band spans x 10 to 29 at scale 1. Starting with both marked: x 12 unmarks A; x 28 unmarks B
// and disables Delete. x 80, 9 and 31 fall outside the band and change nothing. x 10, its left
// edge, marks B again and re-enables Delete.
TEST_F(PlanListTest, TheMarkBandTogglesTheMarkAndSetsDeletesState)
{
    openWithPlans({"A", "B"});
    struct Click {
        int row, x;
        bool markA, markB, deleteEnabled;
    } clicks[] = {
        {0, 12, false, true, true},  {1, 28, false, false, false}, {1, 80, false, false, false},
        {0, 9, false, false, false}, {0, 31, false, false, false}, {1, 10, false, true, true},
    };
    for (const Click &c : clicks) {
        ui.clickRow(c.row, c.x);
        SCOPED_TRACE(QString("row %1 x %2").arg(c.row).arg(c.x).toStdString());
        EXPECT_EQ(ui.marked(0), c.markA);
        EXPECT_EQ(ui.marked(1), c.markB);
        EXPECT_EQ(ui.buttonEnabled("btnDeletePlan"), c.deleteEnabled);
    }
    // The band grows with the scale so that it always holds the drawn box.
    EXPECT_EQ(PlanMarkBandRight(), 10 + ScaleSize(20));
}

TEST_F(PlanListTest, ClickingBelowTheLastEntryKeepsThePlanSelected)
{
    openWithPlans({"A", "B"});
    ui.clickRow(1);
    const QRect last = ui.list()->visualItemRect(ui.row(1));
    // Forty pixels below the last row's bottom hits no entry. The selection, B's details and Apply
    // must survive.
    QTest::mouseClick(ui.list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(80, last.bottom() + 40));
    EXPECT_EQ(ui.selectedRow(), 1);
    EXPECT_EQ(shownLength(), QTime(0, 2, 0));
    EXPECT_TRUE(ui.buttonEnabled("btnApply"));
    EXPECT_EQ(ui.find<QLabel>("lblAudo")->text(), "Enable automatic recording for \"B\"");
}

// Another plan's name clashes in any letter case and is refused with a warning. A new case of its
// own name is accepted. Blank names are refused silently, and the spaces of " News " are kept,
// unlike the trimming on load.
TEST_F(PlanListTest, RenamingInPlace)
{
    openWithPlans({"Morning", "Evening"});
    struct Rename {
        const char *typed;
        const char *result;
        bool warned;
    } cases[] = {
        {"EVENING", "Morning", true},   // another plan's name in other case
        {"MORNING", "MORNING", false},  // its own name in other case
        {"  ", "MORNING", false},       // blank: refused, old name kept
        {"", "MORNING", false},
        {" News ", " News ", false},    // kept as typed
    };
    // Selects the first row once, so each later click in the loop lands on the selected entry.
    ui.clickRow(0);
    for (const Rename &c : cases) {
        SCOPED_TRACE(c.typed);
        // Clears the messages of the previous case, so each case counts only its own warning.
        Dialogs::resetScript();
        ui.clickRow(0); // a click on the selected entry starts renaming
        typeName(c.typed);
        EXPECT_EQ(ui.row(0)->text(), c.result);
        EXPECT_EQ(Dialogs::shownMessages().size(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(Dialogs::shownMessages()[0].text,
                      QString("A plan named \"%1\" already exists. Please enter another name.")
                          .arg(c.typed));
            EXPECT_EQ(Dialogs::shownMessages()[0].icon, platform::MsgIcon::Warning);
        }
    }
    EXPECT_EQ(ui.row(1)->text(), "Evening");
}

TEST_F(PlanListTest, AClickOnTheMarkBandDoesNotStartRenaming)
{
    openWithPlans({"Morning", "Evening"});
    ui.clickRow(0);
    ui.clickRow(0, 15); // the mark band of the selected entry
    // Waits twice the double-click interval, longer than the delay before renaming starts, so a
    // pending rename would have opened by now.
    QTest::qWait(QApplication::doubleClickInterval() * 2); // the delayed start of renaming
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(ui.marked(0));
    // A click on the name of the selected entry still starts renaming after the band click.
    ui.clickRow(0); // its name, later: renaming starts
    typeName("Dawn");
    EXPECT_EQ(ui.row(0)->text(), "Dawn");
}

} // namespace
