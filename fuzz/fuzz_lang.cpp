// Language texts: any language file, any section and key, then a template filled in. A lookup
// never comes back empty, and a template is either filled once or handed back unchanged.
#include "app/Global.h"
#include "fuzz/FuzzCheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

constexpr int kMaxNames = 4;

// One file per process, rewritten for every input, in the temporary folder (scripts/fuzz.sh
// points that at a memory file system).
QString LangFile()
{
    return QDir::tempPath() + QStringLiteral("/fuzz_lang_%1.dat").arg(::getpid());
}

// Section and key names to look up, read from the text without the profile code.
void Names(const QString &text, QStringList *sections, QStringList *keys)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
            continue;
        const QString line = text.mid(start, i - start).trimmed();
        start = i + 1;
        if (line.startsWith(u'[') && sections->size() < kMaxNames)
            *sections << line.mid(1, line.indexOf(u']') < 0 ? -1 : line.indexOf(u']') - 1);
        else if (line.contains(u'=') && keys->size() < kMaxNames)
            *keys << line.left(line.indexOf(u'='));
    }
    *sections << QStringLiteral("Main") << QStringLiteral("msgMain");
    *keys << QStringLiteral("lblAudo") << QStringLiteral("strErrorExistsPlanName");
}

void CheckTemplate(const QString &pattern, const QString &placeholder)
{
    // A character no language file holds, so the filled-in argument can be counted.
    const QString arg = QStringLiteral("\uE000");
    bool substituted = false;
    const QString out = FormatLangTemplate(pattern, placeholder, arg, &substituted);
    if (!substituted) {
        FUZZ_CHECK(out == pattern);
        return;
    }
    FUZZ_CHECK(out.count(arg) == pattern.count(arg) + 1);
    FUZZ_CHECK(out.size() <= pattern.size() - placeholder.size() + arg.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString file = LangFile();
    {
        QFile f(file);
        const bool written =
            f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
        FUZZ_CHECK(written);
        if (!written)
            return 0;
    }
    const QString text = bytes.startsWith("\xFF\xFE")
                             ? QString::fromUtf16(reinterpret_cast<const char16_t *>(
                                                      bytes.constData() + 2),
                                                  (bytes.size() - 2) / 2)
                             : QString::fromUtf8(bytes);
    QStringList sections, keys;
    Names(text, &sections, &keys);
    for (const QString &s : sections) {
        for (const QString &k : keys) {
            const QString fallback = GetLangString(file, s, k, QString());
            FUZZ_CHECK(!fallback.isEmpty());
            const QString value = GetLangString(file, s, k, QStringLiteral("<none>"));
            FUZZ_CHECK(!value.isEmpty());
            FUZZ_CHECK(value == fallback ||
                       (value == QLatin1String("<none>") && fallback == QLatin1String("???")));
            CheckTemplate(value, QStringLiteral("%s"));
            CheckTemplate(value, QStringLiteral("%d"));
        }
    }
    // The templates themselves, whatever the file says.
    CheckTemplate(text.left(512), QStringLiteral("%s"));
    CheckTemplate(text.left(512), QStringLiteral("%d"));
    QFile::remove(file);
    return 0;
}
