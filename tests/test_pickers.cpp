// The buttons beside the editor's fields, clicked as a user clicks them: the application
// and folder pickers answered through the dialog seam, the launch tests through a recorder
// that stands in for the process launcher.
#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/RdImageButton.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowDriver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

// Readable failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
// Prints each entry quoted inside braces, e.g. { "A (*.a)" "All files (*)" }, so a mismatch in a
// name-filter list shows every entry.
static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (const QString &s : list)
        *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

using platform::Dialogs;
using platform::PickAnswer;
using platform::PickerKind;
using testing_support::ModalHandler;
using testing_support::TestEnvironment;

namespace
{

// Pipe-separated filter the editor hands to its open dialog. The OpenDialogFilter test expects it
// to become exactly kNameFilters.
const char *const kFilter = "Executable files(*.exe)|*.exe";
// The fixed entry comes first and the catch-all second, so a file without the .exe extension can
// still be chosen.
const QStringList kNameFilters = {"Executable files(*.exe)", "All files (*)"};
const char *const kFolderTitle = "Please select output directory.";

struct Launch {
    QString program;
    QStringList arguments;
    bool operator==(const Launch &o) const
    {
        return program == o.program && arguments == o.arguments;
    }
};

// Puts each argument in its own brackets, so blanks inside or around an argument stay visible in a
// failure, e.g. {/x/run | [a b]}.
void PrintTo(const Launch &l, std::ostream *os)
{
    *os << '{' << l.program.toStdString() << " |";
    for (const QString &a : l.arguments)
        *os << " [" << a.toStdString() << ']';
    *os << '}';
}

// Creates the parent folders, writes the bytes, then sets the permissions: owner and group may
// read and the owner may write. The execute bits are added only when `executable` is true. The
// launch tests rely on that bit to tell a program from a document. A failed ASSERT here returns
// from this helper only, not from the calling test.
void WriteFile(const QString &path, const QByteArray &bytes, bool executable)
{
    QDir().mkpath(QFileInfo(path).path());
    testing_support::WriteFileBytes(path, bytes);
    QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    if (executable)
        perms |= QFile::ExeOwner | QFile::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(path, perms)) << path.toStdString();
}

class PickerTest : public ::testing::Test
{
public:
    // The clock override and the recording launcher are installed before the window is built, so
    // the window never sees the real time and nothing it starts reaches a real process. The
    // launcher lambda appends to `launches` and reports success.
    void SetUp() override
    {
        platform::SetClockOverride(QDateTime(QDate(2026, 12, 15), QTime(10, 30, 15)));
        platform::Shell::setLauncher([this](const QString &program, const QStringList &args) {
            launches.push_back({program, args});
            return true;
        });
        w = std::make_unique<TfrmMain>();
        ASSERT_NO_FATAL_FAILURE(testing_support::ShowWithDefaultPlan(*w));
    }

    // Drops the window first, then restores the default launcher with an empty function. It also
    // returns the dialogs to scripted mode, in case a test that turned on real dialogs stopped
    // before turning them back off.
    void TearDown() override
    {
        w.reset();
        platform::Shell::setLauncher({});
        Dialogs::setScripted(true);
    }

