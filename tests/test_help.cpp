// The naming-rule help window: its texts and layout, and opening it from the help button of
// the real window.
#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/RdImageButton.h"
#include "platform/Dialogs.h"
#include "platform/SystemPaths.h"
#include "resources/FormatDesFrm.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowDriver.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using platform::Dialogs;
using testing_support::ModalHandler;
using testing_support::TestEnvironment;

// Lets googletest print QString values in quotes in failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace
{

// The language file the help window reads, below the program directory; the environment provides
// it, since the NoFile case removes it and asserts that the removal succeeds.
const char *const kLangFile = "Lang/AutoSettings_English.dat";
const char *const kLabels[] = {"lblDes1", "lblDes2", "lblDes3", "lblDes4", "lblDes5", "lblDes6"};

// One help-text scenario: the language file's contents, and the caption, six label texts and
// button text the window must then show.
struct TextsCase {
    const char *name;
    const char *file; // nullptr: no language file at all
    // Expected caption, labels lblDes1..6 and button.
    const char *title;
    const char *labels[6];
    const char *button;
};
// Prints only the case name, which also names each generated test.
void PrintTo(const TextsCase &c, std::ostream *os)
{
    *os << c.name;
}

class HelpTextsTest : public ::testing::TestWithParam<TextsCase>
{
};

TEST_P(HelpTextsTest, ComeFromTheLanguageFile)
{
    const TextsCase &c = GetParam();
    TestEnvironment env;
    // A null file means the test deletes the environment's language file, so the fallbacks are
    // checked with no file at all.
    if (c.file)
        env.writeProgramFile(kLangFile, c.file);
    else
        ASSERT_TRUE(QFile::remove(env.programDir() + kLangFile));
    // The main window is declared first so it outlives the help window; the help window, its
    // child, is destroyed first and removes itself from its parent, so the main window never
    // deletes it a second time.
    TfrmMain w;
    TfrmFormatDes help(&w);

    EXPECT_EQ(help.windowTitle(), c.title);
    for (int i = 0; i < 6; ++i) {
        auto *label = help.findChild<QLabel *>(kLabels[i]);
        ASSERT_NE(label, nullptr) << kLabels[i];
        EXPECT_EQ(label->text(), c.labels[i]) << kLabels[i];
    }
    EXPECT_EQ(help.findChild<QPushButton *>("btnOK")->text(), c.button);
}

const char kFull[] = "[Main]\r\nbtnOK=Fine\r\n"
                     "[frmFormatDes]\r\nTitle=Rules\r\nlblDes1=one\r\nlblDes2=%Y two\r\n"
                     "lblDes3=%M three\r\nlblDes4=%D four\r\nlblDes5=%T five\r\n"
                     "lblDes6=For example,set \"A%Y\" <b>six</b>\r\n";
const char kWithoutDes3[] = "[Main]\r\nbtnOK=Fine\r\n"
                            "[frmFormatDes]\r\nTitle=Rules\r\nlblDes1=one\r\nlblDes2=two\r\n"
                            "lblDes4=four\r\nlblDes5=five\r\nlblDes6=six\r\n";
// The section name is upper case and the key name lower case and both still match; the blanks-only
// value of lblDes6 is read as empty.
const char kEmptyValues[] = "[Main]\r\nbtnOK=\r\n"
                            "[FRMFORMATDES]\r\ntitle=\r\nlblDes1=one\r\nlblDes2=two\r\n"
                            "lblDes3=three\r\nlblDes4=\r\nlblDes5=five\r\nlblDes6=  \r\n";
const char kOtherSectionsOnly[] = "[Main]\r\nTitle=Main title\r\n[Other]\r\nlblDes1=x\r\n";

INSTANTIATE_TEST_SUITE_P(
    Help, HelpTextsTest,
    ::testing::Values(
        // The inner quotes and the markup are part of the text, shown as they stand.
        TextsCase{"Full",
                  kFull,
                  "Rules",
                  {"one", "%Y two", "%M three", "%D four", "%T five",
                   "For example,set \"A%Y\" <b>six</b>"},
                  "Fine"},
        TextsCase{"MissingKey",
                  kWithoutDes3,
                  "Rules",
                  {"one", "two", "???", "four", "five", "six"},
                  "Fine"},
        // Unlike the window's lookup, an empty value gives an empty text.
        TextsCase{"EmptyValues", kEmptyValues, "", {"one", "two", "three", "", "five", ""}, ""},
        TextsCase{"NoSection",
                  kOtherSectionsOnly,
                  "???",
                  {"???", "???", "???", "???", "???", "???"},
                  "???"},
        TextsCase{"NoFile", nullptr, "???", {"???", "???", "???", "???", "???", "???"}, "???"}),
    [](const ::testing::TestParamInfo<TextsCase> &info) { return info.param.name; });

TEST(Help, EmptyValueDiffersFromTheWindowsLookup)
{
    TestEnvironment env;
    env.writeProgramFile(kLangFile, kEmptyValues);
    TfrmMain w;
    TfrmFormatDes help(&w);
    EXPECT_EQ(help.findChild<QLabel *>("lblDes4")->text(), "");
    EXPECT_EQ(GetLangString(g_strLangFile, "frmFormatDes", "lblDes4", "???"), "???");
}

TEST(Help, ReadsTheLanguageFileOfTheCommandLine)
{
    TestEnvironment env;
    env.writeProgramFile("Lang/Other.dat", "[frmFormatDes]\r\nTitle=Other rules\r\n");
    // The second command-line argument names another language file, given as a relative path with
    // a backslash.
    platform::SetCommandLineOverride({"1", "Lang\\Other.dat"});
    TfrmMain w;
    TfrmFormatDes help(&w);
    EXPECT_EQ(help.windowTitle(), "Other rules");
    EXPECT_EQ(help.findChild<QLabel *>("lblDes1")->text(), "???");
}

TEST(Help, LayoutAsDesigned)
{
    TestEnvironment env;
    TfrmMain w;
    TfrmFormatDes help(&w);
    // Scales a design rectangle one coordinate at a time, so the expectations hold at any
    // g_fScale.
    const auto s = [](int l, int t, int wd, int h) {
        return QRect(ScaleSize(l), ScaleSize(t), ScaleSize(wd), ScaleSize(h));
    };
    EXPECT_EQ(help.size(), QSize(ScaleSize(639), ScaleSize(224)));
    // Equal minimum and maximum sizes keep the user from resizing the dialog.
    EXPECT_EQ(help.minimumSize(), help.maximumSize()) << "fixed border";
    EXPECT_EQ(help.font().family(), "Tahoma");
    EXPECT_EQ(help.font().pixelSize(), ScaleSize(11));
    EXPECT_EQ(help.findChild<QLabel *>("lblDes1")->geometry(), s(32, 17, 577, 26));
    EXPECT_EQ(help.findChild<QLabel *>("lblDes6")->geometry(), s(32, 138, 577, 26));
    for (const char *name : {"lblDes1", "lblDes6"}) {
        auto *label = help.findChild<QLabel *>(name);
        EXPECT_TRUE(label->wordWrap()) << name;
        // Plain text format makes the markup and the quotes of lblDes6 appear literally, as the
        // Full case expects.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
        EXPECT_FALSE(label->autoFillBackground()) << name;
    }
    // The four tag lines are as wide as their texts.
    const int tops[] = {56, 75, 94, 113};
    for (int i = 1; i <= 4; ++i) {
        auto *label = help.findChild<QLabel *>(kLabels[i]);
        SCOPED_TRACE(kLabels[i]);
        EXPECT_EQ(label->pos(), QPoint(ScaleSize(56), ScaleSize(tops[i - 1])));
        EXPECT_FALSE(label->wordWrap());
        // Each tag line is sized to its text: its size equals its size hint, not a design width.
        EXPECT_EQ(label->size(), label->sizeHint());
        EXPECT_GT(label->width(), 0);
    }
    auto *ok = help.findChild<QPushButton *>("btnOK");
    EXPECT_EQ(ok->geometry(), s(282, 181, 75, 25));
    EXPECT_FALSE(ok->isDefault());
    // The shipped English texts.
    EXPECT_EQ(help.windowTitle(), "File Name Rule");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(help.findChild<QLabel *>("lblDes2")->text().startsWith("%Y"));
}

// Builds and shows a fresh main window with the default plan for each test, and sends clicks by
// object name.
class HelpButtonTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        w = std::make_unique<TfrmMain>();
        // ASSERT_NO_FATAL_FAILURE ends SetUp when the helper hits a fatal assertion, so no test
        // body runs against a half-built window.
        ASSERT_NO_FATAL_FAILURE(testing_support::ShowWithDefaultPlan(*w));
    }
    // The window is destroyed here, before the fixture and its env member go away.
    void TearDown() override { w.reset(); }

    void click(QWidget *target)
    {
        // Clicks at the centre of the widget's own rectangle.
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    }
    void click(const char *name)
    {
        // The lookup is by object name among all descendants; a missing name fails the test
        // instead of passing null on.
        QWidget *target = w->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(target, nullptr) << name;
        click(target);
    }

    TestEnvironment env;
    std::unique_ptr<TfrmMain> w;
};

