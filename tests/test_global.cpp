/*
 * Checks the global helpers against fixed tables and real files: ScaleSize against scale factors,
 * FormatLangTemplate against single-placeholder templates, GetLangString against language files,
 * and CreateTempFolder with DeleteFolderTree on real directories and links. The two parameterised
 * suites feed one case struct per row through GetParam. The other tests each build their own
 * TestEnvironment, so files written by one test never reach the next. ScaleSize reads the global
 * g_fScale, which the scale fixture sets for each case and then restores.
 */
#include "app/Global.h"
#include "app/MainFrm.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using testing_support::TestEnvironment;

namespace {

// One row for ScaleSize: the factor put into g_fScale, the design pixel count n and the scaled
// count expected.
struct ScaleCase {
    double factor;
    int n;
    int expected;
};

class ScaleSizeTest : public ::testing::TestWithParam<ScaleCase>
{
protected:
    // g_fScale is global and read by every later ScaleSize call, so each case puts it back to 1.0
    // even when its expectation fails.
    void TearDown() override { g_fScale = 1.0; }
};

// Half-way products go to the even neighbour: 1.25 × 2 = 2.5 gives 2 and 1.25 × 150 = 187.5 gives
// 188, 1.5 × 3 = 4.5 gives 4 and 1.5 × 5 = 7.5 gives 8; with 0.75 the count stays as it was
// instead of getting smaller.
TEST_P(ScaleSizeTest, RoundsHalfToEvenAndNeverShrinks)
{
    g_fScale = GetParam().factor;
    EXPECT_EQ(ScaleSize(GetParam().n), GetParam().expected)
        << "factor " << GetParam().factor << " n " << GetParam().n;
}

INSTANTIATE_TEST_SUITE_P(
    CommonDensities, ScaleSizeTest,
    ::testing::Values(
        // 96 and 72 pixels per inch leave counts unchanged.
        ScaleCase{1.0, 13, 13}, ScaleCase{1.0, 695, 695}, ScaleCase{0.75, 13, 13},
        ScaleCase{0.75, 876, 876},
        // 120 pixels per inch.
        ScaleCase{1.25, 2, 2}, ScaleCase{1.25, 3, 4}, ScaleCase{1.25, 5, 6}, ScaleCase{1.25, 10, 12},
        ScaleCase{1.25, 13, 16}, ScaleCase{1.25, 27, 34}, ScaleCase{1.25, 28, 35},
        ScaleCase{1.25, 130, 162}, ScaleCase{1.25, 150, 188}, ScaleCase{1.25, 350, 438},
        ScaleCase{1.25, 695, 869},
        // 144 pixels per inch.
        ScaleCase{1.5, 2, 3}, ScaleCase{1.5, 3, 4}, ScaleCase{1.5, 5, 8}, ScaleCase{1.5, 13, 20},
        ScaleCase{1.5, 27, 40}, ScaleCase{1.5, 35, 52}, ScaleCase{1.5, 695, 1042},
        ScaleCase{1.5, 876, 1314}, ScaleCase{1.5, 634, 951},
        // 192 pixels per inch.
        ScaleCase{2.0, 13, 26}, ScaleCase{2.0, 695, 1390}));

// One FormatLangTemplate row: the template, the placeholder to fill, its argument, the expected
// text and whether a substitution must be reported.
struct TemplateCase {
    const char *pattern;
    const char *placeholder;
    const char *arg;
    const char *expected;
    bool substituted;
};

class FormatLangTemplateTest : public ::testing::TestWithParam<TemplateCase>
{
};

TEST_P(FormatLangTemplateTest, FillsOnlyTheOnePlaceholder)
{
    const TemplateCase &c = GetParam();
    // Starting the flag at the opposite of the expected value proves that the function writes it
    // on every path, including the ones that find nothing to fill.
    bool substituted = !c.substituted;
    const QString out = FormatLangTemplate(QString::fromUtf8(c.pattern),
                                           QString::fromUtf8(c.placeholder),
                                           QString::fromUtf8(c.arg), &substituted);
    EXPECT_EQ(out.toStdString(), c.expected);
    EXPECT_EQ(substituted, c.substituted);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, FormatLangTemplateTest,
    ::testing::Values(
        TemplateCase{"Plan %d", "%d", "3", "Plan 3", true},
        TemplateCase{"Enable \"%s\"", "%s", "Morning", "Enable \"Morning\"", true},
        TemplateCase{"%s", "%s", "%n%s%x", "%n%s%x", true},    // the argument is never a format
        TemplateCase{"100%% %s", "%s", "a", "100% a", true},   // doubled percent is one percent
        TemplateCase{"%x %s %n", "%s", "a", "%x a %n", true},  // other sequences stay
        TemplateCase{"%s and %s", "%s", "a", "a and %s", true}, // only the first is filled
        TemplateCase{"No placeholder", "%s", "a", "No placeholder", false},
        TemplateCase{"Plan %%d", "%d", "3", "Plan %%d", false}, // an escaped one is no placeholder
        TemplateCase{"trailing %", "%d", "3", "trailing %", false},
        TemplateCase{"", "%d", "3", "", false}));

// One file covers quoting, blanks around '=', an empty value and a second section, all with CRLF
// line ends.
TEST(GetLangString, ReadsTheLanguageFileWithItsFallbacks)
{
    TestEnvironment env;
    env.writeProgramFile("Lang/Test.dat", "[Main]\r\nTitle = \"My Title\"\r\nEmpty=\r\n"
                                          "[Other]\r\nKey=Value\r\n");
    const QString lang = QStringLiteral("Lang\\Test.dat");
    EXPECT_EQ(GetLangString(lang, "Main", "Title", "???"), "My Title");
    // Section and key names match without regard to case.
    EXPECT_EQ(GetLangString(lang, "MAIN", "title", "???"), "My Title");
    EXPECT_EQ(GetLangString(lang, "Main", "Missing", "???"), "???");
    // An empty value counts as missing and gives the default.
    EXPECT_EQ(GetLangString(lang, "Main", "Empty", "???"), "???");
    EXPECT_EQ(GetLangString(lang, "Main", "Missing", ""), "???");
    EXPECT_EQ(GetLangString(lang, "Other", "Key", "???"), "Value");
    // A relative name with a backslash is resolved against the program directory, and a file that
    // is not there gives the default.
    EXPECT_EQ(GetLangString("Lang\\Nothing.dat", "Main", "Title", "???"), "???");

    // An existing file named absolutely is read as it is.
    const QString absolute = env.programDir() + "Lang/Test.dat";
    EXPECT_EQ(GetLangString(absolute, "Main", "Title", "???"), "My Title");
}

// Rewriting the file between two reads must show the new value, so a lookup may not answer from an
// earlier read of the same file.
TEST(GetLangString, SeesAValueChangedOnDisk)
{
    TestEnvironment env;
    env.writeProgramFile("Lang/Test.dat", "[Main]\r\nTitle=One\r\n");
    EXPECT_EQ(GetLangString("Lang\\Test.dat", "Main", "Title", "???"), "One");
    env.writeProgramFile("Lang/Test.dat", "[Main]\r\nTitle=Two\r\n");
    EXPECT_EQ(GetLangString("Lang\\Test.dat", "Main", "Title", "???"), "Two");
}

TEST(TempFolder, IsCreatedUniqueUnderTheTempDirectoryAndRemovedWhole)
{
    TestEnvironment env;
    const QString a = CreateTempFolder();
    const QString b = CreateTempFolder();
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.endsWith('/'));
    // Each folder is created directly in the environment's temp directory with the prefix zk_ and
    // comes back with a trailing slash, so callers can append names to it.
    EXPECT_TRUE(a.startsWith(env.tempDir() + "zk_")) << a.toStdString();
    EXPECT_TRUE(QFileInfo(a).isDir());

