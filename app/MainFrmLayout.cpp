// The window's layout: every control with its parent, place, size and look, in design
// pixels at 96 pixels per inch, scaled once through ScaleSize when it is created.

#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/ClickLabel.h"
#include "controls/PlanListView.h"
#include "controls/RdImageButton.h"
#include "controls/Shape.h"
#include "controls/TransPanel.h"
#include "resources/SkinImages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimeEdit>

#include <type_traits>

namespace
{

// Builds the settings window from one table. Each row of kLayout names a TfrmMain member, the
// object name of its parent, its box in design pixels, its font and a set of flag bits.
// CreateControls walks the rows in order. For each row it looks up the parent by object name, lets
// the row's create function make the control and store it in its member, and hands the control to
// applyLook. applyLook scales the box and font through ScaleSize and sets the colour, cursor and
// the settings each control class needs. A parent is found by a name that is set only when its own
// row is applied, so it must come before its children in the table.
enum Face : unsigned char { NoFont, T, Y }; // "Tahoma", the YaHei face

// Bits are combined with |: Lbl | Bold | White is 8 | 1 | 2, which is 11. applyLook tests each bit
// on its own, so any mix is accepted, but only one text colour and one cursor can take effect.
enum Flag : unsigned {
    None = 0,
    Bold = 1u << 0,
    White = 1u << 1,    // text colour white instead of the dark grey
    Black = 1u << 2,    // text colour black
    AutoSize = 1u << 3, // label follows its one-line text
    WordWrap = 1u << 4, // fixed-size label of several lines
    Picture = 1u << 5,  // stretched picture
    Hidden = 1u << 6,
    Arrow = 1u << 7, // standard arrow cursor
    Hand = 1u << 8,  // hand cursor
    ReadOnly = 1u << 9,
};

// One row of kLayout; every box value is in design pixels and is scaled only in applyLook.
struct ControlDef {
    // Makes the control under the given parent, stores it in its TfrmMain member and returns it,
    // so applyLook can style it without knowing its class.
    QWidget *(*create)(TfrmMain &, QWidget *parent);
    const char *name;
    const char *parent; // nullptr: the window itself
    int left, top, width, height;
    Face face;
    // Font size in design pixels, read only when face is not NoFont.
    int fontPx;
    unsigned flags;
    const char *text; // fixed text that no language file replaces
};

// Creates the member's own class and stores it in the member.
template <auto Member> QWidget *make(TfrmMain &w, QWidget *parent)
{
    using Control = std::remove_pointer_t<std::remove_reference_t<decltype(w.*Member)>>;
    // Control is the type the member points to, so the member must be a pointer to a widget class
    // whose constructor takes the parent; the Qt parent then owns the new control and deletes it
    // with itself.
    auto *control = new Control(parent);
    // The member is set before applyLook runs, so members such as imgBK and the date pickers are
    // valid by the time CreateControls uses them after the loop.
    w.*Member = control;
    return control;
}

// Expands to the first two fields of a row: CTRL(lblTitle) gives &make<&TfrmMain::lblTitle> and
// "lblTitle", so each control's object name matches its member.
#define CTRL(name) &make<&TfrmMain::name>, #name

// Short names that keep each row on one line.
constexpr unsigned Lbl = AutoSize; // the usual auto-sized label
constexpr unsigned Img = Picture;
constexpr const char *Win = nullptr;
// P1 to P4 are the object names given to the four ImagePanel rows, so rows using them are placed
// inside those panels.
constexpr const char *P1 = "ImagePanel1";
constexpr const char *P2 = "ImagePanel2";
constexpr const char *P3 = "ImagePanel3";
constexpr const char *P4 = "ImagePanel4";

// Creation order is stacking order: a later sibling lies above an earlier one.
// Hidden holders have no place of their own; radio holders of one group share a parent.
const ControlDef kLayout[] = {
    // On the window.
    {CTRL(imgBK), Win, 0, 0, 876, 634, NoFont, 0, Img, nullptr},
    {CTRL(lblTitle), Win, 12, 9, 57, 19, Y, 14, Lbl | Bold | White, nullptr},
    {CTRL(btnClose), Win, 851, 10, 14, 14, NoFont, 0, Arrow, nullptr},
    {CTRL(lblPlan), Win, 11, 47, 121, 16, Y, 11, Lbl, nullptr},
    {CTRL(imgAudo), Win, 164, 50, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblAudo), Win, 186, 46, 153, 19, Y, 13, Lbl | Bold, nullptr},
    {CTRL(chkAudo), Win, 384, 57, 136, 17, NoFont, 0, Hidden, nullptr},
    {CTRL(lvPlan), Win, 1, 73, 145, 465, Y, 13, Black, nullptr},
    {CTRL(btnAddPlan), Win, 16, 552, 16, 16, NoFont, 0, Arrow, nullptr},
    {CTRL(btnDeletePlan), Win, 63, 552, 16, 16, NoFont, 0, Arrow, nullptr},
    {CTRL(btnClearPlan), Win, 111, 552, 16, 16, NoFont, 0, Arrow, nullptr},
    {CTRL(ImagePanel1), Win, 156, 80, 712, 179, NoFont, 0, None, nullptr},
    {CTRL(ImagePanel2), Win, 158, 262, 710, 147, NoFont, 0, None, nullptr},
    {CTRL(ImagePanel3), Win, 158, 410, 699, 105, NoFont, 0, None, nullptr},
    {CTRL(ImagePanel4), Win, 152, 520, 699, 53, NoFont, 0, None, nullptr},
    {CTRL(btnApply), Win, 476, 594, 117, 26, Y, 13, White | Hand, nullptr},
    {CTRL(btnOK), Win, 608, 594, 117, 26, Y, 13, White | Hand, nullptr},
    {CTRL(btnCancel), Win, 740, 594, 117, 26, Y, 13, White | Hand, nullptr},
    {CTRL(Panel1), Win, 96, 579, 386, 138, NoFont, 0, Hidden, nullptr},
    {CTRL(imgNoCheck), "Panel1", 8, 8, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(imgCheck), "Panel1", 29, 8, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(imgRadioNoCheck), "Panel1", 50, 8, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(imgRadioCheck), "Panel1", 71, 8, 13, 13, NoFont, 0, Img, nullptr},

