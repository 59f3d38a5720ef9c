#include "resources/SkinImages.h"

#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/ClickLabel.h"
#include "controls/RdImageButton.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <future>
#include <initializer_list>
#include <system_error>
#include <utility>
#include <vector>

namespace
{

// The double-resolution name: "@2x" before the extension.
QString doubleResolutionName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot < 0 ? name + QStringLiteral("@2x") : name.left(dot) + "@2x" + name.mid(dot);
}

// Asked to read a file by its name, Qt first asks every image-format plugin whether it
// reads that format, which loads all of them and their libraries at the first picture. A
// ".png" is handed to the built-in PNG reader directly; anything else, or a file that is not
// PNG after all, is read the general way. Safe on any thread.
QImage readImage(const QString &fileName)
{
    QImage image;
    if (fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        QImageReader png(fileName, "png");
        png.setAutoDetectImageFormat(false);
        if (png.read(&image))
            return image;
    }
    QImageReader any(fileName);
    if (any.read(&image))
        return image;
    return QImage();
}

QPixmap readPicture(const QString &fileName) { return QPixmap::fromImage(readImage(fileName)); }

// A picture that cannot be read leaves what the control held.
void loadPicture(QPixmap &picture, const QString &fileName)
{
    QPixmap loaded = readPicture(fileName);
    if (!loaded.isNull())
        picture = loaded;
}

struct ButtonSkin {
    TRdImageButton *button;
    const char *base; // file names are base + "_Normal.png" and so on
};

enum State { Normal, On, Down, Disable };
const char *const kStateSuffix[] = {"_Normal.png", "_On.png", "_Down.png", "_Disable.png"};

QPixmap buttonPicture(const TRdImageButton *b, State s)
{
    switch (s) {
    case Normal:
        return b->picNormal();
    case On:
        return b->picMouseOn();
    case Down:
        return b->picMouseDown();
    default:
        return b->picDisabled();
    }
}

void setButtonPicture(TRdImageButton *b, State s, const QPixmap &picture)
{
    switch (s) {
    case Normal:
        b->setPicNormal(picture);
        break;
    case On:
        b->setPicMouseOn(picture);
        break;
    case Down:
        b->setPicMouseDown(picture);
        break;
    default:
        b->setPicDisabled(picture);
        break;
    }
}

// One group of buttons: their normal pictures, then, above 96 pixels per inch, the
// double-resolution ones fitted to each button in the same order.
void loadButtonGroup(std::initializer_list<ButtonSkin> group)
{
    for (bool fitted : {false, true}) {
        if (fitted && !(g_fScale > 1.0))
            break;
        for (const ButtonSkin &skin : group) {
            for (State s : {Normal, On, Down, Disable}) {
                QString file = g_strImagePath + QLatin1String(skin.base) + kStateSuffix[s];
                QPixmap picture = buttonPicture(skin.button, s);
                if (fitted)
                    LoadFittedPicture(picture, skin.button->width(), skin.button->height(),
                                      doubleResolutionName(file));
                else
                    loadPicture(picture, file);
                setButtonPicture(skin.button, s, picture);
            }
        }
    }
}

const char *const kCheckGlyphs[] = {"imgAudo",
                                    "imgSun",
                                    "imgMon",
                                    "imgTun",
                                    "imgWen",
                                    "imgThu",
                                    "imgFri",
                                    "imgSat",
                                    "imgStartOpenApp",
                                    "imgStartOpenUrl",
                                    "imgEndRecord_ExitSelf",
                                    "imgEndRecord_ExitSystem"};
const char *const kRadioGlyphs[] = {
    "imgStartUseTime",   "imgStartUseApp", "imgEndType_NoEnd", "imgEndType_Length",
    "imgEndType_Size",   "imgEndType_App", "imgEndType_Time",  "imgOutputType_Normal",
    "imgOutputType_New", "imgDisplaySelf", "imgMinSelf",       "imgHideSelf"};

// A picture stored with the layout; above 96 pixels per inch its double-resolution form,
// which the stretched picture control scales down smoothly.
QImage layoutImage(const char *name, double scale)
{
    const QString base = QStringLiteral(":/layout/") + QLatin1String(name);
    if (scale > 1.0) {
        QImage image = readImage(base + QStringLiteral("@2x.png"));
        if (!image.isNull())
            return image;
    }
    return readImage(base + QStringLiteral(".png"));
}

QPixmap layoutPicture(const char *name) { return QPixmap::fromImage(layoutImage(name, g_fScale)); }

} // namespace

void FitSizeKeepAspect(int maxW, int maxH, int &w, int &h)
{
    if (w == 0 || h == 0)
        return;
    qint64 newW = qint64(maxH) * w / h;
    qint64 newH = maxH;
    if (newW > maxW) {
        newW = maxW;
        newH = qint64(maxW) * h / w;
    }
    w = int(newW);
    h = int(newH);
}