    QDir(a).mkpath("sub/deeper");
    testing_support::WriteFileBytes(a + "sub/deeper/file.png", "x");
    testing_support::WriteFileBytes(a + ".hidden", "x");
    // A read-only file deep inside and a dot file must not stop the removal.
    QFile(a + "sub/deeper/file.png").setPermissions(QFileDevice::ReadOwner);
    DeleteFolderTree(a);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo(b).isDir()); // only the folder given goes
    DeleteFolderTree(b);
    // Nothing may remain in the temp directory once both folders are removed.
    EXPECT_TRUE(QDir(env.tempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    DeleteFolderTree(env.tempDir() + "does-not-exist"); // nothing to do, no failure
}

TEST(TempFolder, LinksAreRemovedAsLinksAndNeverFollowed)
{
    TestEnvironment env;
    const QString outside = env.tempDir() + "outside/";
    QDir().mkpath(outside + "keep");
    testing_support::WriteFileBytes(outside + "keep/precious.txt", "data");
    testing_support::WriteFileBytes(outside + "file.txt", "data");

    const QString run = CreateTempFolder();
    // Three kinds of link go inside the folder: one to a directory outside it, one to a file
    // outside it and one to a target that does not exist.
    ASSERT_TRUE(QFile::link(outside, run + "dirlink"));
    ASSERT_TRUE(QFile::link(outside + "file.txt", run + "filelink"));
    ASSERT_TRUE(QFile::link(env.tempDir() + "missing", run + "broken"));

    DeleteFolderTree(run);
    EXPECT_FALSE(QFileInfo::exists(run));
    // Removing the run folder deletes the links themselves, while the targets outside the folder
    // survive.
    EXPECT_TRUE(QFileInfo::exists(outside + "keep/precious.txt"));
    EXPECT_TRUE(QFileInfo::exists(outside + "file.txt"));
}

} // namespace
