/*
 * Shows a fixed-size help window with six text labels and an OK button. The constructor creates
 * the controls, FormCreate fills their texts from section "frmFormatDes" of the language file, and
 * then the window is centred over the owner's window. FormShow beeps each time the program itself
 * shows the window. Escape is swallowed, so only OK or the close box closes it.
 */
#include "resources/FormatDesFrm.h"

#include "app/Global.h"
#include "app/MainFrm.h"
#include "platform/Dialogs.h"
#include "platform/ProfileDocument.h"
#include "platform/SystemPaths.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace
{

// Positions are given in design pixels and scaled. A wrapping label gets false for the auto-size
// property, and a single-line label gets true.
QLabel *makeLabel(QWidget *parent, const char *name, int left, int top, int width, int height,
                  bool wrap)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(ScaleSize(left), ScaleSize(top), ScaleSize(width), ScaleSize(height));
    // Language texts are shown as they stand, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    label->setProperty(TfrmMain::kAutoSizeProperty, !wrap);
    return label;
}

} // namespace

TfrmFormatDes::TfrmFormatDes(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmFormatDes"));
    setFixedSize(ScaleSize(639), ScaleSize(224));
    QFont face(QString::fromLatin1(kFontTahoma));
    face.setPixelSize(ScaleSize(11));
    setFont(face);

    // The object names double as the language keys that FormCreate reads, so they must match the
    // keys in the file.
    lblDes1 = makeLabel(this, "lblDes1", 32, 17, 577, 26, true);
    lblDes2 = makeLabel(this, "lblDes2", 56, 56, 188, 13, false);
    lblDes3 = makeLabel(this, "lblDes3", 56, 75, 198, 13, false);
    lblDes4 = makeLabel(this, "lblDes4", 56, 94, 186, 13, false);
    lblDes5 = makeLabel(this, "lblDes5", 56, 113, 257, 13, false);
    lblDes6 = makeLabel(this, "lblDes6", 32, 138, 577, 26, true);
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(ScaleSize(282), ScaleSize(181), ScaleSize(75), ScaleSize(25));
    // Neither the default nor the cancel button: Enter only presses it while it has focus.
    btnOK->setDefault(false);
    btnOK->setFocus();
    connect(btnOK, &QPushButton::clicked, this, &TfrmFormatDes::btnOKClick);

    // This must run after every label and the button exist, because FormCreate dereferences all of
    // them.
    FormCreate();

    // The window is centred on the owner's whole window frame. For example, with a frame at x=100
    // that is 800 wide and this window 639 wide, x is 100 + 161/2 = 180.
    if (owner) {
        const QRect o = owner->window()->frameGeometry();
        move(o.x() + (o.width() - width()) / 2, o.y() + (o.height() - height()) / 2);
    }
}

void TfrmFormatDes::FormCreate()
{
    // Read directly: unlike GetLangString, a key with an empty value gives an empty text.
    const platform::ProfileDocument lang =
        platform::ProfileDocument::load(platform::ProgramRelativePath(g_strLangFile));
    const QString missing = QStringLiteral("???");
    const QString section = QStringLiteral("frmFormatDes");
    setWindowTitle(lang.value(section, QStringLiteral("Title"), missing));
    QLabel *labels[] = {lblDes1, lblDes2, lblDes3, lblDes4, lblDes5, lblDes6};
    for (QLabel *label : labels)
        TfrmMain::SetLabelText(label, lang.value(section, label->objectName(), missing));
    // The OK caption comes from section "Main", the same key the main window uses for its own OK
    // button.
    btnOK->setText(lang.value(QStringLiteral("Main"), QStringLiteral("btnOK"), missing));
}

void TfrmFormatDes::FormShow()
{
    platform::Dialogs::messageBeep();
}

void TfrmFormatDes::btnOKClick()
{
    close();
}

void TfrmFormatDes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring the window, so they
    // do not beep again.
    if (!event->spontaneous())
        FormShow();
}

void TfrmFormatDes::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Escape leaves the window open; only OK and the close box close it.
    if (event->matches(QKeySequence::Cancel)) {
        // Accepting the key here keeps QDialog's default handling, which closes the dialog, from
        // ever seeing Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
