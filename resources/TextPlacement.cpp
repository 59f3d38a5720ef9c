/*
 * Places controls whose positions depend on the widths of their texts, with every design-pixel
 * value passed through ScaleSize. ApplyWrapRule turns a label wider than its rule's limit into a
 * fixed, word-wrapped box and moves it down to the rule's top. PlaceTextDependentControls then
 * moves and sizes frames, edits and buttons from the current label geometry. Each step reads
 * positions written by earlier steps, so the order inside each group matters. A label wrapped
 * after placement is not taken into account.
 */
#include "resources/TextPlacement.h"

#include "app/MainFrm.h"

#include <QLabel>

namespace
{

// The first x past the widget in its parent's coordinates; for example, x 20 and width 100 give
// 120.
int rightOf(const QWidget *w)
{
    return w->x() + w->width();
}
// Moves only horizontally and keeps the current y.
void setLeft(QWidget *w, int left)
{
    w->move(left, w->y());
}
// Changes only the width and keeps the current height.
void setWidth(QWidget *w, int width)
{
    w->resize(width, w->height());
}

} // namespace

void ApplyWrapRule(QLabel *label, const TWrapRule &rule)
{
    // Only strictly wider labels wrap; at scale 1 a label exactly 130 wide under kWrapPlan keeps
    // its single line.
    if (label->width() <= ScaleSize(rule.limit))
        return;
    label->setProperty(TfrmMain::kAutoSizeProperty, false);
    label->resize(ScaleSize(rule.limit), ScaleSize(rule.height));
    label->setWordWrap(true);
    // Only y moves, so the label keeps its left edge and its own row.
    label->move(label->x(), ScaleSize(rule.top));
}

void PlaceTextDependentControls(const TTextPlacement &c)
{
    // Start group: both frames end at the same right edge, whatever the label widths.
    setLeft(c.Shape4, rightOf(c.lblStartOpenApp) + ScaleSize(10));
    // The frame ends at 700 design pixels; at scale 1, a label ending at 120 puts the frame at 130
    // with width 570.
    setWidth(c.Shape4, ScaleSize(700) - c.Shape4->x());
    setLeft(c.edStartOpenApp, c.Shape4->x() + ScaleSize(3));
    // The browse button is not moved here, so its x must already be final; the edit sits 3 inside
    // the frame and stops 2 before the button.
    setWidth(c.edStartOpenApp, c.btnBrowserStartApp->x() - c.edStartOpenApp->x() - ScaleSize(2));
    setLeft(c.Shape3, c.Shape4->x());
    setWidth(c.Shape3, c.Shape4->width());
    setLeft(c.edStartOpenUrl, c.Shape3->x() + ScaleSize(3));
    setWidth(c.edStartOpenUrl, c.btnOpenStartUrl->x() - c.edStartOpenUrl->x() - ScaleSize(2));

    // Stop group, first row: laid out from the right, the length group centred in the gap.
    // With too little room the halved (negative) room moves it left, rounded toward zero.
    setLeft(c.lblEndType_Size, c.edEndSize->x() - ScaleSize(5) - c.lblEndType_Size->width());
    setLeft(c.imgEndType_Size, c.lblEndType_Size->x() - ScaleSize(5) - c.imgEndType_Size->width());
    // At scale 1, with NoEnd ending at 100, the size image at 400 and the four length controls 200
    // wide in total, the room is 85 and the image goes to 142.
    const int freeRoom = c.imgEndType_Size->x() - rightOf(c.lblEndType_NoEnd) -
                         c.imgEndType_Length->width() - c.lblEndType_Length->width() -
                         c.dtpEndLength->width() - c.Label2->width() - ScaleSize(15);
    setLeft(c.imgEndType_Length, rightOf(c.lblEndType_NoEnd) + freeRoom / 2);
    setLeft(c.lblEndType_Length, rightOf(c.imgEndType_Length) + ScaleSize(5));
    setLeft(c.dtpEndLength, rightOf(c.lblEndType_Length) + ScaleSize(5));
    setLeft(c.Label2, rightOf(c.dtpEndLength) + ScaleSize(3));

    // Stop group, second row.
    setLeft(c.lblEndType_Time, c.dtpEndDate->x() - ScaleSize(5) - c.lblEndType_Time->width());
    setLeft(c.imgEndType_Time, c.lblEndType_Time->x() - ScaleSize(5) - c.imgEndType_Time->width());
    setLeft(c.Shape7, rightOf(c.lblEndType_App) + ScaleSize(5));
    // The app frame ends 20 pixels before the time image, so it grows or shrinks with the time
    // label's width.
    setWidth(c.Shape7, c.imgEndType_Time->x() - ScaleSize(20) - c.Shape7->x());
    setLeft(c.edEndApp, c.Shape7->x() + ScaleSize(3));
    // The 27 pixels left at the right end are the area the browse button covers.
    setWidth(c.edEndApp, c.Shape7->width() - ScaleSize(27));
    // Each button overlaps the right end of its frame and must be drawn above it.
    setLeft(c.btnBrowserEndApp, rightOf(c.Shape7) - c.btnBrowserEndApp->width() + ScaleSize(2));
    c.btnBrowserEndApp->raise();

    // Output group.
    setLeft(c.Shape1, rightOf(c.lblAutoOutputDir) + ScaleSize(5));
    // The directory frame ends at 350, and the name frame below ends at 695.
    setWidth(c.Shape1, ScaleSize(350) - c.Shape1->x());
    setLeft(c.edAutoOutputDir, c.Shape1->x() + ScaleSize(3));
    setWidth(c.edAutoOutputDir, c.Shape1->width() - ScaleSize(27));
    setLeft(c.btnBrowserAutoOutputDir,
            rightOf(c.Shape1) - c.btnBrowserAutoOutputDir->width() + ScaleSize(2));
    c.btnBrowserAutoOutputDir->raise();
    setLeft(c.Shape2, rightOf(c.lblAutoOutputName) + ScaleSize(5));
    setWidth(c.Shape2, ScaleSize(695) - c.Shape2->x());
    setLeft(c.edAutoOutputName, c.Shape2->x() + ScaleSize(3));
    setWidth(c.edAutoOutputName, c.Shape2->width() - ScaleSize(27));
    setLeft(c.btnHelpAutoOutputName,
            rightOf(c.Shape2) - c.btnHelpAutoOutputName->width() + ScaleSize(2));
    c.btnHelpAutoOutputName->raise();
}
