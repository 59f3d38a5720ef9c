/*
 * Drives the main window TfrmMain through gtest cases, with each window case building a
 * TestEnvironment before the window. The cases check its scaled size, its run folder, its choice
 * of language file and brand, plan rows on close, lazy network loading, dragging by title or
 * background, row height and font faces. Several cases read or reset process globals such as
 * g_fScale, g_strTempPath, g_strLangFile and g_strGoogleProductID. A value left by an earlier case
 * or loop pass must therefore be reset before the next window is built.
 */
#include "analytics/AnalyticsSettings.h"
#include "analytics/Unit_UploadPoint.h"
#include "app/Global.h"
#include "app/MainFrm.h"
#include "platform/SystemPaths.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include <memory>

#include <dlfcn.h>

using testing_support::TestEnvironment;

namespace {

TEST(Window, IsTheDesignSizeScaledOnceForTheScreen)
{
    TestEnvironment env;
    TfrmMain w;
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    // The scale is logical dpi over 96, so 144 dpi gives 1.5 and the 876×634 design size becomes
    // 1314×951.
    EXPECT_DOUBLE_EQ(g_fScale, dpi / 96.0);
    if (qEnvironmentVariable("QT_FONT_DPI") == "144") {
        EXPECT_DOUBLE_EQ(g_fScale, 1.5);
        EXPECT_EQ(w.size(), QSize(1314, 951));
    } else if (dpi == 96) {
        EXPECT_EQ(w.size(), QSize(876, 634));
    }
    // Holds at any dpi: the window size passes through a single ScaleSize, so scaling it twice
    // would fail here.
    EXPECT_EQ(w.size(), QSize(ScaleSize(876), ScaleSize(634)));
    // The window has no system title bar, which is why the drag cases below move it by its own
    // widgets.
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
}

TEST(Window, RunFolderExistsWhileTheWindowLivesAndGoesWithIt)
{
    TestEnvironment env;
    auto w = std::make_unique<TfrmMain>();
    // Copied before the reset, since deleting the window is what should remove this folder.
    const QString run = g_strTempPath;
    EXPECT_TRUE(run.startsWith(env.tempDir() + "zk_")) << run.toStdString();
    EXPECT_TRUE(run.endsWith('/'));
    EXPECT_TRUE(QFileInfo(run).isDir());
    // A file inside shows the folder goes with its contents, not only when it is empty.
    testing_support::WriteFileBytes(run + "fitted@2x.png", "png");
    w.reset();
    EXPECT_FALSE(QFileInfo::exists(run));
    // Nothing else is left in the temp dir, so the run folder is the only thing the window created
    // there.
    EXPECT_TRUE(QDir(env.tempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

struct LangCase {
    QStringList args;
    const char *expectedLangFile;
    const char *expectedTitle;
};

TEST(Window, ChoosesTheLanguageFileFromTheSecondArgument)
{
    TestEnvironment probe;
    // This path exists but is absolute; the case expecting English shows only paths relative to
    // the program are taken.
    const QString absolute = probe.programDir() + "Lang/Other.dat";
    // The second argument is kept as written, with either separator. No argument, an empty one, a
    // missing file or an absolute path gives Lang\AutoSettings_English.dat, and a third argument
    // is ignored.
    const LangCase cases[] = {
        {{"1"}, "Lang\\AutoSettings_English.dat", "English title"},
        {{"1", ""}, "Lang\\AutoSettings_English.dat", "English title"},
        {{"1", "Lang\\Other.dat"}, "Lang\\Other.dat", "Other title"},
        {{"1", "Lang/Other.dat"}, "Lang/Other.dat", "Other title"},
        {{"1", "Lang\\Missing.dat"}, "Lang\\AutoSettings_English.dat", "English title"},
        {{"1", absolute}, "Lang\\AutoSettings_English.dat", "English title"},
        {{"1", "Lang\\Other.dat", "ignored"}, "Lang\\Other.dat", "Other title"},
    };
    for (const LangCase &c : cases) {
        TestEnvironment env;
        env.writeProgramFile("Lang/AutoSettings_English.dat", "[Main]\r\nTitle=English title\r\n");
        env.writeProgramFile("Lang/Other.dat", "[Main]\r\nTitle=Other title\r\n");
        // The absolute case names a file that exists, just not relative to the program.
        testing_support::WriteFileBytes(absolute, "[Main]\r\nTitle=Absolute\r\n");
        // Set before the window is built, because its construction is what fills g_strLangFile.
        platform::SetCommandLineOverride(c.args);
        TfrmMain w;
        EXPECT_EQ(g_strLangFile.toStdString(), c.expectedLangFile) << c.args.join('|').toStdString();
        EXPECT_EQ(w.windowTitle().toStdString(), c.expectedTitle);
        // The title comes from Title in [Main], and ApplicationTitle agrees with the window title.
        EXPECT_EQ(ApplicationTitle().toStdString(), c.expectedTitle);
    }
}

TEST(Window, MissingLanguageFileGivesQuestionMarks)
{
    TestEnvironment env;
    QFile::remove(env.programDir() + "Lang/AutoSettings_English.dat");
    // Reset here so that the test shows a missing file leaves the built-in property in place.
    g_strGoogleProductID = analytics::kDefaultNorvikPropertyId; // the built-in value
    TfrmMain w;
    EXPECT_EQ(w.windowTitle(), "???");
    EXPECT_EQ(w.findChild<QLabel *>("lblTitle")->text(), "???");
    EXPECT_EQ(g_strGoogleProductID, analytics::kDefaultNorvikPropertyId);
}

struct BrandCase {
    const char *companyLine;
    const char *expected;
};

TEST(Window, BrandChoosesTheAnalyticsProperty)
{
    // Spaces around the key and value are ignored and the whole value is compared without case.
    // "TalMERA" and " talmera " pick Talmera, while "Talmera Ltd" or a missing line keep Norvik.
    const BrandCase cases[] = {
        {"Company Name=Norvik", analytics::kDefaultNorvikPropertyId},
        {"Company Name=TalMERA", analytics::kDefaultTalmeraPropertyId},
        {"Company Name = talmera ", analytics::kDefaultTalmeraPropertyId},
        {"Company Name=Talmera Ltd", analytics::kDefaultNorvikPropertyId},
        {"", analytics::kDefaultNorvikPropertyId},
    };
    for (const BrandCase &c : cases) {
        TestEnvironment env;
        env.writeProgramFile("Lang/AutoSettings_English.dat",
                             QByteArray("[Main]\r\nTitle=T\r\n[Product]\r\n") + c.companyLine +
                                 "\r\n");
        // Reset on each pass, or a Talmera case would carry into the next one.
        g_strGoogleProductID = analytics::kDefaultNorvikPropertyId; // the built-in value
        TfrmMain w;
        EXPECT_EQ(g_strGoogleProductID.toStdString(), c.expected) << c.companyLine;
    }
}

TEST(Window, ShowingChecksTheEnableBoxAndClosingFreesThePlans)
{
    TestEnvironment env;
    TfrmMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.findChild<QCheckBox *>("chkAudo")->isChecked());

    auto *list = w.findChild<QListWidget *>("lvPlan");
    for (int i = 0; i < 3; ++i) {
        auto *item = new QListWidgetItem(QString("Plan %1").arg(i + 1), list);
        auto *plan = new TPlanParam{plans::PlanSectionName(i), plans::DefaultAutoStartParam()};
        // Each row holds a heap TPlanParam as an integer in UserRole; closing must leave the list
        // empty and m_SelectItem null.
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(plan)));
    }
    w.close();
    EXPECT_TRUE(w.m_ExitProcess);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(w.m_SelectItem, nullptr);
    // Closing sets m_ExitProcess but saves no settings file.
    EXPECT_FALSE(QFileInfo::exists(env.settingsFile())) << "closing writes nothing";
}

// The upload worker starts with the window, but the HTTP module and libcurl with its two
// dozen libraries are only loaded for the first upload, which showing the window makes none of.
TEST(Window, StartingLoadsNoNetworkLibrary)
{
    TestEnvironment env;
    TfrmMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(RunningUploadThreads().empty()) << "the window's worker runs";
    const QByteArray module =
        QFile::encodeName(QCoreApplication::applicationDirPath() + "/libAutoSettingsHttp.so");
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(module))) << "built beside the program";
    for (const QByteArray &library : {module, QByteArray("libcurl.so.4"), QByteArray("libssl.so.3")}) {
        // With RTLD_NOLOAD, dlopen returns a handle only for a library already in the process and
        // never loads one, so a non-null result means starting the window loaded it.
        void *loaded = ::dlopen(library.constData(), RTLD_LAZY | RTLD_NOLOAD);
        EXPECT_EQ(loaded, nullptr) << library.constData();
        // The probe that succeeded raised the library's reference count, and dlclose gives it
        // back.
        if (loaded)
            ::dlclose(loaded);
    }
}

class DragTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(DragTest, PressingOnTheGripMovesTheWindowWithTheMouse)
{
    TestEnvironment env;
    TfrmMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWidget *grip = w.findChild<QWidget *>(GetParam());
    ASSERT_NE(grip, nullptr);
    const QPoint start = w.pos();
    const QPoint at(4, 4);
    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(grip, at + QPoint(40, 25));
    // Pressing at (4,4) and moving to (44,29) should shift the window by the same (40,25).
    EXPECT_EVENTUALLY(w.pos() == start + QPoint(40, 25));
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, at + QPoint(40, 25));
    // Once released, moving the mouse leaves the window where it is.
    const QPoint after = w.pos();
    // After the release, a move to (10,10) must not shift the window.
    QTest::mouseMove(grip, QPoint(10, 10));
    EXPECT_EQ(w.pos(), after);
}

// Runs the drag case once with the title label and once with the background image as the grip.
INSTANTIATE_TEST_SUITE_P(TitleAndBackground, DragTest, ::testing::Values("lblTitle", "imgBK"));

} // namespace

namespace {

TEST(Window, PlanRowsAreTwentyEightDesignPixelsHigh)
{
    TestEnvironment env;
    TfrmMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto *list = w.findChild<QListWidget *>("lvPlan");
    list->addItem("Plan 1");
    list->addItem("Plan 2");
    // At scale 1.5 a row is 42 pixels high and the second row starts at 42, so there is no gap
    // between rows.
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(), ScaleSize(28));
    EXPECT_EQ(list->visualItemRect(list->item(1)).top(), ScaleSize(28));
}

TEST(Fonts, LayoutFacesResolveWhereTheFontsAreInstalled)
{
    // RegisterLayoutFonts ran in the test's main, as in the program's.
    if (QFileInfo::exists("/usr/share/wine/fonts/tahoma.ttf")) {
        // Each face is checked only where its font is installed; elsewhere the test asserts
        // nothing.
        EXPECT_EQ(QFontInfo(QFont(kFontTahoma)).family(), "Tahoma");
    }
    if (QFontDatabase::families().contains("WenQuanYi Micro Hei")) {
        EXPECT_EQ(QFontInfo(QFont(QString::fromUtf16(kFontYaHei))).family(), "WenQuanYi Micro Hei");
    }
}

} // namespace
