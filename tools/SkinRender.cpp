// Build-time tool: renders SVG artwork to PNG at its own size and at twice that size.
//
//   SkinRender <out-dir> <file.svg>...
//
// writes <out-dir>/<name>.png and <out-dir>/<name>@2x.png for every SVG. The SVG's
// width and height attributes are the picture's size at 96 pixels per inch.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace
{

bool renderOne(const QString &svgPath, const QString &outDir)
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
        if (!image.convertToFormat(QImage::Format_ARGB32).save(out, "PNG")) {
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: SkinRender <out-dir> <file.svg>...\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    bool ok = true;
    for (int i = 2; i < argc; ++i)
        ok = renderOne(QString::fromLocal8Bit(argv[i]), outDir) && ok;
    return ok ? 0 : 1;
}
