// Skin pictures: the fitting of double-resolution pictures, the encoder lookup, and the
// loading of every picture into the real window with its fallbacks.

#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/ClickLabel.h"
#include "controls/RdImageButton.h"
#include "resources/SkinImages.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTest>

#include <memory>

using testing_support::TestEnvironment;

namespace
{

// Sets the global scale factor for its own lifetime and restores the previous value on
// destruction, so a test can run LoadImages at a chosen factor without changing the factor for
// later tests.
class ScaleScope
{
public:
    explicit ScaleScope(double factor) : m_old(g_fScale) { g_fScale = factor; }
    ~ScaleScope() { g_fScale = m_old; }

private:
    double m_old;
};

// Writes a one-colour ARGB PNG, used both as a marked skin picture and as a stale copy in the run
// folder.
void writeSolid(const QString &path, QSize size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

// Samples the middle pixel with integer division, so a 28 by 28 picture is sampled at (14, 14);
// this avoids edges that fitting may blend.
QColor centreOf(const QPixmap &p)
{
    const QImage i = p.toImage();
    return i.pixelColor(i.width() / 2, i.height() / 2);
}

// Lists plain files, hidden ones included, sorted by name; subfolders are not counted.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// ---------------------------------------------------------------------------------------
// Pure helpers

struct FitCase {
    // The box is maxW by maxH, the picture is w by h, and the expected pair is what
    // FitSizeKeepAspect leaves in w and h.
    int maxW, maxH, w, h, expectedW, expectedH;
};

// Worked case: fitting 234 by 52 to the height 33 gives 33 x 234 / 52 = 148.5, which is wider than
// 146, so the width becomes 146 and the height 146 x 52 / 234 = 32.4, truncated to 32.
const FitCase kFitCases[] = {
    {18, 18, 28, 28, 18, 18},    // the close button at 120 pixels per inch
    {146, 33, 234, 52, 146, 32}, // 148 would be too wide, so fit to the width
    {30, 30, 48, 24, 30, 15},    {60, 60, 20, 10, 60, 30},        // enlarged as well
    {50, 40, 0, 24, 0, 24},                                       // a zero side leaves both alone
    {50, 40, 24, 0, 24, 0},      {100, 100000, 50000, 1, 100, 0}, // products beyond 32 bits
    {175, 39, 234, 52, 175, 39}, // 39 x 234 / 52 = 175.5, the fraction dropped
};

class FitSizeTest : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FitSizeTest, FillsTheBoxInOneDirectionKeepingTheAspect)
{
    const FitCase &c = GetParam();
    // The function overwrites w and h through references, so local copies are passed in.
    int w = c.w, h = c.h;
    FitSizeKeepAspect(c.maxW, c.maxH, w, h);
    EXPECT_EQ(w, c.expectedW);
    EXPECT_EQ(h, c.expectedH);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FitSizeTest, ::testing::ValuesIn(kFitCases));

TEST(SkinHelpers, ExtensionWithoutTheDotInUpperCase)
{
    // Only a dot inside the last path component counts, with either slash as separator; a trailing
    // dot gives an empty extension.
    const std::pair<const char *, const char *> cases[] = {
        {"btnClose_Normal@2x.png", "PNG"},
        {"photo.JpG", "JPG"},
        {"archive.tar.gz", "GZ"},
        {"noextension", ""},
        {"dir.d/file", ""},
        {"dir.d\\file", ""},
        {"C:\\Skins\\a.bmp", "BMP"},
        {"/tmp/x/y.png", "PNG"},
        {"ends.", ""},
    };
    for (const auto &[name, ext] : cases)
        EXPECT_EQ(GetFileExtNoDot(name), ext) << name;
}

TEST(SkinHelpers, EncoderIsFoundByItsExactMimeType)
{
    // Success returns an index of zero or more and fills the format name; failure returns -1.
    QByteArray format;
    const int png = GetImageEncoderByMime("image/png", &format);
    EXPECT_GE(png, 0);
    EXPECT_EQ(format, "png");
    // The marker value shows that a failed lookup leaves the output argument untouched.
    format = "unchanged";
    EXPECT_EQ(GetImageEncoderByMime("image/PNG", &format), -1) << "letter case counts";
    EXPECT_EQ(GetImageEncoderByMime("image/none", &format), -1);
    EXPECT_EQ(format, "unchanged");
    // JPEG is checked only where Qt has a JPEG writer, and the format name may be either spelling.
    if (QImageWriter::supportedMimeTypes().contains("image/jpeg")) {
        EXPECT_GE(GetImageEncoderByMime("image/jpeg", &format), 0);
        EXPECT_TRUE(format == "jpeg" || format == "jpg") << format.toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// Fitting a file

struct RunFolder {
    // The members are constructed in order, so env exists before the folder paths are built from
    // its temporary folder.
    TestEnvironment env;
    QString source;
    // Inputs go into source and fitted copies go into the separate run folder named by
    // g_strTempPath, so the two can be told apart.
    RunFolder()
    {
        source = env.tempDir() + "source/";
        QDir().mkpath(source);
        g_strTempPath = env.tempDir() + "run/";
        QDir().mkpath(g_strTempPath);
    }
    // Clearing g_strTempPath means later tests start with no run folder set.
    ~RunFolder() { g_strTempPath.clear(); }
};

TEST(FitImageFile, WritesACopyOfTheSameNameFittedIntoTheRunFolder)
{
    RunFolder f;
    QImage picture(28, 28, QImage::Format_ARGB32);
    picture.fill(QColor(20, 120, 220));
    // The top four rows of 28 are transparent; after scaling to 18 about 2.6 rows stay clear, so
    // row 0 must still have zero alpha.
    for (int x = 0; x < 28; ++x)
        for (int y = 0; y < 4; ++y)
            picture.setPixelColor(x, y, Qt::transparent); // a see-through top band
    ASSERT_TRUE(picture.save(f.source + "btnClose_Normal@2x.png"));

    const QString out = FitImageFileToSize(f.source + "btnClose_Normal@2x.png", 18, 18);
    EXPECT_EQ(out, g_strTempPath + "btnClose_Normal@2x.png");
    QImageReader reader(out);
    EXPECT_EQ(reader.format(), "png");
    const QImage fitted = reader.read();
    EXPECT_EQ(fitted.size(), QSize(18, 18));
    EXPECT_TRUE(fitted.hasAlphaChannel());
    EXPECT_EQ(fitted.pixelColor(9, 0).alpha(), 0) << "transparency survives the fitting";
    // The point (9, 12) lies well below the band, where the solid colour must come through
    // unchanged.
    EXPECT_EQ(fitted.pixelColor(9, 12), QColor(20, 120, 220));
}

TEST(FitImageFile, MissingFileComesBackUnchangedAndWritesNothing)
{
    RunFolder f;
    const QString missing = f.source + "btnHelp_On@2x.png";
    // A missing source comes back as the same path, so the caller falls back to the original file.
    EXPECT_EQ(FitImageFileToSize(missing, 24, 24), missing);
    EXPECT_TRUE(filesIn(g_strTempPath).isEmpty());
}

TEST(FitImageFile, BrokenFileLeavesNoCopyNotEvenAnEarlierOne)
{
    RunFolder f;
    testing_support::WriteFileBytes(f.source + "btnCommon_Down@2x.png", "not a picture");
    // A copy of that name left by an earlier button must not stand in for this one.
    writeSolid(g_strTempPath + "btnCommon_Down@2x.png", {117, 26}, Qt::red);
    const QString out = FitImageFileToSize(f.source + "btnCommon_Down@2x.png", 117, 26);
    EXPECT_EQ(out, g_strTempPath + "btnCommon_Down@2x.png");
    EXPECT_FALSE(QFileInfo::exists(out));

    // When fitting fails, LoadFittedPicture leaves the pixmap as it was, here 5 by 5 and green.
    QPixmap kept(5, 5);
    kept.fill(Qt::green);
    LoadFittedPicture(kept, 117, 26, f.source + "btnCommon_Down@2x.png");
    EXPECT_EQ(kept.size(), QSize(5, 5));
    EXPECT_EQ(centreOf(kept), QColor(Qt::green));
}

TEST(FitImageFile, ExtensionWithoutAnEncoderWritesNoCopy)
{
    RunFolder f;
    // PNG data under a name whose MIME type no writer has.
    writeSolid(f.source + "glyph.png", {26, 26}, Qt::blue);
    // The renamed file keeps its PNG content under a .xyz name. The returned path still points
    // into the run folder, but no file is written there.
    ASSERT_TRUE(QFile::rename(f.source + "glyph.png", f.source + "glyph@2x.xyz"));
    const QString out = FitImageFileToSize(f.source + "glyph@2x.xyz", 13, 13);
    EXPECT_EQ(out, g_strTempPath + "glyph@2x.xyz");
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST(FitImageFile, JpgIsWrittenAsJpeg)
{
    if (!QImageWriter::supportedMimeTypes().contains("image/jpeg"))
        GTEST_SKIP() << "no JPEG writer";
    RunFolder f;
    QImage photo(40, 20, QImage::Format_RGB32);
    photo.fill(QColor(200, 200, 200));
    ASSERT_TRUE(photo.save(f.source + "photo@2x.jpg", "JPEG"));
    const QString out = FitImageFileToSize(f.source + "photo@2x.jpg", 20, 20);
    QImageReader reader(out);
    EXPECT_EQ(reader.format(), "jpeg");
    // A 40 by 20 photo fitted into 20 by 20 is limited by its width, giving 20 by 10.
    EXPECT_EQ(reader.size(), QSize(20, 10));
}

TEST(FitImageFile, WithoutARunFolderNothingIsWrittenAnywhere)
{
    RunFolder f;
    writeSolid(f.source + "btnOK@2x.png", {234, 52}, Qt::blue);
    // With the run folder cleared, the working directory is moved to source, so a write against a
    // relative or empty path would show up there as an extra file.
    g_strTempPath.clear();
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(f.source);
    // An empty result means there is no copy to load, so the pixmap below keeps its 3 by 3 size.
    EXPECT_EQ(FitImageFileToSize(f.source + "btnOK@2x.png", 117, 26), QString());
    QPixmap kept(3, 3);
    kept.fill(Qt::green);
    LoadFittedPicture(kept, 117, 26, f.source + "btnOK@2x.png");
    QDir::setCurrent(cwd);
    EXPECT_EQ(kept.size(), QSize(3, 3));
    EXPECT_EQ(filesIn(f.source), QStringList{"btnOK@2x.png"});
}

// ---------------------------------------------------------------------------------------
// Loading the skin into the window

TEST(LoadImages, EveryButtonAndTemplateGetsItsSkinPictures)
{
    TestEnvironment env;
    TfrmMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const struct {
        TRdImageButton *button;
        QSize design; // the normal picture's size at 96 pixels per inch
    } buttons[] = {
        {w.btnClose, {14, 14}},
        {w.btnAddPlan, {16, 16}},
        {w.btnDeletePlan, {16, 16}},
        {w.btnClearPlan, {16, 16}},
        {w.btnApply, {117, 26}},
        {w.btnOK, {117, 26}},
        {w.btnCancel, {117, 26}},
        {w.btnStartUstTime_Type, {24, 24}},
        {w.btnBrowserStartApp, {24, 24}},
        {w.btnSpyStartApp, {24, 24}},
        {w.btnBrowserEndApp, {24, 24}},
        {w.btnBrowserAutoOutputDir, {24, 24}},
        {w.btnOpenStartApp, {24, 24}},
        {w.btnOpenStartUrl, {24, 24}},
        {w.btnHelpAutoOutputName, {24, 24}},
    };
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.button->objectName().toStdString());
        // At 96 pixels per inch the pictures are the normal ones; above, the double ones
        // fitted to the scaled button.
        QSize expected = b.design;
        // Above 96 pixels per inch the double picture is fitted to the scaled button. At factor
        // 1.5 the 117 by 26 button becomes 176 by 39, and 234 by 52 fits to 175 by 39.
        if (g_fScale > 1) {
            int fw = 2 * b.design.width(), fh = 2 * b.design.height();
            FitSizeKeepAspect(b.button->width(), b.button->height(), fw, fh);
            expected = QSize(fw, fh);
        }
        for (const QPixmap *p : {&b.button->picNormal(), &b.button->picMouseOn(),
                                 &b.button->picMouseDown(), &b.button->picDisabled()})
            EXPECT_EQ(p->size(), expected);
    }
    for (TClickLabel *t : {w.imgNoCheck, w.imgCheck, w.imgRadioNoCheck, w.imgRadioCheck}) {
        SCOPED_TRACE(t->objectName().toStdString());
        // Above 96 pixels per inch the check and radio templates fill their labels; otherwise they
        // are the 13 by 13 design pictures.
        EXPECT_EQ(t->pixmap().size(), g_fScale > 1 ? t->size() : QSize(13, 13));
    }
    // The states look different from each other.
    EXPECT_NE(w.btnOK->picNormal().toImage(), w.btnOK->picMouseOn().toImage());
    EXPECT_NE(w.btnOK->picMouseDown().toImage(), w.btnOK->picDisabled().toImage());
    EXPECT_NE(w.imgCheck->pixmap().toImage(), w.imgNoCheck->pixmap().toImage());
    // With fonts at 144 dots per inch the factor is 1.5, so the 28 by 28 close picture fits into
    // 21 by 21 and 117 x 1.5 = 175.5 rounds to a 176-pixel button.
    if (qEnvironmentVariable("QT_FONT_DPI") == "144") {
        EXPECT_EQ(w.btnClose->picNormal().size(), QSize(21, 21));
        EXPECT_EQ(w.btnOK->size(), QSize(176, 39));
        EXPECT_EQ(w.btnOK->picNormal().size(), QSize(175, 39));
    }
}

TEST(LoadImages, FittedCopiesLieInTheRunFolderOnlyAbove96AndGoWithIt)
{
    TestEnvironment env;
    auto w = std::make_unique<TfrmMain>();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const QString run = g_strTempPath;
    const QStringList copies = filesIn(run);
    if (g_fScale > 1) {
        // Every double-resolution file of the skin once, the shared ones overwritten.
        EXPECT_EQ(copies.size(), 9 * 4 + 4);
        EXPECT_TRUE(copies.contains("btnCommon_Normal@2x.png"));
        EXPECT_TRUE(copies.contains("rd_Checked_Normal@2x.png"));
        for (const QString &name : copies)
            EXPECT_TRUE(name.endsWith("@2x.png")) << name.toStdString();
    } else {
        EXPECT_TRUE(copies.isEmpty()) << "no double-resolution file is opened";
    }
    // Destroying the window must remove the whole run folder, so the saved path is checked after
    // reset.
    w.reset();
    EXPECT_FALSE(QFileInfo::exists(run));
}

// The double-resolution pass by the factor alone: marked double-resolution files show
// whether they were used.
struct FactorCase {
    // The scale factor to load at, and whether the marked double-resolution files must be used at
    // that factor.
    double factor;
    bool doublePass;
};

class FactorTest : public ::testing::TestWithParam<FactorCase>
{
};

TEST_P(FactorTest, DoubleResolutionFilesAreUsedOnlyAbove96)
{
    const FactorCase &c = GetParam();
    TestEnvironment env;
    const QString skin = env.ownSkin();
    // The double files carry colours the normal skin lacks, so the centre colour shows which file
    // was used.
    writeSolid(skin + "btnClose_Normal@2x.png", {28, 28}, QColor(255, 0, 0));
    writeSolid(skin + "chk_Checked_Normal@2x.png", {26, 26}, QColor(0, 255, 0));
    TfrmMain w;
    // Copies already in the run folder are removed first, so the emptiness check reflects only the
    // LoadImages call below.
    for (const QString &f : filesIn(g_strTempPath))
        QFile::remove(g_strTempPath + f);
    {
        // The inner scope restores the factor before any check runs.
        ScaleScope scale(c.factor);
        w.LoadImages();
    }
    EXPECT_EQ(centreOf(w.btnClose->picNormal()) == QColor(255, 0, 0), c.doublePass);
    EXPECT_EQ(centreOf(w.imgCheck->pixmap()) == QColor(0, 255, 0), c.doublePass);
    EXPECT_EQ(filesIn(g_strTempPath).isEmpty(), !c.doublePass);
    if (c.doublePass) {
        // In the double pass the close picture is fitted to the full size of its square button.
        EXPECT_EQ(w.btnClose->picNormal().size(), w.btnClose->size());
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, FactorTest,
                         ::testing::Values(FactorCase{0.75, false}, FactorCase{1.0, false},
                                           FactorCase{1.25, true}, FactorCase{1.5, true}));

TEST(LoadImages, MissingOrBrokenDoubleFileKeepsOnlyThatPictureNormal)
{
    TestEnvironment env;
    const QString skin = env.ownSkin();
    const QColor marked(0, 0, 255);
    writeSolid(skin + "btnCommon_Normal@2x.png", {234, 52}, marked);
    writeSolid(skin + "btnCommon_Disable@2x.png", {234, 52}, marked);
    ASSERT_TRUE(QFile::remove(skin + "btnCommon_On@2x.png"));
    testing_support::WriteFileBytes(skin + "btnCommon_Down@2x.png", "broken");
    TfrmMain w;
    // One button of its own size: each gets a copy fitted to itself.
    w.btnCancel->resize(ScaleSize(60), w.btnCancel->height());
    {
        // The factor is at least 1.25, so the double pass runs even on a 96 dots-per-inch screen.
        ScaleScope scale(std::max(g_fScale, 1.25));
        w.LoadImages();
    }
    // The On file is missing and the Down file is broken, so those two states must match the
    // normal-resolution files. Both sides are converted to ARGB32 because the stored formats may
    // differ.
    QImage onNormal(skin + "btnCommon_On.png");
    QImage downNormal(skin + "btnCommon_Down.png");
    for (TRdImageButton *b : {w.btnApply, w.btnOK, w.btnCancel}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(centreOf(b->picNormal()), marked);
        EXPECT_EQ(centreOf(b->picDisabled()), marked);
        EXPECT_EQ(b->picMouseOn().toImage().convertToFormat(QImage::Format_ARGB32),
                  onNormal.convertToFormat(QImage::Format_ARGB32));
        EXPECT_EQ(b->picMouseDown().toImage().convertToFormat(QImage::Format_ARGB32),
                  downNormal.convertToFormat(QImage::Format_ARGB32));
        // The expected size is the 234 by 52 double picture fitted to this button's own size.
        int fw = 234, fh = 52;
        FitSizeKeepAspect(b->width(), b->height(), fw, fh);
        EXPECT_EQ(b->picNormal().size(), QSize(fw, fh));
    }
    EXPECT_LT(w.btnCancel->picNormal().width(), w.btnOK->picNormal().width());
}

TEST(LoadImages, MissingNormalFileLeavesThatPictureAsItWas)
{
    TestEnvironment env;
    const QString skin = env.ownSkin();
    // Both files of one state are removed, leaving nothing to load for that picture.
    ASSERT_TRUE(QFile::remove(skin + "btnHelp_Normal.png"));
    ASSERT_TRUE(QFile::remove(skin + "btnHelp_Normal@2x.png"));
    ASSERT_TRUE(QFile::remove(skin + "chk_Checked_Normal.png"));
    ASSERT_TRUE(QFile::remove(skin + "chk_Checked_Normal@2x.png"));
    TfrmMain w;
    // Captured before the window is shown, so the final check proves the skin load left the
    // layout's picture in place.
    const QImage designCheck = w.imgCheck->pixmap().toImage();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.btnHelpAutoOutputName->picNormal().isNull());
    EXPECT_FALSE(w.btnHelpAutoOutputName->picMouseOn().isNull()) << "the others still load";
    EXPECT_FALSE(w.btnBrowserAutoOutputDir->picNormal().isNull());
    EXPECT_EQ(w.imgCheck->pixmap().toImage(), designCheck) << "keeps the layout's picture";
}

// PNG files go straight to the PNG reader; a skin file that is another format under a
// ".png" name is still read by its content.
TEST(LoadImages, SkinFileOfAnotherFormatUnderAPngNameStillLoads)
{
    TestEnvironment env;
    const QString skin = env.ownSkin();
    // BMP data is saved under .png names, so loading must go by content rather than by the
    // extension.
    for (const auto &[name, size] : {std::pair{"btnHelp_Normal.png", QSize(24, 24)},
                                     std::pair{"btnHelp_Normal@2x.png", QSize(48, 48)}}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(skin + name, "BMP")) << name;
    }
    TfrmMain w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_FALSE(w.btnHelpAutoOutputName->picNormal().isNull());
    EXPECT_EQ(centreOf(w.btnHelpAutoOutputName->picNormal()), QColor(Qt::red));
    // Only the Normal state was replaced, so the MouseOn picture still comes from the normal skin
    // and is not red.
    EXPECT_NE(centreOf(w.btnHelpAutoOutputName->picMouseOn()), QColor(Qt::red));
}

TEST(LayoutArtwork, BackgroundAndGlyphsHaveTheirDesignPicturesFromCreation)
{
    TestEnvironment env;
    // Without any skin the window still has its background and its glyphs.
    QFile::remove(env.programDir() + "Images/Tempova");
    TfrmMain w;
    EXPECT_FALSE(w.imgBK->pixmap().isNull());
    // The background is 876 by 634 at design size and exactly double above 96 pixels per inch.
    EXPECT_EQ(w.imgBK->pixmap().size(), g_fScale > 1 ? QSize(1752, 1268) : QSize(876, 634));
    const QImage unticked = w.imgNoCheck->pixmap().toImage();
    const QImage unselected = w.imgRadioNoCheck->pixmap().toImage();
    EXPECT_FALSE(unticked.isNull());
    EXPECT_NE(unticked, unselected);
    EXPECT_NE(w.imgCheck->pixmap().toImage(), unticked);
    EXPECT_NE(w.imgRadioCheck->pixmap().toImage(), unselected);
    // Every tick box shares the unticked template picture, and the next loop checks every radio
    // label against the unselected one.
    for (const char *name :
         {"imgAudo", "imgSun", "imgSat", "imgStartOpenApp", "imgEndRecord_ExitSystem"})
        EXPECT_EQ(w.findChild<QLabel *>(name)->pixmap().toImage(), unticked) << name;
    for (const char *name :
         {"imgStartUseTime", "imgEndType_Time", "imgOutputType_New", "imgHideSelf"})
        EXPECT_EQ(w.findChild<QLabel *>(name)->pixmap().toImage(), unselected) << name;
}

} // namespace