    // Start group.
    {CTRL(lblStartSettings), P1, 8, 3, 153, 19, Y, 13, Lbl | Bold, nullptr},
    {CTRL(imgStartUseTime), P1, 8, 31, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblStartUseTime), P1, 25, 29, 140, 19, Y, 13, Lbl, nullptr},
    {CTRL(cmbStartUstTime_Type), P1, 25, 56, 181, 22, T, 13, None, nullptr},
    {CTRL(Panel2), P1, 23, 55, 184, 27, NoFont, 0, None, nullptr},
    {CTRL(Shape8), "Panel2", 2, 0, 182, 24, NoFont, 0, None, nullptr},
    {CTRL(edStartUstTime_Type), "Panel2", 5, 4, 153, 18, T, 13, ReadOnly, nullptr},
    {CTRL(btnStartUstTime_Type), "Panel2", 159, 0, 24, 24, NoFont, 0, None, nullptr},
    {CTRL(dtpStartDate), P1, 210, 55, 91, 24, T, 13, None, nullptr},
    {CTRL(dtpStartTime), P1, 302, 55, 85, 24, T, 13, None, nullptr},
    {CTRL(imgSun), P1, 25, 92, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblSun), P1, 45, 91, 18, 14, T, 12, Lbl, nullptr},
    {CTRL(imgMon), P1, 73, 92, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblMon), P1, 95, 91, 24, 14, T, 12, Lbl, nullptr},
    {CTRL(imgTun), P1, 126, 92, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblTun), P1, 146, 91, 24, 14, T, 12, Lbl, nullptr},
    {CTRL(imgWen), P1, 177, 92, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblWen), P1, 197, 91, 24, 14, T, 12, Lbl, nullptr},
    {CTRL(imgThu), P1, 232, 92, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblThu), P1, 251, 91, 24, 14, T, 12, Lbl, nullptr},
    {CTRL(imgFri), P1, 283, 92, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblFri), P1, 303, 91, 24, 14, T, 12, Lbl, nullptr},
    {CTRL(imgSat), P1, 331, 92, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblSat), P1, 351, 91, 24, 14, T, 12, Lbl, nullptr},
    {CTRL(lblOpenTip), P1, 398, 28, 154, 19, Y, 13, Lbl, nullptr},
    {CTRL(imgStartOpenApp), P1, 398, 60, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblStartOpenApp), P1, 418, 59, 50, 14, T, 12, Lbl, nullptr},
    {CTRL(Shape4), P1, 538, 55, 161, 22, NoFont, 0, None, nullptr},
    {CTRL(edStartOpenApp), P1, 541, 58, 112, 18, T, 13, None, nullptr},
    {CTRL(btnBrowserStartApp), P1, 654, 54, 24, 24, NoFont, 0, None, nullptr},
    {CTRL(btnOpenStartApp), P1, 677, 54, 24, 24, NoFont, 0, None, nullptr},
    {CTRL(imgStartOpenUrl), P1, 398, 92, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblStartOpenUrl), P1, 418, 91, 49, 14, T, 12, Lbl, nullptr},
    {CTRL(Shape3), P1, 538, 87, 161, 22, NoFont, 0, None, nullptr},
    {CTRL(edStartOpenUrl), P1, 541, 90, 135, 18, T, 13, None, nullptr},
    {CTRL(btnOpenStartUrl), P1, 677, 86, 24, 24, NoFont, 0, None, nullptr},
    {CTRL(imgStartUseApp), P1, 8, 127, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblStartUseApp), P1, 25, 125, 194, 19, Y, 13, Lbl, nullptr},
    {CTRL(Shape5), P1, 25, 150, 674, 22, NoFont, 0, None, nullptr},
    {CTRL(edSpyStartApp), P1, 27, 152, 648, 18, T, 13, None, nullptr},
    {CTRL(btnSpyStartApp), P1, 677, 149, 24, 24, NoFont, 0, None, nullptr},
    {CTRL(rdStartUseTime), P1, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(rdStartUseApp), P1, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(chkSun), P1, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(chkMon), P1, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(chkTun), P1, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(chkWen), P1, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(chkThu), P1, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(chkFri), P1, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(chkSat), P1, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(chkStartOpenApp), P1, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(chkStartOpenUrl), P1, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},

    // Stop group.
    {CTRL(lblStopSettings), P2, 8, 5, 78, 19, Y, 13, Lbl | Bold, nullptr},
    {CTRL(imgEndType_NoEnd), P2, 8, 33, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblEndType_NoEnd), P2, 25, 32, 105, 16, T, 13, Lbl, nullptr},
    {CTRL(imgEndType_Length), P2, 139, 33, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblEndType_Length), P2, 156, 32, 120, 16, T, 13, Lbl, nullptr},
    {CTRL(dtpEndLength), P2, 291, 27, 79, 24, T, 13, None, nullptr},
    {CTRL(Label2), P2, 373, 31, 62, 16, T, 13, Lbl, "HH:MM:SS"},
    {CTRL(imgEndType_Size), P2, 455, 33, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblEndType_Size), P2, 472, 32, 150, 16, T, 13, Lbl, nullptr},
    {CTRL(Shape6), P2, 630, 29, 51, 21, NoFont, 0, None, nullptr},
    {CTRL(edEndSize), P2, 632, 31, 47, 18, T, 13, None, nullptr},
    {CTRL(Label7), P2, 684, 31, 17, 16, T, 13, Lbl, "MB"},
    {CTRL(imgEndType_App), P2, 8, 68, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblEndType_App), P2, 25, 66, 170, 16, T, 13, Lbl, nullptr},
    {CTRL(Shape7), P2, 250, 64, 97, 21, NoFont, 0, None, nullptr},
    {CTRL(edEndApp), P2, 252, 66, 72, 18, T, 13, None, nullptr},
    {CTRL(btnBrowserEndApp), P2, 326, 62, 24, 24, NoFont, 0, None, nullptr},
    {CTRL(imgEndType_Time), P2, 359, 68, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblEndType_Time), P2, 376, 66, 157, 32, T, 13, WordWrap, nullptr},
    {CTRL(dtpEndDate), P2, 536, 62, 91, 24, T, 13, None, nullptr},
    {CTRL(dtpEndTime), P2, 628, 62, 75, 24, T, 13, None, nullptr},
    {CTRL(lblEndRecordTip), P2, 8, 100, 129, 16, T, 13, Lbl, nullptr},
    {CTRL(imgEndRecord_ExitSelf), P2, 27, 123, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblEndRecord_ExitSelf), P2, 48, 122, 120, 14, T, 12, Lbl, nullptr},
    {CTRL(imgEndRecord_ExitSystem), P2, 355, 123, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblEndRecord_ExitSystem), P2, 376, 122, 108, 14, T, 12, Lbl, nullptr},
    {CTRL(rdEndType_NoEnd), P2, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(rdEndType_Length), P2, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(rdEndType_Size), P2, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(rdEndType_App), P2, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(rdEndType_Time), P2, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(chkEndRecord_ExitSelf), P2, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(chkEndRecord_ExitSystem), P2, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},

    // Output group.
    {CTRL(lblOutput), P3, 8, 2, 52, 19, Y, 13, Lbl | Bold, nullptr},
    {CTRL(imgOutputType_Normal), P3, 8, 31, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblOutputType_Normal), P3, 25, 30, 180, 16, T, 13, Lbl, nullptr},
    {CTRL(imgOutputType_New), P3, 8, 56, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblOutputType_New), P3, 25, 55, 245, 16, T, 13, Lbl, nullptr},
    {CTRL(lblAutoOutputDir), P3, 25, 82, 41, 16, T, 13, Lbl, nullptr},
    {CTRL(Shape1), P3, 142, 79, 206, 22, NoFont, 0, None, nullptr},
    {CTRL(edAutoOutputDir), P3, 146, 82, 178, 18, T, 13, None, nullptr},
    {CTRL(btnBrowserAutoOutputDir), P3, 326, 78, 24, 24, NoFont, 0, None, nullptr},
    {CTRL(lblAutoOutputName), P3, 367, 82, 61, 16, T, 13, Lbl, nullptr},
    {CTRL(Shape2), P3, 488, 79, 207, 22, NoFont, 0, None, nullptr},
    {CTRL(edAutoOutputName), P3, 491, 82, 173, 18, T, 13, None, nullptr},
    {CTRL(btnHelpAutoOutputName), P3, 673, 78, 24, 24, NoFont, 0, None, nullptr},
    {CTRL(rdOutputType_Normal), P3, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(rdOutputType_New), P3, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},

    // Display group.
    {CTRL(lblDisplayType), P4, 6, 2, 237, 19, Y, 13, Lbl | Bold, nullptr},
    {CTRL(imgDisplaySelf), P4, 6, 29, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblDisplaySelf), P4, 23, 29, 75, 16, T, 13, Lbl, nullptr},
    {CTRL(imgMinSelf), P4, 241, 29, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblMinSelf), P4, 258, 29, 75, 16, T, 13, Lbl, nullptr},
    {CTRL(imgHideSelf), P4, 487, 29, 13, 13, NoFont, 0, Img, nullptr},
    {CTRL(lblHideSelf), P4, 504, 29, 75, 16, T, 13, Lbl, nullptr},
    {CTRL(rdDisplaySelf), P4, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(rdMinSelf), P4, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
    {CTRL(rdHideSelf), P4, 0, 0, 0, 0, NoFont, 0, Hidden, nullptr},
};

