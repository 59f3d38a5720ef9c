// The wrap rules and the placement that follow the texts, with fixed text widths at 96 and
// 120 pixels per inch; the message boxes; every shipped language file.

#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/RdImageButton.h"
#include "platform/Dialogs.h"
#include "platform/ProfileDocument.h"
#include "platform/SystemPaths.h"
#include "resources/LangMessages.h"
#include "resources/TextPlacement.h"
#include "tests/support/LanguageKeys.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>

#include <memory>
#include <vector>

using testing_support::TestEnvironment;

namespace
{

// Runs a case at a given density and puts the window's factor back afterwards.
class ScaleScope
{
public:
    // Saves the current global factor before overwriting it, so the destructor can restore it even
    // when an assertion ends the case early and later cases keep their own density.
    explicit ScaleScope(double factor) : m_old(g_fScale) { g_fScale = factor; }
    ~ScaleScope() { g_fScale = m_old; }

private:
    double m_old;
};

// ---------------------------------------------------------------------------------------
// Wrap rules

struct WrapCase {
    // Case label used only to document the table row; the suite names cases by index instead.
    const char *what;
    double factor;
    TWrapRule rule;
    int designLeft, designTop; // the label's place before the rule
    // Not scaled, unlike the design place, because it stands for the measured text width on
    // screen; a value one pixel above the rule's limit is what makes the label wrap.
    int width;                 // the one-line text's width, in pixels of the screen
    bool wraps;
    QRect expected;
};

// Each row gives the one-line box and the box expected after the rule. For plan at 96, a 131-pixel
// text wraps to width 130 and height 32, which is two 16-pixel lines, and the top moves from 47 to
// 35. The same text at 130 stays one line at 47. At 120 the line height is 20, so a wrapped box is
// 40 high.
const WrapCase kWrapCases[] = {
    {"plan, 96, one pixel over", 1.0, kWrapPlan, 11, 47, 131, true, {11, 35, 130, 32}},
    {"plan, 96, exactly the limit", 1.0, kWrapPlan, 11, 47, 130, false, {11, 47, 130, 16}},
    // 130 x 1.25 = 162.5, a half to even: 162; height 40, top 35 x 1.25 = 43.75: 44.
    {"plan, 120, one pixel over", 1.25, kWrapPlan, 11, 47, 163, true, {14, 44, 162, 40}},
    {"plan, 120, exactly the limit", 1.25, kWrapPlan, 11, 47, 162, false, {14, 59, 162, 20}},
    {"length, 96", 1.0, kWrapEndTypeLength, 156, 32, 136, true, {156, 25, 135, 32}},
    {"length, 120", 1.25, kWrapEndTypeLength, 156, 32, 170, true, {195, 31, 169, 40}},
    {"length, 120, at 169", 1.25, kWrapEndTypeLength, 156, 32, 169, false, {195, 40, 169, 20}},
    {"size, 96", 1.0, kWrapEndTypeSize, 472, 32, 151, true, {472, 25, 150, 32}},
    {"size, 96, narrow", 1.0, kWrapEndTypeSize, 472, 32, 90, false, {472, 32, 90, 16}},
    {"app, 96", 1.0, kWrapEndTypeApp, 25, 66, 260, true, {25, 57, 200, 32}},
    {"app, 120", 1.25, kWrapEndTypeApp, 25, 66, 251, true, {31, 71, 250, 40}},
    {"app, 120, at 250", 1.25, kWrapEndTypeApp, 25, 66, 250, false, {31, 82, 250, 20}},
};

class WrapRuleTest : public ::testing::TestWithParam<WrapCase>
{
};

// Builds a one-line auto-sized label, applies one rule, then checks the box, the wrap flag and
// whether auto-size survived.
TEST_P(WrapRuleTest, TurnsAWiderLabelIntoATwoLineBox)
{
    const WrapCase &c = GetParam();
    ScaleScope scale(c.factor);
    QWidget parent;
    QLabel label(&parent);
    label.setProperty(TfrmMain::kAutoSizeProperty, true);
    // A one-line label as wide as its text; its height is one line at that density.
    label.setGeometry(ScaleSize(c.designLeft), ScaleSize(c.designTop), c.width,
                      c.factor > 1 ? 20 : 16);
    // The rule under test reads the global factor set by the scope above, so it must run while the
    // scope is alive.
    ApplyWrapRule(&label, c.rule);
    EXPECT_EQ(label.geometry(), c.expected);
    EXPECT_EQ(label.wordWrap(), c.wraps);
    // Auto-size must stay on exactly when the text fits; a wrapped label keeps the fixed two-line
    // box instead of growing back to one line.
    EXPECT_EQ(label.property(TfrmMain::kAutoSizeProperty).toBool(), !c.wraps);
}

// Test names are built from the row index because GoogleTest accepts only letters, digits and
// underscores in parameter names, and the row labels contain spaces and commas.
INSTANTIATE_TEST_SUITE_P(FixedWidths, WrapRuleTest, ::testing::ValuesIn(kWrapCases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

// ---------------------------------------------------------------------------------------
// Placement

// Controls at their scaled design places, the texts with the given widths.
struct PlacementFixture {
    // Parent of every control made below; it is declared first, so it is destroyed last.
    QWidget panel;
    // Members are destroyed in reverse order, so these children are deleted before the panel, and
    // each deletion takes the child out of the panel's child list first.
    std::vector<std::unique_ptr<QWidget>> owned;
    // Value-initialized, so any control that build does not set stays a null pointer.
    TTextPlacement c{};

    QWidget *make(int left, int top, int width, int height)
    {
        // The children are created in call order, which fixes their stacking order inside the
        // panel.
        owned.push_back(std::make_unique<QWidget>(&panel));
        owned.back()->setGeometry(ScaleSize(left), ScaleSize(top), ScaleSize(width),
                                  ScaleSize(height));
        return owned.back().get();
    }
    // A label of a fixed text width (screen pixels).
    QWidget *text(int left, int top, int width)
    {
        // Starts from the scaled design place and one scaled line of height, so 16 becomes 20 at
        // 120 pixels per inch.
        QWidget *w = make(left, top, 0, 16);
        // Only the width is then overwritten, with the unscaled screen width of the text.
        w->resize(width, w->height());
        return w;
    }
};

struct Widths {
    // Text widths in screen pixels, in the order build hands them to the labels.
    int startOpenApp, endSize, noEnd, endLength, label2, endApp, outputDir, outputName;
};

// Recreates the controls from their design coordinates so that the placement sees the same
// starting layout at either density.
void build(PlacementFixture &f, const Widths &w)
{
    TTextPlacement &c = f.c;
    c.lblStartOpenApp = f.text(418, 59, w.startOpenApp);
    c.Shape4 = f.make(538, 55, 161, 22);
    c.edStartOpenApp = f.make(541, 58, 112, 18);
    c.btnBrowserStartApp = f.make(654, 54, 24, 24);
    c.Shape3 = f.make(538, 87, 161, 22);
    c.edStartOpenUrl = f.make(541, 90, 135, 18);
    c.btnOpenStartUrl = f.make(677, 86, 24, 24);

    c.edEndSize = f.make(632, 31, 47, 18);
    c.lblEndType_Size = f.text(472, 32, w.endSize);
    c.imgEndType_Size = f.make(455, 33, 13, 13);
    c.lblEndType_NoEnd = f.text(25, 32, w.noEnd);
    c.imgEndType_Length = f.make(139, 33, 13, 13);
    c.lblEndType_Length = f.text(156, 32, w.endLength);
    c.dtpEndLength = f.make(291, 27, 79, 24);
    c.Label2 = f.text(373, 31, w.label2);

    c.dtpEndDate = f.make(536, 62, 91, 24);
    // The time label has no text width here, so its width is scaled like any other control.
    c.lblEndType_Time = f.make(376, 66, 157, 32); // fixed size
    c.imgEndType_Time = f.make(359, 68, 13, 13);
    c.lblEndType_App = f.text(25, 66, w.endApp);
    c.Shape7 = f.make(250, 64, 97, 21);
    c.edEndApp = f.make(252, 66, 72, 18);
    c.btnBrowserEndApp = f.make(326, 62, 24, 24);

    c.lblAutoOutputDir = f.text(25, 82, w.outputDir);
    c.Shape1 = f.make(142, 79, 206, 22);
    c.edAutoOutputDir = f.make(146, 82, 178, 18);
    c.btnBrowserAutoOutputDir = f.make(326, 78, 24, 24);
    c.lblAutoOutputName = f.text(367, 82, w.outputName);
    c.Shape2 = f.make(488, 79, 207, 22);
    c.edAutoOutputName = f.make(491, 82, 173, 18);
    c.btnHelpAutoOutputName = f.make(673, 78, 24, 24);
}

// Left and width (-1: not checked) of a control after the placement.
struct Expect {
    // A pointer to member, so one table row can name any control of the placement record without a
    // separate lookup.
    QWidget *TTextPlacement::*control;
    int left, width;
};

struct PlacementCase {
    const char *what;
    double factor;
    Widths widths;
    std::vector<Expect> expected;
};

using P = TTextPlacement;

// Worked out by hand from the steps. At 120 pixels per inch: s(2) = 2, s(3) = 4, s(5) = 6,
// s(10) = 12, s(13) = 16, s(15) = 19, s(20) = 25, s(24) = 30, s(27) = 34, s(79) = 99,
// s(157) = 196, s(350) = 438, s(536) = 670, s(632) = 790, s(654) = 818, s(677) = 846,
// s(695) = 869, s(700) = 875 (halves to even).
const PlacementCase kPlacementCases[] = {
    {"96, room 40",
     1.0,
     {80, 150, 105, 120, 62, 170, 41, 61},
     {{&P::Shape4, 508, 192},
      {&P::edStartOpenApp, 511, 141},
      {&P::Shape3, 508, 192},
      {&P::edStartOpenUrl, 511, 164},
      {&P::lblEndType_Size, 477, 150},
      {&P::imgEndType_Size, 459, 13},
      {&P::imgEndType_Length, 150, 13},
      {&P::lblEndType_Length, 168, 120},
      {&P::dtpEndLength, 293, 79},
      {&P::Label2, 375, 62},
      {&P::lblEndType_Time, 374, 157},
      {&P::imgEndType_Time, 356, 13},
      {&P::Shape7, 200, 136},
      {&P::edEndApp, 203, 109},
      {&P::btnBrowserEndApp, 314, 24},
      {&P::Shape1, 71, 279},
      {&P::edAutoOutputDir, 74, 252},
      {&P::btnBrowserAutoOutputDir, 328, 24},
      {&P::Shape2, 433, 262},
      {&P::edAutoOutputName, 436, 235},
      {&P::btnHelpAutoOutputName, 673, 24}}},
    // An odd room: 39 / 2 = 19.
    {"96, room 39",
     1.0,
     {80, 150, 106, 120, 62, 170, 41, 61},
     {{&P::imgEndType_Length, 150, 13}, {&P::lblEndType_Length, 168, 120}}},
    // Too little room: -7 / 2 = -3, the length group starts 3 pixels left of the no-end text.
    {"96, room -7",
     1.0,
     {80, 150, 152, 120, 62, 170, 41, 61},
     {{&P::imgEndType_Length, 174, 13},
      {&P::lblEndType_Length, 192, 120},
      {&P::dtpEndLength, 317, 79},
      {&P::Label2, 399, 62}}},
    {"120, room 39",
     1.25,
     {100, 180, 150, 150, 78, 200, 60, 80},
     {{&P::Shape4, 634, 241},
      {&P::edStartOpenApp, 638, 178},
      {&P::Shape3, 634, 241},
      {&P::edStartOpenUrl, 638, 206},
      {&P::lblEndType_Size, 604, 180},
      {&P::imgEndType_Size, 582, 16},
      {&P::imgEndType_Length, 200, 16},
      {&P::lblEndType_Length, 222, 150},
      {&P::dtpEndLength, 378, 99},
      {&P::Label2, 481, 78},
      {&P::lblEndType_Time, 468, 196},
      {&P::imgEndType_Time, 446, 16},
      {&P::Shape7, 237, 184},
      {&P::edEndApp, 241, 150},
      {&P::btnBrowserEndApp, 393, 30},
      {&P::Shape1, 97, 341},
      {&P::edAutoOutputDir, 101, 307},
      {&P::btnBrowserAutoOutputDir, 410, 30},
      {&P::Shape2, 545, 324},
      {&P::edAutoOutputName, 549, 290},
      {&P::btnHelpAutoOutputName, 841, 30}}},
    // -11 / 2 = -5.
    {"120, room -11",
     1.25,
     {100, 180, 200, 150, 78, 200, 60, 80},
     {{&P::imgEndType_Length, 226, 16}, {&P::lblEndType_Length, 248, 150}}},
};

// Parameterized over kPlacementCases; each case checks only the controls its row lists.
class PlacementTest : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(PlacementTest, PlacesFramesEditsAndButtonsFromTheTextWidths)
{
    const PlacementCase &pc = GetParam();
    ScaleScope scale(pc.factor);
    PlacementFixture f;
    build(f, pc.widths);
    // Moves and resizes the controls in place, reading the text widths set by build.
    PlaceTextDependentControls(f.c);
    for (const Expect &e : pc.expected) {
        // Dereferences the member pointer against this fixture's record to reach the control for
        // the row.
        QWidget *w = f.c.*e.control;
        SCOPED_TRACE(pc.what);
        // The row's position in its list, found by pointer difference, tells which expectation
        // failed.
        EXPECT_EQ(w->x(), e.left) << "control #" << (&e - pc.expected.data());
        EXPECT_EQ(w->width(), e.width) << "control #" << (&e - pc.expected.data());
    }
    // The buttons that overlap their frames lie above them.
    const QObjectList &order = f.panel.children();
    // Qt keeps a parent's children in stacking order, with later ones drawn on top, so a higher
    // index means the button is painted over its frame.
    EXPECT_GT(order.indexOf(f.c.btnBrowserEndApp), order.indexOf(f.c.Shape7));
    EXPECT_GT(order.indexOf(f.c.btnHelpAutoOutputName), order.indexOf(f.c.Shape2));
}

// Named by index for the same reason as the wrap suite.
INSTANTIATE_TEST_SUITE_P(FixedWidths, PlacementTest, ::testing::ValuesIn(kPlacementCases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

// ---------------------------------------------------------------------------------------
// Messages

TEST(Messages, WarningsAndQuestionsTakeTheirTextsAndTheTitle)
{
    // Gives the window a separate settings location for this case.
    TestEnvironment env;
    TfrmMain w; // reads the title
    // Starts the record of shown messages empty, so the count of five below covers only the calls
    // in this case.
    platform::Dialogs::resetScript();

    ShowLangWarning(&w, "msgMain", "strErrorSpyApp");
    ShowWarningText(&w, "A filled template");
    // The scripted answer is used by the next question; Cancel must turn into false.
    platform::Dialogs::setNextAnswer(platform::MsgResult::Cancel);
    EXPECT_FALSE(AskLangQuestion(&w, "strDeletePlan"));
    platform::Dialogs::setNextAnswer(platform::MsgResult::Ok);
    EXPECT_TRUE(AskLangQuestion(&w, "strClearPlan"));
    // A key that is not in the file still shows a box, with the text that the last expected row
    // gives.
    ShowLangWarning(&w, "msgMain", "noSuchKey");

    const auto &shown = platform::Dialogs::shownMessages();
    // ASSERT rather than EXPECT, so the loop never indexes past what was shown.
    ASSERT_EQ(shown.size(), 5);
    const struct {
        const char *text;
        platform::MsgButtons buttons;
        platform::MsgIcon icon;
    } expected[] = {
        {"Please choose the program whose start begins the recording.", platform::MsgButtons::Ok,
         platform::MsgIcon::Warning},
        {"A filled template", platform::MsgButtons::Ok, platform::MsgIcon::Warning},
        {"Do you want to delete the selected plan?", platform::MsgButtons::OkCancel,
         platform::MsgIcon::Question},
        {"Do you want to delete all plans?", platform::MsgButtons::OkCancel,
         platform::MsgIcon::Question},
        {"???", platform::MsgButtons::Ok, platform::MsgIcon::Warning},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].text, expected[i].text);
        // Every box takes the window's title as its caption, including the one for a missing key.
        EXPECT_EQ(shown[i].caption, "Auto Record Settings");
        EXPECT_EQ(shown[i].buttons, expected[i].buttons);
        EXPECT_EQ(shown[i].icon, expected[i].icon);
    }
}

// ---------------------------------------------------------------------------------------
// The shipped language files

QStringList shippedLanguageFiles()
{
    // The macro points at the source tree, so the files checked are the ones in the repository
    // rather than any installed copy.
    const QDir dir(QStringLiteral(AUTOSETTINGS_SOURCE_DIR "/assets/Lang"));
    QStringList files;
    // Only regular files ending in .dat, sorted by name, so failures are reported in a stable
    // order.
    for (const QString &name : dir.entryList({"*.dat"}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

// Percent sequences other than "%%".
QStringList placeholders(const QString &text)
{
    QStringList found;
    // Stops one character short, so a lone percent sign at the very end is never reported.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (text[i + 1] != '%')
            found << text.mid(i, 2);
        // Skips the character after each percent sign. In "100%% %s" the pair "%%" is passed over
        // whole and only "%s" is found, while "%%s" yields nothing.
        ++i;
    }
    return found;
}

TEST(LanguageFiles, EveryShippedFileHoldsEveryKeyAndTemplatesTheirOnePlaceholder)
{
    const QStringList files = shippedLanguageFiles();
    // At least the three files that the encoding and window tests name must be present.
    EXPECT_GE(files.size(), 3);
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const auto lang = platform::ProfileDocument::load(file);
        // Each section of the key table lists the keys every language file must define.
        for (const auto &[section, keys] : testing_support::kLanguageKeys) {
            for (const char *key : keys) {
                SCOPED_TRACE(std::string(section) + "/" + key);
                const QString value = lang.value(section, key, QString());
                EXPECT_FALSE(value.isEmpty());
                // The check rejects any value containing the same marker that is shown for a
                // missing key.
                EXPECT_FALSE(value.contains("???"));
            }
        }
        const struct {
            const char *section, *key, *placeholder;
        } templates[] = {{"Main", "lblAudo", "%s"},
                         {"Main", "strNewPlan", "%d"},
                         {"msgMain", "strErrorExistsPlanName", "%s"}};
        for (const auto &t : templates) {
            SCOPED_TRACE(t.key);
            // Each template must hold exactly one placeholder, of the kind its code fills in, and
            // no stray percent sequence.
            EXPECT_EQ(placeholders(lang.value(t.section, t.key, QString())),
                      QStringList{t.placeholder});
        }
        // All language files must give the same company name, whichever language they are in.
        EXPECT_EQ(lang.value("Product", "Company Name", QString()), "Norvik") << "one brand";
    }
}

TEST(LanguageFiles, EncodingsAreThoseTheProfileReaderKnows)
{
    const QString dir = QStringLiteral(AUTOSETTINGS_SOURCE_DIR "/assets/Lang/");
    using testing_support::ReadFileBytes;
    const QByteArray english = ReadFileBytes(dir + "AutoSettings_English.dat");
    const QByteArray chinese = ReadFileBytes(dir + "AutoSettings_ChineseSimplified.dat");
    const QByteArray german = ReadFileBytes(dir + "AutoSettings_German.dat");
    ASSERT_FALSE(english.isEmpty() || chinese.isEmpty() || german.isEmpty());
    // FF FE is the byte-order mark of UTF-16 little-endian.
    EXPECT_TRUE(chinese.startsWith("\xFF\xFE")) << "UTF-16LE with its byte-order mark";
    // UTF-16 text is made of two-byte units, so an odd size would mean a cut-off file.
    EXPECT_EQ(chinese.size() % 2, 0);
    // Neither a UTF-16 nor a UTF-8 byte-order mark may start the single-byte files.
    EXPECT_FALSE(english.startsWith("\xFF\xFE") || english.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(german.startsWith("\xFF\xFE") || german.startsWith("\xEF\xBB\xBF"));
    for (char c : english)
        ASSERT_LT(uchar(c), 0x80) << "English needs no code page at all";
    // The reader must recognize the encoding from the bytes alone.
    EXPECT_EQ(platform::ProfileDocument::fromBytes(chinese).encoding(),
              platform::ProfileDocument::Encoding::Utf16LE);
    // Every line of the UTF-16 file ends with CR LF.
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(chinese.constData() + 2), (chinese.size() - 2) / 2);
    // If every line feed is part of a CR LF pair, the two counts are equal; a bare line feed would
    // make the first count larger.
    EXPECT_EQ(text.count("\n"), text.count("\r\n"));
}

// Expected window texts for one shipped file, held as UTF-8 source bytes and converted with
// fromUtf8 before comparing.
struct WindowLanguage {
    const char *file;
    const char *title;
    const char *ok;
    const char *sunday;
};

class WindowLanguageTest : public ::testing::TestWithParam<WindowLanguage>
{
};

TEST_P(WindowLanguageTest, ChosenFileGivesTheWindowItsTexts)
{
    const WindowLanguage &l = GetParam();
    TestEnvironment env;
    // The file is given with a backslash relative path, the same form used for the font test
    // below.
    platform::SetCommandLineOverride({"1", l.file});
    TfrmMain w;
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(l.title));
    EXPECT_EQ(w.findChild<QLabel *>("lblTitle")->text(), QString::fromUtf8(l.title));
    // The OK button is a custom control, so its text is read through caption() rather than a
    // label's text().
    EXPECT_EQ(w.btnOK->caption(), QString::fromUtf8(l.ok));
    EXPECT_EQ(w.findChild<QLabel *>("lblSun")->text(), QString::fromUtf8(l.sunday));
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, WindowLanguageTest,
    ::testing::Values(
        WindowLanguage{"Lang\\AutoSettings_English.dat", "Auto Record Settings", "OK", "Sun"},
        WindowLanguage{"Lang\\AutoSettings_ChineseSimplified.dat",
                       "\xE8\x87\xAA\xE5\x8A\xA8\xE5\xBD\x95\xE9\x9F\xB3\xE8\xAE\xBE"
                       "\xE7\xBD\xAE",
                       "\xE7\xA1\xAE\xE5\xAE\x9A", "\xE6\x97\xA5"},
        WindowLanguage{"Lang\\AutoSettings_German.dat", "Automatische Aufnahme", "OK", "So"}));

// Checks that the chosen face is really used and has a glyph for each character of several labels.
TEST(LanguageFiles, ChineseTextsRenderWithTheYaHeiStandIn)
{
    // Skipped rather than failed, since the result depends on a font that may not be installed.
    if (!QFontDatabase::families().contains("WenQuanYi Micro Hei"))
        GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    TestEnvironment env;
    platform::SetCommandLineOverride({"1", "Lang\\AutoSettings_ChineseSimplified.dat"});
    TfrmMain w;
    for (const char *name : {"lblTitle", "lblPlan", "lblStartSettings", "lblStartUseApp"}) {
        SCOPED_TRACE(name);
        auto *label = w.findChild<QLabel *>(name);
        // QFontInfo reports the family actually resolved, which can differ from the one requested
        // when the face is missing.
        EXPECT_EQ(QFontInfo(label->font()).family(), "WenQuanYi Micro Hei");
        // Every character of the text has a glyph in that face.
        const QFontMetrics fm(label->font());
        // inFont tests each character against the label's own font, so a missing glyph is reported
        // by the character itself.
        for (QChar c : label->text())
            EXPECT_TRUE(fm.inFont(c)) << QString(c).toStdString();
    }
}

} // namespace