    // Looks the widget up by object name. A miss is recorded as a failure naming the widget, and
    // null is returned rather than aborting the test.
    template <class T = QWidget> T *find(const char *name)
    {
        T *widget = w->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit *edit(const char *name) { return find<QLineEdit>(name); }
    QString text(const char *name) { return edit(name)->text(); }

    // Clicks the centre of the widget, as a user would, so the widget's own enabled state decides
    // whether anything happens.
    void click(const char *name)
    {
        QWidget *target = find(name);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    }

    // Replaces a field's text by typing, as a user does.
    void type(const char *name, const QString &value)
    {
        // The field must be enabled, because a disabled line edit ignores the key events that
        // follow.
        QLineEdit *field = edit(name);
        ASSERT_TRUE(field->isEnabled()) << name;
        // Ctrl+A selects all and Delete clears it, so the new value replaces any earlier text
        // instead of being appended. The final check confirms the whole value arrived.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, value);
        ASSERT_EQ(field->text(), value) << name;
    }

    // A picker's answer, then a click on its button.
    void pick(const char *button, const PickAnswer &answer)
    {
        // The answer is queued before the click so that the scripted dialog returns it instead of
        // showing a window.
        Dialogs::setNextPick(answer);
        click(button);
    }

    // Ends with a slash, so callers append file names directly, e.g. apps() + "tool".
    QString apps() const { return env.homeDir() + "apps/"; }

    TestEnvironment env;
    std::unique_ptr<TfrmMain> w;
    std::vector<Launch> launches;
};

// Application pickers -------------------------------------------------------------------

struct AppPickerCase {
    const char *name;
    // Only when true is the spy field enabled and typed into; otherwise it is expected to stay
    // empty.
    bool spying; // starting when an application runs
    const char *button;
    // Chooses between a chosen path and a cancelled answer for the scripted picker.
    bool confirm;
    // Field texts afterwards; "PICKED" stands for the chosen path.
    const char *start, *spy, *end;
};
void PrintTo(const AppPickerCase &c, std::ostream *os)
{
    *os << c.name;
}

class AppPickerTest : public PickerTest, public ::testing::WithParamInterface<AppPickerCase>
{
};

TEST_P(AppPickerTest, FillsItsFieldOnlyWhenConfirmed)
{
    // Each option is ticked by clicking its label before its field is typed into. Clicking the
    // label is what enables the field.
    const AppPickerCase &c = GetParam();
    // Texts typed before the pick, in all three application fields.
    click("lblEndType_App");
    type("edEndApp", "typed stop");
    click("lblStartOpenApp");
    type("edStartOpenApp", "typed start");
    if (c.spying) {
        click("lblStartUseApp");
        type("edSpyStartApp", "typed spy");
    }
    const QString picked = apps() + "recorder helper";
    // The picked name contains a blank, so the field must keep a path with spaces whole.
    pick(c.button, c.confirm ? PickAnswer::chosen(picked) : PickAnswer::cancelled());

    // Maps the case's "PICKED" marker to the chosen path; any other text is compared literally.
    const auto expected = [&picked](const char *value) {
        return std::string(value) == "PICKED" ? picked : QString::fromLatin1(value);
    };
    EXPECT_EQ(text("edStartOpenApp"), expected(c.start));
    EXPECT_EQ(text("edSpyStartApp"), expected(c.spy));
    EXPECT_EQ(text("edEndApp"), expected(c.end));

    // Exactly one picker is shown per click, whether it is confirmed or cancelled.
    ASSERT_EQ(Dialogs::shownPickers().size(), 1);
    const platform::ShownPicker &shown = Dialogs::shownPickers().front();
    EXPECT_EQ(shown.kind, PickerKind::OpenFile);
    EXPECT_EQ(shown.filter, kFilter);
    EXPECT_EQ(shown.nameFilters, kNameFilters);
    EXPECT_TRUE(shown.directory.isEmpty()) << "the first use opens where the platform opens";
    EXPECT_TRUE(shown.selectedFile.isEmpty());
    // A pick, even a cancelled one, raises no message box.
    EXPECT_TRUE(Dialogs::shownMessages().isEmpty());
}

// Each case is named by its `name` field, so a failure reads as e.g.
// Pickers/AppPickerTest.SpyConfirmed.
INSTANTIATE_TEST_SUITE_P(
    Pickers, AppPickerTest,
    ::testing::Values(AppPickerCase{"StartConfirmed", false, "btnBrowserStartApp", true, "PICKED",
                                    "", "typed stop"},
                      AppPickerCase{"StartCancelled", false, "btnBrowserStartApp", false,
                                    "typed start", "", "typed stop"},
                      // The spy picker also overwrites the stop application typed before.
                      AppPickerCase{"SpyConfirmed", true, "btnSpyStartApp", true, "typed start",
                                    "PICKED", "PICKED"},
                      AppPickerCase{"SpyCancelled", true, "btnSpyStartApp", false, "typed start",
                                    "typed spy", "typed stop"},
                      // The stop picker leaves the start fields alone.
                      AppPickerCase{"StopConfirmed", false, "btnBrowserEndApp", true, "typed start",
                                    "", "PICKED"},
                      AppPickerCase{"StopConfirmedWhileSpying", true, "btnBrowserEndApp", true,
                                    "typed start", "typed spy", "PICKED"},
                      AppPickerCase{"StopCancelled", false, "btnBrowserEndApp", false,
                                    "typed start", "", "typed stop"}),
    [](const ::testing::TestParamInfo<AppPickerCase> &info) { return info.param.name; });

// The launch-test button next to the field is off while the field is empty and turns on once a
// pick fills it.
TEST_F(PickerTest, PickingTheStartApplicationEnablesItsLaunchTest)
{
    click("lblStartOpenApp");
    ASSERT_TRUE(text("edStartOpenApp").isEmpty());
    EXPECT_FALSE(find<TRdImageButton>("btnOpenStartApp")->isButtonEnabled());
    pick("btnBrowserStartApp", PickAnswer::chosen(apps() + "tool"));
    EXPECT_EQ(text("edStartOpenApp"), apps() + "tool");
    EXPECT_TRUE(find<TRdImageButton>("btnOpenStartApp")->isButtonEnabled());
}

// The answer queued for each button goes unused because every button is disabled. So no picker is
// recorded and all three fields stay empty.
TEST_F(PickerTest, DisabledPickerButtonsShowNoDialog)
{
    // A new plan starts at a time with no open-application choice, no stop application
    // and the normal output: every picker is unusable.
    for (const char *button :
         {"btnBrowserStartApp", "btnSpyStartApp", "btnBrowserEndApp", "btnBrowserAutoOutputDir"})
        pick(button, PickAnswer::chosen(apps() + "tool"));
    // An empty list shows that no click reached a dialog, scripted or real.
    EXPECT_TRUE(Dialogs::shownPickers().isEmpty());
    EXPECT_TRUE(text("edStartOpenApp").isEmpty());
    EXPECT_TRUE(text("edSpyStartApp").isEmpty());
    EXPECT_TRUE(text("edEndApp").isEmpty());
}

// The start, stop and spy buttons share one dialog memory: each picker opens in the folder of the
// last confirmed file, with that file preselected. Both folders are created so that the remembered
// folders exist.
TEST_F(PickerTest, SharedDialogOpensWhereTheLastFileWasChosen)
{
    const QString first = apps() + "first/player";
    const QString second = apps() + "second/viewer.exe";
    QDir().mkpath(apps() + "first");
    QDir().mkpath(apps() + "second");
    click("lblStartOpenApp");
    click("lblEndType_App");

    pick("btnBrowserStartApp", PickAnswer::chosen(first));
    pick("btnBrowserEndApp", PickAnswer::cancelled());
    // A cancel keeps the memory.
    pick("btnBrowserEndApp", PickAnswer::chosen(second));
    click("lblStartUseApp");
    pick("btnSpyStartApp", PickAnswer::cancelled());

    const QVector<platform::ShownPicker> &shown = Dialogs::shownPickers();
    ASSERT_EQ(shown.size(), 4);
    // Expected places for the four dialogs, in order. The first opens at the platform default. The
    // second follows the start pick. The third is unchanged after the cancelled stop pick. The
    // fourth follows the confirmed stop pick.
    const struct {
        QString directory, selectedFile;
    } expected[] = {{QString(), QString()},
                    {apps() + "first", first},
                    {apps() + "first", first},
                    {apps() + "second", second}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].directory, expected[i].directory);
        EXPECT_EQ(shown[i].selectedFile, expected[i].selectedFile);
        EXPECT_EQ(shown[i].filter, kFilter);
    }
    EXPECT_EQ(text("edStartOpenApp"), first);
    EXPECT_EQ(text("edEndApp"), second);
    // The cancelled spy pick leaves its field empty.
    EXPECT_TRUE(text("edSpyStartApp").isEmpty());
}