#undef CTRL

QFont designFont(Face face, int pixelSize, bool bold)
{
    // Y selects the YaHei face, which is held as UTF-16; every other face falls back to Tahoma,
    // NoFont included, which is why CreateControls can pass T for the window font.
    QFont font(face == Y ? QString::fromUtf16(kFontYaHei) : QString::fromLatin1(kFontTahoma));
    // Table sizes are design pixels, so the pixel size is scaled here once; applyLook puts the
    // design size back for image button captions.
    font.setPixelSize(ScaleSize(pixelSize));
    font.setBold(bold);
    return font;
}

// Active and inactive only: a disabled control keeps the style's disabled colour.
void setTextColor(QWidget *control, const QColor &color)
{
    QPalette pal = control->palette();
    // WindowText reaches labels, Text reaches editors and lists, and ButtonText reaches buttons,
    // so one call colours a control of any of these classes.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, color);
        pal.setColor(group, QPalette::Text, color);
        pal.setColor(group, QPalette::ButtonText, color);
    }
    control->setPalette(pal);
}

void applyLook(QWidget *control, const ControlDef &def)
{
    // Named first, because later rows find this control as their parent through findChild on this
    // name.
    control->setObjectName(QLatin1String(def.name));
    // Each of the four values is scaled on its own. The imgBK box 0, 0, 876, 634 ends up the same
    // size as the fixed window size set in CreateControls.
    control->setGeometry(ScaleSize(def.left), ScaleSize(def.top), ScaleSize(def.width),
                         ScaleSize(def.height));
    // Rows with NoFont keep the font and colours they inherit, which in the end come from the
    // window's Tahoma at 11 design pixels.
    if (def.face != NoFont) {
        control->setFont(designFont(def.face, def.fontPx, def.flags & Bold));
        // White is tested before Black, so a row with both gets white text; with neither, the text
        // takes kTextColor through ColorFromBgr.
        setTextColor(control, (def.flags & White)   ? QColor(Qt::white)
                              : (def.flags & Black) ? QColor(Qt::black)
                                                    : ColorFromBgr(kTextColor));
    }
    // Hand is applied after Arrow, so a row with both ends with the hand cursor; with neither, the
    // control keeps the cursor it inherits.
    if (def.flags & Arrow)
        control->setCursor(Qt::ArrowCursor);
    if (def.flags & Hand)
        control->setCursor(Qt::PointingHandCursor);

    // The casts are tried in this order and only the first match applies, so a control that is
    // also a QLabel gets the label settings and none of those below.
    if (auto *label = qobject_cast<QLabel *>(control)) {
        // No fill, so the background picture and panels beneath show through the label.
        label->setAutoFillBackground(false);
        // Language texts are shown as they stand, never read as markup.
        label->setTextFormat(Qt::PlainText);
        // A label box of several lines starts its text at the top, not in the middle.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Picture labels stretch their pixmap to the scaled box instead of showing it at its own
        // size.
        label->setScaledContents(def.flags & Picture);
        label->setWordWrap(def.flags & WordWrap);
        // Stored on the label so SetLabelText, which receives only the label, knows whether the
        // box should follow each new text.
        label->setProperty(TfrmMain::kAutoSizeProperty, bool(def.flags & AutoSize));
        // Fixed texts such as the HH:MM:SS and MB rows go through SetLabelText, so their
        // auto-sized boxes fit the text at once.
        if (def.text)
            TfrmMain::SetLabelText(label, QString::fromLatin1(def.text));
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        // Editors draw no frame because a Shape row placed just before them outlines them. Shape6
        // at 630, 29, sized 51 by 21, encloses edEndSize at 632, 31, sized 47 by 18, with 2 pixels
        // spare on the left and right.
        edit->setFrame(false);
        // Only the edStartUstTime_Type row carries ReadOnly, so that editor can't be typed into.
        edit->setReadOnly(def.flags & ReadOnly);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->setFrame(false);
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        // The plan list draws no frame, never scrolls sideways and keeps at most one row selected.
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, Qt::white);
        // The selection stays visible when the list has no focus.
        pal.setColor(QPalette::Inactive, QPalette::Highlight,
                     pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     pal.color(QPalette::Active, QPalette::HighlightedText));
        list->setPalette(pal);
    } else if (auto *shape = qobject_cast<TShape *>(control)) {
        // Every shape in the table takes the same frame colour.
        shape->setPenColor(ColorFromBgr(kFrameColor));
    } else if (auto *panel = qobject_cast<TImagePanel *>(control)) {
        // Transparent, so imgBK, lying beneath the group panels, stays visible through them.
        panel->setTransparent(true);
    } else if (auto *button = qobject_cast<TRdImageButton *>(control);
               button && def.face != NoFont) {
        // The caption font stays in design pixels; the button scales it for its screen.
        QFont font = control->font();
        // control->font() already carries the size scaled at the font step above, so the row's
        // design size replaces it.
        font.setPixelSize(def.fontPx);
        // Only White is honoured here; a Black flag has no effect on a button caption.
        const QColor color = (def.flags & White) ? QColor(Qt::white) : ColorFromBgr(kTextColor);
        button->setCaptionFont({font, color});
        // The disabled caption takes the same font but keeps the colour the button already has for
        // it.
        button->setFontDisable({font, button->fontDisable().color});
    }

    // Hiding comes last, so hidden rows are still named, placed and styled like any other row.
    if (def.flags & Hidden)
        control->hide();
}

} // namespace

