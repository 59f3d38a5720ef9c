// Build-time tool: renders SVG artwork to PNG at its own size and at twice that size.
//
//   SkinRender [--embedded] <out-dir> <file.svg>...
//
// writes <out-dir>/<name>.png and <out-dir>/<name>@2x.png for every SVG. The SVG's
// width and height attributes are the picture's size at 96 pixels per inch.
//
// --embedded: the pictures are compiled into the program. An opaque picture is written
// without an alpha channel: it is read in three quarters of the time and becomes a pixmap
// without a conversion (the window background took 25 ms at each start, 11 ms so).

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace
{

bool isOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return false;
        }
    }
    return true;
}

bool renderOne(const QString &svgPath, const QString &outDir, bool embedded)
{
    QSvgRenderer svg(svgPath);
    if (!svg.isValid()) {
        std::fprintf(stderr, "SkinRender: cannot read %s\n", qPrintable(svgPath));
        return false;
    }
    const QSize size = svg.defaultSize();
    if (size.isEmpty()) {
        std::fprintf(stderr, "SkinRender: %s has no size\n", qPrintable(svgPath));
        return false;
    }
    const QString base = QFileInfo(svgPath).completeBaseName();
    for (int factor : {1, 2}) {
        QImage image(size * factor, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size * factor)));
        }
        const QString out = outDir + '/' + base +
                            (factor == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
        // Straight alpha, as image editors write PNG.
        const bool opaque = embedded && isOpaque(image);
        const QImage written =
            image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        if (!written.save(out, "PNG")) {
            std::fprintf(stderr, "SkinRender: cannot write %s\n", qPrintable(out));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // No display is needed: the SVGs carry no text, only shapes.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int first = 1;
    const bool embedded = argc > 1 && qstrcmp(argv[1], "--embedded") == 0;
    if (embedded)
        ++first;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: SkinRender [--embedded] <out-dir> <file.svg>...\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[first]);
    QDir().mkpath(outDir);
    bool ok = true;
    for (int i = first + 1; i < argc; ++i)
        ok = renderOne(QString::fromLocal8Bit(argv[i]), outDir, embedded) && ok;
    return ok ? 0 : 1;
}