// Once the remembered folder no longer exists, the dialog gets no start folder but still
// preselects the last full path.
TEST_F(PickerTest, SharedDialogWithItsLastFolderGoneOpensWithTheNameOnly)
{
    QDir().mkpath(apps() + "gone");
    click("lblStartOpenApp");
    pick("btnBrowserStartApp", PickAnswer::chosen(apps() + "gone/player"));
    ASSERT_TRUE(QDir(apps() + "gone").removeRecursively());
    pick("btnBrowserStartApp", PickAnswer::cancelled());
    ASSERT_EQ(Dialogs::shownPickers().size(), 2);
    EXPECT_TRUE(Dialogs::shownPickers()[1].directory.isEmpty());
    EXPECT_EQ(Dialogs::shownPickers()[1].selectedFile, apps() + "gone/player");
}

// Each label|pattern pair becomes one entry. A label without parentheses gets its pattern
// appended, with semicolons turned into blanks. A label that already has a parenthesised part is
// kept as given. "All files (*)" always comes last.
TEST(OpenDialogFilter, KeepsTheGivenEntriesThenOffersEveryFile)
{
    const struct {
        const char *filter;
        QStringList entries;
    } cases[] = {
        {kFilter, kNameFilters},
        {"Programs|*.exe;*.com", {"Programs (*.exe *.com)", "All files (*)"}},
        {"A|*.a|B (*.b)|*.b", {"A (*.a)", "B (*.b)", "All files (*)"}},
        {"", {"All files (*)"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Dialogs::openDialogNameFilters(c.filter), c.entries) << c.filter;
}

// The real open dialog: the fixed entry first and selected, then every file, so that an
// executable without an extension can be chosen; it opens where the last file was chosen.
TEST_F(PickerTest, RealOpenDialogLetsTheUserPickAnExecutableWithoutExtension)
{
    // setup.exe has the extension but no execute bit; tool is executable but has no extension. The
    // fixed entry should list only the first of the two.
    WriteFile(apps() + "setup.exe", "MZ", false);
    WriteFile(apps() + "tool", "#!/bin/sh\n", true);
    click("lblStartOpenApp");
    click("lblEndType_App");
    // A scripted pick first, so that the real dialog has a remembered folder and file to open
    // with.
    pick("btnBrowserStartApp", PickAnswer::chosen(apps() + "setup.exe"));

    // From here the click opens a real QFileDialog. The handler's callback receives the modal
    // widget and drives it the way a user would.
    Dialogs::setScripted(false);
    QStringList filesUnderFixedEntry, filesUnderAll;
    ModalHandler handler([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->nameFilters(), kNameFilters);
        EXPECT_EQ(dialog->selectedNameFilter(), kNameFilters[0]);
        // Canonical paths are compared, so a symlinked home or a trailing slash does not cause a
        // false mismatch.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(apps()).canonicalPath());
        // fileNameEdit, listView, fileTypeCombo and buttonBox are object names inside the
        // widget-based QFileDialog.
        auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "setup.exe");

        auto *view = dialog->findChild<QAbstractItemView *>("listView");
        ASSERT_NE(view, nullptr);
        // Collects the names shown under the view's current root, re-read on every call.
        const auto listed = [view] {
            QStringList names;
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < view->model()->rowCount(root); ++r)
                names << view->model()->index(r, 0, root).data().toString();
            return names;
        };
        // The file model fills in the background, so the listing is polled until the expected file
        // appears.
        EXPECT_TRUE(QTest::qWaitFor([&] { return listed().contains("setup.exe"); }));
        filesUnderFixedEntry = listed();

        // The user switches the file type to every file, then picks the executable.
        auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        types->setFocus();
        // One step down from the selected first entry reaches "All files (*)".
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(dialog->selectedNameFilter(), kNameFilters[1]);
        EXPECT_TRUE(QTest::qWaitFor([&] { return listed().contains("tool"); }));
        filesUnderAll = listed();
        name->setFocus();
        // Ctrl+A selects the preselected setup.exe, so the typed name replaces it.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, "tool");
        EXPECT_EQ(name->text(), "tool");
        auto *buttons = dialog->findChild<QDialogButtonBox *>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        QPushButton *open = buttons->button(QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        QTest::mouseClick(open, Qt::LeftButton);
    });
    // This click runs the modal dialog until the handler presses Open. Scripted mode is restored
    // straight after, and TearDown restores it again if the test stops early.
    click("btnBrowserEndApp");
    Dialogs::setScripted(true);

    EXPECT_TRUE(handler.came());
    EXPECT_FALSE(filesUnderFixedEntry.contains("tool"))
        << filesUnderFixedEntry.join(',').toStdString();
    EXPECT_TRUE(filesUnderAll.contains("setup.exe"));
    EXPECT_EQ(text("edEndApp"), apps() + "tool");
    EXPECT_EQ(text("edStartOpenApp"), apps() + "setup.exe");
}

