// The plan list's own row drawing, looked at pixel by pixel on the real window's list.

#include "app/Global.h"
#include "app/MainFrm.h"
#include "resources/PlanListDraw.h"
#include "tests/support/TestSupport.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QTest>

#include <cstdlib>

using testing_support::TestEnvironment;

namespace
{

const QColor kWhite(255, 255, 255);
const QColor kGrey(88, 88, 88);
const QColor kBlue(0, 135, 241);
const QColor kSeparator(209, 210, 213);
const QColor kTick(10, 112, 156);

bool near(const QColor &a, const QColor &b, int tolerance = 60)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <=
           tolerance;
}

// Pixels of a colour (close to it) within a rectangle, and their bounding box.
struct Ink {
    int count = 0;
    QRect box;
};
Ink inkOf(const QImage &image, const QRect &area, const QColor &color, int tolerance = 60)
{
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (near(image.pixelColor(x, y), color, tolerance)) {
                ++ink.count;
                ink.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// How many fully covered pixels of a colour the antialiased ink on white amounts to.
double inkMass(const QImage &image, const QRect &area, const QColor &color)
{
    const double full = 3 * 255 - (color.red() + color.green() + color.blue());
    double mass = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            mass += (3 * 255 - (c.red() + c.green() + c.blue())) / full;
        }
    }
    return mass;
}

// The real window with a few plans; row 0 selected, row 1 marked.
struct ListHost {
    TestEnvironment env;
    TfrmMain w;
    QListWidget *list;
    explicit ListHost(const QStringList &names)
    {
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        list = w.findChild<QListWidget *>("lvPlan");
        w.ClearlvPlan(); // frees the plan the window made for an empty file
        for (int i = 0; i < names.size(); ++i) {
            auto *item = new QListWidgetItem(names[i], list);
            item->setData(Qt::CheckStateRole, i == 1 ? Qt::Checked : Qt::Unchecked);
        }
        list->setCurrentRow(0);
        QCoreApplication::processEvents();
    }
    ~ListHost() { w.ClearlvPlan(); }
    QImage shot() const { return list->viewport()->grab().toImage(); }
    QRect row(int i) const { return list->visualItemRect(list->item(i)); }
};

TEST(PlanRow, RowsAreWhiteWithASeparatorOnTheirLastLine)
{
    ListHost h({"Plan 1", "Plan 2", "Plan 3"});
    const QImage shot = h.shot();
    const int rowHeight = ScaleSize(28);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect r = h.row(i);
        EXPECT_EQ(r.top(), i * rowHeight);
        EXPECT_EQ(r.height(), rowHeight);
        const int last = r.top() + rowHeight - 1;
        // The line runs from the row's second pixel to its last but one.
        EXPECT_EQ(shot.pixelColor(1, last), kSeparator);
        EXPECT_EQ(shot.pixelColor(r.width() - 2, last), kSeparator);
        EXPECT_EQ(shot.pixelColor(r.width() / 2, last), kSeparator);
        EXPECT_NE(shot.pixelColor(r.width() / 2, last - 1), kSeparator);
        EXPECT_NE(shot.pixelColor(0, last), kSeparator);
        // White everywhere away from the box and the name, the selected row too.
        EXPECT_EQ(shot.pixelColor(r.width() - 3, r.top() + 2), kWhite);
        EXPECT_EQ(shot.pixelColor(5, r.top() + rowHeight / 2), kWhite);
    }
}

TEST(PlanRow, MarkBoxIsAGreyOutlineAndTheMarkAddsATick)
{
    ListHost h({"Plan 1", "Plan 2"});
    const QImage shot = h.shot();
    const int side = ScaleSize(13);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QRect r = h.row(i);
        const QRect box = PlanCheckBoxRect(r);
        // 1 + 10 + s(3) from the row's left; centred in the row, the half dropped.
        EXPECT_EQ(box, QRect(11 + ScaleSize(3), r.top() + (r.height() - side) / 2, side, side));
        for (QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            EXPECT_EQ(shot.pixelColor(corner), kGrey);
        EXPECT_EQ(shot.pixelColor(box.left() - 1, box.center().y()), kWhite);
        EXPECT_EQ(shot.pixelColor(box.right() + 1, box.center().y()), kWhite);
        // The tick's corner point, inside the box.
        const QPoint bend(11 + ScaleSize(8), box.top() + ScaleSize(6) + ScaleSize(3));
        const Ink tick = inkOf(shot, box.adjusted(1, 1, -1, -1), kTick, 0);
        if (i == 1) {
            EXPECT_EQ(shot.pixelColor(bend), kTick);
            EXPECT_EQ(shot.pixelColor(11 + ScaleSize(5), box.top() + ScaleSize(6)), kTick);
            EXPECT_EQ(shot.pixelColor(11 + ScaleSize(14), box.top() + ScaleSize(3)), kTick);
            EXPECT_GE(tick.count, 2 * ScaleSize(9)) << "a line two pixels wide";
        } else {
            EXPECT_EQ(tick.count, 0);
            EXPECT_EQ(shot.pixelColor(bend), kWhite);
        }
    }
    if (g_fScale == 1.0) {
        // At 96 pixels per inch: x 14 to 27 and y 7 to 20 of the row, right and bottom open.
        EXPECT_EQ(PlanCheckBoxRect(h.row(0)), QRect(QPoint(14, 7), QPoint(26, 19)));
    }
}

