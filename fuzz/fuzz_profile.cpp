// The profile document: whatever bytes it reads, writing it back and reading again must give
// the same answers, and one edit must change only the value it writes.
#include "fuzz/FuzzCheck.h"
#include "platform/ProfileDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using platform::ProfileDocument;

namespace {

// These caps bound the quadratic Ask: at most 14 sections times 27 keys, which is 378 lookups per
// pass.
constexpr int kMaxSections = 12;
constexpr int kMaxKeys = 24;

// Key names to ask for, taken from the text without the document's help: whatever stands
// before the first '=' of a line.
QStringList KeyCandidates(const QByteArray &bytes)
{
    // A leading FF FE is taken as UTF-16 from byte 2, and an odd trailing byte is dropped by the
    // division. Anything else is read as UTF-8.
    const QString text = bytes.startsWith("\xFF\xFE")
                             ? QString::fromUtf16(reinterpret_cast<const char16_t *>(
                                                      bytes.constData() + 2),
                                                  (bytes.size() - 2) / 2)
                             : QString::fromUtf8(bytes);
    QStringList keys;
    qsizetype start = 0;
    // The loop runs up to i == size, so a last line without a break is still read. Both '\r' and
    // '\n' end a line, so "\r\n" adds an empty line, which has no '=' and adds nothing.
    for (qsizetype i = 0; i <= text.size() && keys.size() < kMaxKeys; ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
            continue;
        const QStringView line = QStringView(text).mid(start, i - start);
        // The key text is kept untrimmed, so names with blanks are asked exactly as written.
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0)
            keys << line.left(eq).toString();
        start = i + 1;
    }
    // These three keys are always asked: the key the edit below writes, an empty name and a single
    // blank. They are added even when the input has no '='.
    keys << QStringLiteral("Name") << QString() << QStringLiteral(" ");
    return keys;
}

// Each answer holds its question as well, so answer lists from two documents compare element by
// element.
struct Answer {
    QString section, key, value;
    bool hasKey;
    bool operator==(const Answer &o) const
    {
        return section == o.section && key == o.key && value == o.value && hasKey == o.hasKey;
    }
};

// This is the default returned for absent keys. The check after Ask ties it to hasKey.
const QString kMissing = QStringLiteral("\uE000missing");

std::vector<Answer> Ask(const ProfileDocument &doc, const QStringList &sections,
                        const QStringList &keys)
{
    std::vector<Answer> out;
    for (const QString &s : sections) {
        for (const QString &k : keys)
            out.push_back({s, k, doc.value(s, k, kMissing), doc.hasKey(s, k)});
    }
    return out;
}

// This compares names with blanks and tabs trimmed and case ignored. It is used to skip every
// spelling of the edited section and key.
bool SameName(const QString &a, const QString &b)
{
    const auto trim = [](const QString &s) {
        qsizetype from = 0, to = s.size();
        while (from < to && (s[from] == u' ' || s[from] == u'\t'))
            ++from;
        while (to > from && (s[to - 1] == u' ' || s[to - 1] == u'\t'))
            --to;
        return s.mid(from, to - from);
    };
    return trim(a).compare(trim(b), Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ProfileDocument doc = ProfileDocument::fromBytes(bytes);

    // The list holds up to 12 of the document's own sections, plus the edited section and Main,
    // even if they are already listed.
    QStringList sections = doc.sectionNames().mid(0, kMaxSections);
    sections << QStringLiteral("Plan00") << QStringLiteral("Main");
    const QStringList keys = KeyCandidates(bytes);
    const std::vector<Answer> first = Ask(doc, sections, keys);
    for (const Answer &a : first) {
        FUZZ_CHECK(a.value.size() <= ProfileDocument::MaxValueLength);
        FUZZ_CHECK(a.hasKey == (a.value != kMissing));
    }

    // Written back and read again: the same sections, the same values, the same bytes.
    const QByteArray written = doc.toBytes();
    // Reading the written bytes must keep the encoding, section order and every answer. Writing
    // again must reproduce the same bytes.
    const ProfileDocument again = ProfileDocument::fromBytes(written);
    FUZZ_CHECK(again.encoding() == doc.encoding());
    FUZZ_CHECK(again.sectionNames() == doc.sectionNames());
    FUZZ_CHECK(Ask(again, sections, keys) == first);
    FUZZ_CHECK(again.toBytes() == written);
    for (const QString &s : sections)
        FUZZ_CHECK(again.sectionHasKeys(s) == doc.sectionHasKeys(s));

    // One edit, as the program makes them: a known section and key, a value from the input.
    QString text = first.empty() ? QString() : first.front().value;
    if (text == kMissing)
        text = QString::fromUtf8(bytes.left(64));
    ProfileDocument edited = doc;
    edited.setValue(QStringLiteral("Plan00"), QStringLiteral("Name"), text);
    const ProfileDocument reread = ProfileDocument::fromBytes(edited.toBytes());
    QString expected = text;
    // Line breaks become blanks. Then ReadBackOf applies the read rules, so "  'a b'  " should
    // come back as "a b".
    expected.replace(u'\r', u' ').replace(u'\n', u' ');
    FUZZ_CHECK(reread.value(QStringLiteral("Plan00"), QStringLiteral("Name"), kMissing) ==
               fuzzing::ReadBackOf(expected));
    // The edited section must hold a key afterwards, even when the written text is empty.
    FUZZ_CHECK(reread.sectionHasKeys(QStringLiteral("Plan00")));
    // Every other answer must equal the one given before the edit, so the edit touches only its
    // own value.
    for (const Answer &a : Ask(reread, sections, keys)) {
        if (SameName(a.section, QStringLiteral("Plan00")) && SameName(a.key, QStringLiteral("Name")))
            continue;
        const auto it = std::find_if(first.begin(), first.end(), [&](const Answer &b) {
            return b.section == a.section && b.key == a.key;
        });
        FUZZ_CHECK(it != first.end() && *it == a);
    }
    return 0;
}