// Folder picker ---------------------------------------------------------------------------

struct FolderCase {
    const char *name;
    // An empty text stays empty; a text starting with '/' is used as an absolute path.
    const char *field; // relative to the test's apps folder unless it starts with '/'
    // When false, the picker is expected to get no start folder at all.
    bool startsThere;  // the picker opens at the field's folder
    bool confirm;
    // An empty text models a picker that is confirmed but returns no path.
    const char *answer; // relative to the apps folder; empty: an empty path
    // True when the field should end up holding the answer; otherwise it keeps the typed text.
    bool filled;
};
void PrintTo(const FolderCase &c, std::ostream *os)
{
    *os << c.name;
}

class FolderPickerTest : public PickerTest, public ::testing::WithParamInterface<FolderCase>
{
};

TEST_P(FolderPickerTest, StartsAtAnExistingFolderAndFillsOnlyOnAConfirmedPath)
{
    const FolderCase &c = GetParam();
    // A real folder to start in, plus a plain file, which must not be taken as a start folder.
    QDir().mkpath(apps() + "music/chosen");
    WriteFile(apps() + "notes.txt", "x", false);
    // Absolute and empty texts are used as they are; any other text is placed under the apps
    // folder.
    const QString field =
        c.field[0] == '/' || !c.field[0] ? QString::fromUtf8(c.field) : apps() + c.field;
    // The new-output option must be ticked before the output folder field and its button are
    // enabled.
    click("lblOutputType_New");
    type("edAutoOutputDir", field);

    const QString answer = c.answer[0] ? apps() + c.answer : QString();
    pick("btnBrowserAutoOutputDir",
         c.confirm ? PickAnswer::chosen(answer) : PickAnswer::cancelled());

    ASSERT_EQ(Dialogs::shownPickers().size(), 1);
    const platform::ShownPicker &shown = Dialogs::shownPickers().front();
    EXPECT_EQ(shown.kind, PickerKind::Folder);
    EXPECT_EQ(shown.title, kFolderTitle);
    EXPECT_EQ(shown.directory, c.startsThere ? QFileInfo(field).absoluteFilePath() : QString());
    EXPECT_EQ(text("edAutoOutputDir"), c.filled ? answer : field);
}

