// The whole window in every shipped language, as the user sees it: no missing picture, no
// clipped or overlapping text. Each run also writes a screenshot per language under the
// build folder (screenshots/window_<language>_<ppi>dpi.png).

#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/ClickLabel.h"
#include "controls/RdImageButton.h"
#include "controls/TransPanel.h"
#include "platform/SystemPaths.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTest>

using testing_support::TestEnvironment;

namespace
{

// One parameter of the suite; name also becomes the test's name through the generator passed to
// INSTANTIATE_TEST_SUITE_P.
struct Language {
    const char *name;     // used in the screenshot's file name
    const char *langFile; // argument 2
};

const Language kLanguages[] = {
    {"English", "Lang\\AutoSettings_English.dat"},
    {"Chinese", "Lang\\AutoSettings_ChineseSimplified.dat"},
    {"German", "Lang\\AutoSettings_German.dat"},
};

// Rounds the primary screen's logical dots per inch to a whole number for the screenshot's name,
// so 143.9 becomes 144.
int screenPpi()
{
    return int(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
}

// Labels that lie on another control by design.
bool overlapAllowed(const QWidget *a, const QWidget *b)
{
    // The kind list lies under its box; frames lie under their edits and buttons.
    for (const QWidget *w : {a, b}) {
        // Either widget may carry the allowed name, so the result is the same whichever order the
        // pair is passed in.
        const QString n = w->objectName();
        if (n == "cmbStartUstTime_Type" || n.startsWith("Shape"))
            return true;
    }
    return false;
}

class ScreensTest : public ::testing::TestWithParam<Language>
{
};

TEST_P(ScreensTest, WindowIsCompleteAndNoTextIsClippedOrCovered)
{
    const Language &lang = GetParam();
    TestEnvironment env;
    // The override must be in place before TfrmMain is constructed, because the next assertion
    // reads g_strLangFile right after construction.
    platform::SetCommandLineOverride({"1", lang.langFile});
    TfrmMain w;
    // Fails when the window ended up with a different language file than the one asked for.
    ASSERT_EQ(g_strLangFile, lang.langFile) << "the language file is shipped";
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // A few plans, one marked and one selected, so that the list shows its rows.
    auto *list = w.findChild<QListWidget *>("lvPlan");
    // Rows are added only when the list starts empty; the names come from the language's
    // strNewPlan template with %d replaced by 1, 2 and 3.
    if (list->count() == 0) {
        for (int i = 0; i < 3; ++i) {
            auto *item = new QListWidgetItem(
                FormatLangTemplate(GetLangString(g_strLangFile, "Main", "strNewPlan", "???"), "%d",
                                   QString::number(i + 1)),
                list);
            auto *plan = new TPlanParam{plans::PlanSectionName(i), plans::DefaultAutoStartParam()};
            // The plan is kept as a pointer cast to an integer in the item's user data; the second
            // row (i == 1) is the checked one.
            item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(plan)));
            item->setData(Qt::CheckStateRole, i == 1 ? Qt::Checked : Qt::Unchecked);
        }
    }
    // Processing events lets the selection repaint and lay out before anything is measured.
    list->setCurrentRow(0);
    QCoreApplication::processEvents();

    // Every picture is there.
    for (auto *button : w.findChildren<TRdImageButton *>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->picNormal().isNull());
        EXPECT_FALSE(button->picMouseOn().isNull());
        EXPECT_FALSE(button->picMouseDown().isNull());
        EXPECT_FALSE(button->picDisabled().isNull());
    }
    for (auto *label : w.findChildren<QLabel *>()) {
        if (label->hasScaledContents()) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_FALSE(label->pixmap().isNull());
        }
    }

    // Every text is whole and lies on nothing else.
    for (auto *label : w.findChildren<QLabel *>()) {
        // Hidden labels, picture labels and empty texts have nothing to clip or overlap.
        if (!label->isVisible() || label->hasScaledContents() || label->text().isEmpty())
            continue;
        const std::string name = label->objectName().toStdString();
        SCOPED_TRACE(name);
        // A wrapping label needs enough height for its lines at its present width; a single-line
        // label needs at least its preferred width.
        if (label->wordWrap())
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "lines cut off";
        else
            EXPECT_GE(label->width(), label->sizeHint().width()) << "text cut off";
        const QRect inParent = label->geometry();
        // geometry() is in the parent's coordinates, so it is compared with the parent's own rect.
        EXPECT_TRUE(label->parentWidget()->rect().contains(inParent)) << "outside its group";
        for (QObject *o : label->parentWidget()->children()) {
            auto *other = qobject_cast<QWidget *>(o);
            // Only siblings under the same parent are compared; the imgBK background and image
            // panels lie under everything by design.
            if (!other || other == label || !other->isVisible() || other->objectName() == "imgBK")
                continue;
            if (qobject_cast<TImagePanel *>(other) || overlapAllowed(label, other))
                continue;
            EXPECT_FALSE(inParent.intersects(other->geometry()))
                << "overlaps " << other->objectName().toStdString();
        }
    }
    // These buttons draw their own caption, so the caption is measured with the font they paint it
    // in.
    for (auto *button : {w.btnOK, w.btnCancel, w.btnApply}) {
        const QFontMetrics fm(button->paintedCaptionFont());
        EXPECT_LE(fm.horizontalAdvance(button->caption()), button->width());
        EXPECT_LE(fm.height(), button->height());
    }

    const QString dir = QStringLiteral(AUTOSETTINGS_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    // For German at 96 pixels per inch this gives window_German_96dpi.png inside the screenshot
    // folder.
    const QString file =
        QStringLiteral("%1/window_%2_%3dpi.png").arg(dir, lang.name).arg(screenPpi());
    const QImage shot = w.grab().toImage();
    // The grab must cover exactly the window, so the saved picture shows the whole window and
    // nothing more.
    EXPECT_EQ(shot.size(), w.size());
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

// The generator names each instance after its language, e.g.
// ShippedLanguages/ScreensTest.WindowIsCompleteAndNoTextIsClippedOrCovered/German.
INSTANTIATE_TEST_SUITE_P(ShippedLanguages, ScreensTest, ::testing::ValuesIn(kLanguages),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