TEST_F(HelpButtonTest, OpensTheHelpOnceOwnOutputIsChosen)
{
    // With the normal output the button is off.
    {
        // A handler that accepts any modal window; came() then tells whether one appeared at all.
        ModalHandler handler([](QWidget *) {});
        click("btnHelpAutoOutputName");
        EXPECT_FALSE(handler.came());
    }
    // No beep and no help child show that the disabled button did nothing.
    EXPECT_EQ(Dialogs::beepCount(), 0);
    EXPECT_TRUE(w->findChildren<TfrmFormatDes *>().isEmpty());

    // Clicking the label chooses the own-output option, after which the help button responds.
    click("lblOutputType_New");
    // Moving the window away from the screen origin makes the centring check depend on the owner's
    // position.
    w->move(37, 21);
    // QPointer turns null when the help window is deleted, which is checked after it closes.
    QPointer<TfrmFormatDes> shown;
    ModalHandler handler([&](QWidget *modal) {
        auto *help = qobject_cast<TfrmFormatDes *>(modal);
        ASSERT_NE(help, nullptr);
        shown = help;
        EXPECT_TRUE(help->isModal());
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->parentWidget(), w.get()) << "owned by the window";
        EXPECT_EQ(help->windowTitle(), "File Name Rule");
        EXPECT_EQ(Dialogs::beepCount(), 1) << "one beep when shown";
        // Centred over the window.
        const QRect owner = w->frameGeometry();
        // Centring uses integer division: a width difference of 237 pixels puts the help window
        // 118 pixels right of the owner's left edge.
        EXPECT_EQ(help->pos(), QPoint(owner.x() + (owner.width() - help->width()) / 2,
                                      owner.y() + (owner.height() - help->height()) / 2));
        // Clicking OK must hide the dialog, which ends its modal loop.
        click(help->btnOK);
        EXPECT_FALSE(help->isVisible());
    });
    click("btnHelpAutoOutputName");

    EXPECT_TRUE(handler.came());
    // Null means the dialog was deleted, not only hidden.
    EXPECT_TRUE(shown.isNull()) << "destroyed after closing";
    EXPECT_TRUE(w->findChildren<TfrmFormatDes *>().isEmpty());
    EXPECT_EQ(Dialogs::beepCount(), 1);
}