// A confirmed empty path leaves the field alone. A missing folder or a file in the field gives no
// start folder. A confirmed path replaces any field text, even an empty one.
INSTANTIATE_TEST_SUITE_P(
    Pickers, FolderPickerTest,
    ::testing::Values(FolderCase{"ExistingConfirmed", "music", true, true, "music/chosen", true},
                      FolderCase{"ExistingWithSeparatorCancelled", "music/", true, false, "",
                                 false},
                      FolderCase{"ExistingConfirmedEmpty", "music", true, true, "", false},
                      FolderCase{"MissingConfirmed", "no such folder", false, true, "music", true},
                      FolderCase{"MissingCancelled", "/no/such/folder", false, false, "", false},
                      FolderCase{"FileIsNoStartFolder", "notes.txt", false, true, "music", true},
                      FolderCase{"EmptyField", "", false, true, "music/chosen", true}),
    [](const ::testing::TestParamInfo<FolderCase> &info) { return info.param.name; });

TEST_F(PickerTest, RealFolderPickerOpensAtTheFieldsFolderWithItsTitle)
{
    QDir().mkpath(apps() + "music/chosen");
    WriteFile(apps() + "music/song.mp3", "x", false);
    click("lblOutputType_New");
    type("edAutoOutputDir", apps() + "music");

    Dialogs::setScripted(false);
    ModalHandler handler([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->windowTitle(), kFolderTitle);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        // With Directory mode and no ShowDirsOnly, files such as song.mp3 are listed next to
        // folders.
        EXPECT_FALSE(dialog->testOption(QFileDialog::ShowDirsOnly)) << "files are shown too";
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(),
                  QDir(apps() + "music").canonicalPath());
        auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        // Typing a subfolder name and pressing Return accepts that folder in Directory mode.
        QTest::keyClicks(name, "chosen");
        QTest::keyClick(name, Qt::Key_Return);
    });
    click("btnBrowserAutoOutputDir");
    Dialogs::setScripted(true);

    EXPECT_TRUE(handler.came());
    EXPECT_EQ(QDir(text("edAutoOutputDir")).canonicalPath(),
              QDir(apps() + "music/chosen").canonicalPath());
}

