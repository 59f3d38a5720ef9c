/*
 * Runs once per process: when no family named kFontTahoma is known, it adds the Wine Tahoma files,
 * then maps the kFontYaHei face to installed CJK families.
 */
#include "platform/Fonts.h"

#include "app/Global.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace platform {

void RegisterLayoutFonts()
{
    // Later calls return at once, so the files are registered and the substitutions inserted only
    // on the first call.
    static bool done = false;
    if (done)
        return;
    done = true;

    // Debian's fonts-wine ships a Tahoma (regular and bold) that fontconfig does not index.
    if (!QFontDatabase::families().contains(QLatin1String(kFontTahoma), Qt::CaseInsensitive)) {
        for (const char *file : {"/usr/share/wine/fonts/tahoma.ttf",
                                 "/usr/share/wine/fonts/tahomabd.ttf"}) {
            // An absent file is skipped; a present one is added even when the other is missing.
            if (QFile::exists(QString::fromLatin1(file)))
                QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        }
    }
    // This runs whether or not Tahoma was found, and Qt tries the substitutes in list order.
    QFont::insertSubstitutions(QString::fromUtf16(kFontYaHei),
                               {QStringLiteral("Microsoft YaHei"),
                                QStringLiteral("WenQuanYi Micro Hei"),
                                QStringLiteral("Noto Sans CJK SC")});
}

} // namespace platform