TEST_F(HelpButtonTest, EscapeLeavesItOpenAndTheCloseBoxClosesIt)
{
    click("lblOutputType_New");
    bool openAfterEscape = false;
    ModalHandler handler([&](QWidget *modal) {
        auto *help = qobject_cast<TfrmFormatDes *>(modal);
        ASSERT_NE(help, nullptr);
        // Escape goes to the running dialog, and its visibility is read right after.
        QTest::keyClick(help, Qt::Key_Escape);
        openAfterEscape = help->isVisible();
        help->close(); // what the close box does
    });
    click("btnHelpAutoOutputName");
    EXPECT_TRUE(handler.came());
    EXPECT_TRUE(openAfterEscape) << "OK is no cancel button";
    // After the close box no help window remains as a child, so closing it deletes it just as OK
    // does.
    EXPECT_TRUE(w->findChildren<TfrmFormatDes *>().isEmpty());
}

TEST_F(HelpButtonTest, EachOpeningIsANewWindowThatBeeps)
{
    click("lblOutputType_New");
    for (int i = 1; i <= 2; ++i) {
        ModalHandler handler([&](QWidget *modal) {
            auto *help = qobject_cast<TfrmFormatDes *>(modal);
            ASSERT_NE(help, nullptr);
            // Only one help window exists while one is open, so the previous opening left nothing
            // behind.
            EXPECT_EQ(w->findChildren<TfrmFormatDes *>().size(), 1);
            click(help->btnOK);
        });
        click("btnHelpAutoOutputName");
        EXPECT_TRUE(handler.came());
        // The beep count rises by exactly one with each opening.
        EXPECT_EQ(Dialogs::beepCount(), i);
    }
}

} // namespace