TEST_F(PickerTest, RealFolderPickerCancelledKeepsTheField)
{
    click("lblOutputType_New");
    type("edAutoOutputDir", "/no/such/folder");
    Dialogs::setScripted(false);
    ModalHandler handler([](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        // Escape rejects the dialog, which counts as a cancel.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    click("btnBrowserAutoOutputDir");
    Dialogs::setScripted(true);
    EXPECT_TRUE(handler.came());
    EXPECT_EQ(text("edAutoOutputDir"), "/no/such/folder");
}

// Launch tests ----------------------------------------------------------------------------

// A name that a shell would read as several commands, substitutions and redirections.
const char *const kShellMetacharacters = "a;b|c&d $(touch pwned) `touch pwned` 'q' \"z\" <i >o *?";

// Describes one launch-test case: what is typed and what the recorder should see.
struct LaunchCase {
    const char *name;
    const char *typed; // "APPS/" stands for the test's apps folder
    // The expected launch: no program means nothing is started; "DESKTOP" is xdg-open.
    const char *program;
    // When null, the launch is expected to carry no arguments.
    const char *argument; // one argument when not null
};
void PrintTo(const LaunchCase &c, std::ostream *os)
{
    *os << c.name;
}

class AppLaunchTest : public PickerTest, public ::testing::WithParamInterface<LaunchCase>
{
public:
    // APPS/ is replaced first, then META is replaced with the metacharacter name.
    QString expand(const char *text)
    {
        return QString::fromUtf8(text)
            .replace("APPS/", apps())
            .replace("META", kShellMetacharacters);
    }

    // Sets up the files the cases launch. There is an executable with a blank in its name, two
    // non-executable documents, one of them named like an option, and a program and a document
    // named with the metacharacters. There is also a folder, and links to the program and the
    // document. The last link points to "removed", which never exists, so it dangles.
    void makeFiles()
    {
        WriteFile(apps() + "run me", "#!/bin/sh\n", true);
        WriteFile(apps() + "notes.txt", "x", false);
        WriteFile(apps() + "-v.txt", "x", false);
        WriteFile(apps() + QString::fromUtf8(kShellMetacharacters) + ".sh", "#!/bin/sh\n", true);
        WriteFile(apps() + QString::fromUtf8(kShellMetacharacters) + ".txt", "x", false);
        QDir().mkpath(apps() + "folder");
        ASSERT_TRUE(QFile::link(apps() + "run me", apps() + "link to program"));
        ASSERT_TRUE(QFile::link(apps() + "notes.txt", apps() + "link to notes"));
        ASSERT_TRUE(QFile::link(apps() + "removed", apps() + "dangling link"));
    }
};

TEST_P(AppLaunchTest, StartsAnExistingFileDirectlyOrThroughTheDesktop)
{
    const LaunchCase &c = GetParam();
    makeFiles();
    // Relative names are looked up in the current folder, as the shell would.
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process, so it is restored right after the click
    // that resolves the relative name.
    ASSERT_TRUE(QDir::setCurrent(apps()));
    click("lblStartOpenApp");
    type("edStartOpenApp", expand(c.typed));
    click("btnOpenStartApp");
    QDir::setCurrent(before);

    std::vector<Launch> expected;
    // A null program means no launch is expected. "DESKTOP" means the platform's desktop handler,
    // opened with the file as its single argument.
    if (c.program) {
        const QString program = std::string(c.program) == "DESKTOP"
                                    ? QString::fromLatin1(platform::Shell::DesktopHandler)
                                    : expand(c.program);
        expected.push_back({program, c.argument ? QStringList{expand(c.argument)} : QStringList{}});
    }
    EXPECT_EQ(launches, expected);
    // No file named pwned appears, so no metacharacter in a name was run as a command.
    EXPECT_FALSE(QFileInfo::exists(apps() + "pwned"));
}

// Surrounding blanks are trimmed, and relative names are launched by their full path, so "-v.txt"
// cannot be read as an option. Links are launched by the link's own path. A dangling link, a
// missing path or a folder starts nothing.
INSTANTIATE_TEST_SUITE_P(
    Launch, AppLaunchTest,
    ::testing::Values(
        LaunchCase{"ExecutableWithBlanksAround", "   APPS/run me  ", "APPS/run me", nullptr},
        LaunchCase{"DocumentWithBlanksAround", " APPS/notes.txt ", "DESKTOP", "APPS/notes.txt"},
        LaunchCase{"RelativeExecutable", "run me", "APPS/run me", nullptr},
        LaunchCase{"RelativeNameLikeAnOption", "-v.txt", "DESKTOP", "APPS/-v.txt"},
        LaunchCase{"LinkToAProgram", "APPS/link to program", "APPS/link to program", nullptr},
        LaunchCase{"LinkToADocument", "APPS/link to notes", "DESKTOP", "APPS/link to notes"},
        LaunchCase{"DanglingLink", "APPS/dangling link", nullptr, nullptr},
        LaunchCase{"MissingPath", "APPS/no such program", nullptr, nullptr},
        LaunchCase{"Folder", "APPS/folder", nullptr, nullptr},
        LaunchCase{"MetacharacterProgram", " APPS/META.sh ", "APPS/META.sh", nullptr},
        LaunchCase{"MetacharacterDocument", "APPS/META.txt", "DESKTOP", "APPS/META.txt"},
        LaunchCase{"MetacharacterMissing", "META", nullptr, nullptr}),
    [](const ::testing::TestParamInfo<LaunchCase> &info) { return info.param.name; });

// Unlike file names, addresses are not trimmed or resolved. Each one, even "--help", reaches the
// desktop handler unchanged as its only argument.
TEST_F(PickerTest, AddressTestPassesTheTextUnchangedAsOneArgument)
{
    const QString addresses[] = {
        "  https://example.org/a b?c=1  ",
        QString("http://x.test/?a=1&b=2;echo $(id) `id` | cat > pwned 'q' \"z\" *"),
        "--help",
    };
    click("lblStartOpenUrl");
    for (const QString &address : addresses) {
        SCOPED_TRACE(address.toStdString());
        // Cleared for each address, so the check sees only that address's launch.
        launches.clear();
        type("edStartOpenUrl", address);
        click("btnOpenStartUrl");
        EXPECT_EQ(launches,
                  (std::vector<Launch>{{platform::Shell::DesktopHandler, QStringList{address}}}));
    }
}

// Ticking and then unticking each option keeps the typed text but switches the launch buttons off,
// so neither click records a launch.
TEST_F(PickerTest, DisabledLaunchButtonsStartNothing)
{
    WriteFile(apps() + "run me", "#!/bin/sh\n", true);
    click("lblStartOpenApp");
    type("edStartOpenApp", apps() + "run me");
    click("lblStartOpenUrl");
    type("edStartOpenUrl", "https://example.org/");
    click("lblStartOpenApp"); // unticked: the text stays, the button is off
    click("lblStartOpenUrl");
    click("btnOpenStartApp");
    click("btnOpenStartUrl");
    EXPECT_TRUE(launches.empty());
}

// The real launcher: processes started without a shell, so the text arrives as it is.
class RealLauncherTest : public ::testing::Test
{
public:
    // The default launcher is restored, so real processes start. A script named like the desktop
    // handler is put in a folder placed first in PATH. The script writes its argument count and
    // first argument to a temporary file, then renames it, so the output appears complete or not
    // at all.
    void SetUp() override
    {
        platform::Shell::setLauncher({});
        bin = env.homeDir() + "bin/";
        out = env.homeDir() + "out/";
        QDir().mkpath(out);
        // A stand-in desktop handler first in PATH writes how many arguments it got, and the first.
        WriteFile(bin + platform::Shell::DesktopHandler,
                  ("#!/bin/sh\n{ echo \"$#\"; printf '%s' \"$1\"; } > '" + out +
                   "handler.tmp' && mv '" + out + "handler.tmp' '" + out + "handler'\n")
                      .toUtf8(),
                  true);
        oldPath = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit() + ':' + oldPath);
        oldCurrent = QDir::currentPath();
        // The output folder is made current, so relative documents resolve there and any stray
        // file named pwned would land where the tests look for it.
        QDir::setCurrent(out);
    }
    // Undoes SetUp's process-wide changes, restoring the current folder and PATH.
    void TearDown() override
    {
        QDir::setCurrent(oldCurrent);
        qputenv("PATH", oldPath);
    }

    // Polls for up to 10000 ms. Because each writer renames its file into place, existence means
    // the content is complete.
    QByteArray waitForOutput(const QString &name)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(out + name); }, 10000))
            << name.toStdString();
        return testing_support::ReadFileBytes(out + name);
    }

    TestEnvironment env;
    QString bin, out, oldCurrent;
    QByteArray oldPath;
};