void TfrmMain::SetLabelText(QLabel *label, const QString &text)
{
    // The text is always set. The box follows it only for labels marked AutoSize in applyLook;
    // WordWrap and other labels keep their table size.
    label->setText(text);
    if (label->property(kAutoSizeProperty).toBool())
        label->adjustSize();
}

void TfrmMain::CreateControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Auto Record Settings"));
    // The window size equals the imgBK row, so the background picture fills it exactly.
    setFixedSize(ScaleSize(876), ScaleSize(634));
    // Every control whose row has NoFont inherits this Tahoma font at 11 design pixels.
    setFont(designFont(T, 11, false));
    // The background is requested before the table is walked and handed on only after it, so
    // decoding can go on while the controls are built.
    std::future<QImage> background = StartDecodingLayoutBackground();

    for (const ControlDef &def : kLayout) {
        // findChild searches all descendants by object name, so a nested parent such as Panel2
        // inside ImagePanel1 is found too. The name must belong to an earlier row.
        QWidget *parent = def.parent ? findChild<QWidget *>(QLatin1String(def.parent)) : this;
        // The parent check is made only in debug builds.
        Q_ASSERT(parent);
        // The control is created, stored in its member and named before the next row looks for its
        // parent.
        applyLook(def.create(*this, parent), def);
    }

    // Keeps the background beneath every sibling on the window.
    imgBK->lower();
    // The future is moved, so the decoding result passes to ApplyLayoutArtwork once all controls
    // exist.
    ApplyLayoutArtwork(*this, std::move(background));
    // Start dates earlier than this day cannot be picked.
    dtpStartDate->setMinimumDate(QDate(2012, 11, 26));
    // Both date pickers open a calendar instead of only stepping their fields.
    for (QDateEdit *picker : {dtpStartDate, dtpEndDate})
        picker->setCalendarPopup(true);
}