TEST(PlanRow, DrawnBoxLiesInTheMarkBand)
{
    ListHost h({"Plan 1"});
    const QRect r = h.row(0);
    const QRect box = PlanCheckBoxRect(r);
    EXPECT_EQ(PlanMarkBandLeft(), ScaleSize(10));
    EXPECT_EQ(PlanMarkBandRight(), ScaleSize(30));
    EXPECT_GE(box.left(), PlanMarkBandLeft());
    EXPECT_LT(box.right(), PlanMarkBandRight());
    const int y = r.center().y();
    EXPECT_FALSE(PlanMarkBandContains(r, {PlanMarkBandLeft() - 1, y}));
    EXPECT_TRUE(PlanMarkBandContains(r, {PlanMarkBandLeft(), y}));
    EXPECT_TRUE(PlanMarkBandContains(r, box.center()));
    EXPECT_TRUE(PlanMarkBandContains(r, {PlanMarkBandRight() - 1, y}));
    EXPECT_FALSE(PlanMarkBandContains(r, {PlanMarkBandRight(), y}));
    EXPECT_FALSE(PlanMarkBandContains(r, {box.center().x(), r.bottom() + 1}));
}

TEST(PlanRow, NameIsGreyOrBoldBlueWhenSelected)
{
    ListHost h({"Plan 1", "Plan 1"}); // the same text, so the two widths compare
    const QImage shot = h.shot();
    const QRect selected = h.row(0);
    const QRect other = h.row(1);
    const QRect nameArea(42, 0, selected.width() - 42, selected.height() - 1);
    const Ink blue = inkOf(shot, nameArea.translated(0, selected.top()), kBlue);
    const Ink blueElsewhere = inkOf(shot, nameArea.translated(0, other.top()), kBlue);
    const Ink grey = inkOf(shot, nameArea.translated(0, other.top()), kGrey);
    const Ink greyOnSelected = inkOf(shot, nameArea.translated(0, selected.top()), kGrey, 30);
    EXPECT_GT(blue.count, 10);
    EXPECT_EQ(blueElsewhere.count, 0);
    EXPECT_GT(grey.count, 10);
    EXPECT_EQ(greyOnSelected.count, 0);
    // Both start 35 pixels right of the label part (7 pixels in), unscaled.
    EXPECT_NEAR(blue.box.left(), 42, 2);
    EXPECT_NEAR(grey.box.left(), 42, 2);
    EXPECT_GT(inkMass(shot, nameArea.translated(0, selected.top()), kBlue),
              1.15 * inkMass(shot, nameArea.translated(0, other.top()), kGrey))
        << "bold strokes";
    // Vertically centred in the row.
    EXPECT_NEAR(blue.box.center().y() - selected.top(), selected.height() / 2, 3);
}

TEST(PlanRow, NameKeepsFontHeight13AtAnyDensity)
{
    ListHost h({"HHHH"});
    const QImage shot = h.shot();
    const QRect r = h.row(0);
    const Ink ink = inkOf(shot, QRect(42, r.top(), r.width() - 42, r.height() - 1), kBlue, 120);
    ASSERT_GT(ink.count, 0);
    // Capitals of a 13-pixel font are 9 or 10 pixels high; a scaled font would be higher.
    EXPECT_GE(ink.box.height(), 8);
    EXPECT_LE(ink.box.height(), 11);
}

TEST(PlanRow, LongNameIsCutWithAnEllipsisOnOneLine)
{
    const QString longName = "A recording plan whose name is far too long for the list";
    ListHost h({"Short", longName});
    const QImage shot = h.shot();
    const QRect r = h.row(1);
    const Ink ink = inkOf(shot, QRect(42, r.top(), r.width() - 42, r.height() - 1), kGrey, 120);
    ASSERT_GT(ink.count, 0);
    EXPECT_LT(ink.box.right(), r.right() + 1) << "nothing beyond the cell";
    EXPECT_GT(ink.box.right(), r.right() - 20) << "the cut text fills the cell";
    EXPECT_LE(ink.box.height(), 14) << "one line";
    // The text ends in the ellipsis' dots: the last columns hold ink only in a thin band.
    const QRect tail(ink.box.right() - 5, r.top(), 6, r.height() - 1);
    const Ink dots = inkOf(shot, tail, kGrey, 200);
    ASSERT_GT(dots.count, 0);
    EXPECT_LE(dots.box.height(), 3);
}

TEST(PlanRow, StylesCheckIndicatorDoesNotToggleTheMark)
{
    ListHost h({"Plan 1"});
    QListWidgetItem *item = h.list->item(0);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    auto *delegate = h.list->itemDelegate();
    QStyleOptionViewItem option;
    option.rect = h.row(0);
    option.widget = h.list;
    for (int x = 0; x < h.row(0).width(); x += 3) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, h.row(0).center().y()),
                            QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        EXPECT_FALSE(
            delegate->editorEvent(&release, h.list->model(), option, h.list->model()->index(0, 0)));
    }
    EXPECT_EQ(item->checkState(), Qt::Unchecked);
}

} // namespace