TEST_F(RealLauncherTest, StartsAnExecutableDirectlyWithNoArguments)
{
    // A program whose name carries every metacharacter; it writes only its argument count.
    const QString program = env.homeDir() + QString::fromUtf8(kShellMetacharacters) + ".sh";
    WriteFile(program,
              ("#!/bin/sh\necho \"$#\" > '" + out + "program.tmp' && mv '" + out +
               "program.tmp' '" + out + "program'\n")
                  .toUtf8(),
              true);
    platform::Shell::openFile(program);
    // "0\n" means the program was started with no arguments. The absent handler file shows the
    // desktop handler was not used.
    EXPECT_EQ(waitForOutput("program"), "0\n");
    EXPECT_FALSE(QFileInfo::exists(out + "handler")) << "not through the desktop's handler";
    EXPECT_FALSE(QFileInfo::exists(out + "pwned"));
}

TEST_F(RealLauncherTest, HandsAnAddressToTheDesktopHandlerAsOneArgument)
{
    const QString address = QString(" http://x.test/?q=1&r=2; touch pwned $(touch pwned) `touch "
                                    "pwned` | tee pwned > pwned 'q' \"z\" * ");
    platform::Shell::openAddress(address);
    // "1\n" followed by the exact address, blanks included, means the text arrived as one
    // unchanged argument.
    EXPECT_EQ(waitForOutput("handler"), "1\n" + address.toUtf8());
    EXPECT_FALSE(QFileInfo::exists(out + "pwned"));
}

TEST_F(RealLauncherTest, HandsADocumentToTheDesktopHandlerByItsFullPath)
{
    const QString document = out + QString::fromUtf8(kShellMetacharacters) + ".txt";
    WriteFile(document, "x", false);
    // Only the file name is passed; the handler must receive the full path resolved against the
    // current folder.
    platform::Shell::openFile(QFileInfo(document).fileName()); // relative to the current folder
    EXPECT_EQ(waitForOutput("handler"), "1\n" + document.toUtf8());
    EXPECT_FALSE(QFileInfo::exists(out + "pwned"));
}

} // namespace