QString GetFileExtNoDot(const QString &fileName)
{
    const qsizetype folderEnd = std::max(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\'));
    const qsizetype dot = fileName.lastIndexOf('.');
    if (dot < 0 || dot < folderEnd)
        return QString();
    return fileName.mid(dot + 1).toUpper();
}

int GetImageEncoderByMime(const QString &mimeType, QByteArray *format)
{
    // Qt's writers as a list of (MIME type, format) pairs, like the system's encoder list.
    std::vector<std::pair<QByteArray, QByteArray>> encoders;
    for (const QByteArray &mime : QImageWriter::supportedMimeTypes()) {
        for (const QByteArray &f : QImageWriter::imageFormatsForMimeType(mime))
            encoders.emplace_back(mime, f);
    }
    int result = -1;
    for (size_t i = 0; i < encoders.size(); ++i) {
        if (QString::fromLatin1(encoders[i].first) == mimeType) {
            if (format)
                *format = encoders[i].second;
            result = int(i);
        }
    }
    return result;
}

QString FitImageFileToSize(const QString &fileName, int width, int height)
{
    if (!QFileInfo(fileName).isFile())
        return fileName;
    // Without a run folder no fitted copy is made; nothing may be written anywhere else.
    if (g_strTempPath.isEmpty())
        return QString();

    QImageReader reader(fileName);
    reader.setAutoTransform(false);
    QImage source = reader.read();
    source.setColorSpace(QColorSpace()); // drawn as stored, no colour management
    int w = source.width();
    int h = source.height();
    FitSizeKeepAspect(width, height, w, h);

    const QString output = g_strTempPath + QFileInfo(fileName).fileName();
    // A copy left by an earlier control must not stand in for one that fails now.
    QFile::remove(output);
    if (source.isNull() || w <= 0 || h <= 0)
        return output;

    QImage fitted(w, h, QImage::Format_ARGB32);
    fitted.fill(Qt::transparent);
    QPainter painter;
    if (!painter.begin(&fitted))
        return output;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, w, h), source, source.rect());
    painter.end();

    QString ext = GetFileExtNoDot(fileName).toLower();
    if (ext == QLatin1String("jpg"))
        ext = QStringLiteral("jpeg");
    QByteArray format;
    if (GetImageEncoderByMime(QStringLiteral("image/%1").arg(ext), &format) >= 0) {
        QImageWriter writer(output, format);
        writer.write(fitted); // a failed write leaves no file, so the normal picture stays
    }
    return output;
}

void LoadFittedPicture(QPixmap &picture, int width, int height, const QString &fileName)
{
    const QString path = FitImageFileToSize(fileName, width, height);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        loadPicture(picture, path);
}

void TfrmMain::LoadImages()
{
    loadButtonGroup({{btnClose, "btnClose"},
                     {btnAddPlan, "btnAddPlan"},
                     {btnDeletePlan, "btnDeletePlan"},
                     {btnClearPlan, "btnClearPlan"}});
    loadButtonGroup({{btnApply, "btnCommon"}, {btnOK, "btnCommon"}, {btnCancel, "btnCommon"}});
    loadButtonGroup({{btnStartUstTime_Type, "btnCombobox"},
                     {btnBrowserStartApp, "btnBrowserSelect"},
                     {btnSpyStartApp, "btnBrowserSelect"},
                     {btnBrowserEndApp, "btnBrowserSelect"},
                     {btnBrowserAutoOutputDir, "btnBrowserSelect"},
                     {btnOpenStartApp, "btnOpenStartSelect"},
                     {btnOpenStartUrl, "btnOpenStartSelect"},
                     {btnHelpAutoOutputName, "btnHelp"}});

    const std::pair<TClickLabel *, const char *> templates[] = {
        {imgNoCheck, "chk_UnChecked_Normal.png"},
        {imgCheck, "chk_Checked_Normal.png"},
        {imgRadioNoCheck, "rd_UnChecked_Normal.png"},
        {imgRadioCheck, "rd_Checked_Normal.png"}};
    for (bool fitted : {false, true}) {
        if (fitted && !(g_fScale > 1.0))
            break;
        for (const auto &[image, name] : templates) {
            const QString file = g_strImagePath + QLatin1String(name);
            QPixmap picture = image->pixmap();
            if (fitted)
                LoadFittedPicture(picture, image->width(), image->height(),
                                  doubleResolutionName(file));
            else
                loadPicture(picture, file);
            image->setPixmap(picture);
        }
    }
}

std::future<QImage> StartDecodingLayoutBackground()
{
    const double scale = g_fScale;
    const auto decode = [scale] { return layoutImage("imgBK", scale); };
    try {
        return std::async(std::launch::async, decode);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, decode); // no thread: decoded when collected
    }
}

void ApplyLayoutArtwork(TfrmMain &form, std::future<QImage> background)
{
    form.imgBK->setPixmap(QPixmap::fromImage(background.get()));
    const QPixmap check = layoutPicture("chk_UnChecked_Normal");
    const QPixmap radio = layoutPicture("rd_UnChecked_Normal");
    for (const char *name : kCheckGlyphs) {
        if (auto *glyph = form.findChild<TClickLabel *>(QLatin1String(name)))
            glyph->setPixmap(check);
    }
    for (const char *name : kRadioGlyphs) {
        if (auto *glyph = form.findChild<TClickLabel *>(QLatin1String(name)))
            glyph->setPixmap(radio);
    }
    form.imgNoCheck->setPixmap(check);
    form.imgCheck->setPixmap(layoutPicture("chk_Checked_Normal"));
    form.imgRadioNoCheck->setPixmap(radio);
    form.imgRadioCheck->setPixmap(layoutPicture("rd_Checked_Normal"));
}
