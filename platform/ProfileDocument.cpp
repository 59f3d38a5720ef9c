#include "platform/ProfileDocument.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace platform {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Only spaces and tabs count: other control characters are part of names and values.
QStringView trimBlanks(QStringView s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return s.mid(from, to - from);
}

// The same for an owned text; an untrimmed text is shared, not copied.
QString trimBlanks(const QString &s)
{
    const QStringView v = trimBlanks(QStringView(s));
    return v.size() == s.size() ? s : v.toString();
}

bool sameName(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

QString foldName(const QString &name) { return name.toCaseFolded(); }

// A line break inside a written name or value would start a new key or section.
QString withoutBreaks(const QString &s)
{
    if (!s.contains(u'\r') && !s.contains(u'\n'))
        return s;
    QString out = s;
    for (QChar &c : out) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return out;
}

QString cleanValue(QStringView rawValue)
{
    QStringView v = trimBlanks(rawValue);
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v.left(ProfileDocument::MaxValueLength).toString();
}

void setError(QString *errorText, const QString &reason)
{
    if (errorText)
        *errorText = reason;
}

} // namespace

ProfileDocument::Kind ProfileDocument::classify(QStringView text, QStringView *name,
                                                QStringView *rawValue)
{
    const QStringView trimmed = trimBlanks(text);
    if (trimmed.isEmpty())
        return Kind::Blank;
    if (trimmed.front() == u';')
        return Kind::Comment;
    if (trimmed.front() == u'[') {
        // Without a closing bracket the rest of the line is taken as the name.
        const qsizetype close = trimmed.indexOf(u']', 1);
        if (name)
            *name = trimBlanks(trimmed.mid(1, close < 0 ? -1 : close - 1));
        return Kind::Section;
    }
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0)
        return Kind::Other;
    if (name)
        *name = trimBlanks(text.left(eq));
    if (rawValue)
        *rawValue = text.mid(eq + 1);
    return Kind::Key;
}

ProfileDocument::Line ProfileDocument::makeLine(const QString &text, bool edited)
{
    Line line;
    line.text = text;
    line.edited = edited;
    QStringView name;
    line.kind = classify(line.text, &name, nullptr);
    line.nameFrom = name.data() ? name.data() - line.text.constData() : 0;
    line.nameLength = name.size();
    if (line.kind == Kind::Section)
        line.folded = foldName(name.toString());
    return line;
}

QStringView ProfileDocument::nameOf(const Line &line)
{
    return QStringView(line.text).mid(line.nameFrom, line.nameLength);
}

ProfileDocument ProfileDocument::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ProfileDocument();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ProfileDocument();
    return fromBytes(bytes);
}

ProfileDocument ProfileDocument::fromBytes(const QByteArray &bytes)
{
    ProfileDocument doc;
    if (bytes.startsWith("\xFF\xFE")) {
        doc.m_encoding = Encoding::Utf16LE;
        // Code units are copied as they are, so unpaired surrogates survive a rewrite.
        const qsizetype units = (bytes.size() - 2) / 2;
        QString text(units, Qt::Uninitialized);
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData()) + 2;
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));

        qsizetype start = 0, i = 0;
        while (i < text.size()) {
            const QChar c = text[i];
            if (c != u'\r' && c != u'\n') {
                ++i;
                continue;
            }
            doc.m_lines.push_back(makeLine(text.mid(start, i - start), false));
            i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        }
        if (start < text.size())
            doc.m_lines.push_back(makeLine(text.mid(start), false));
        doc.m_endsWithBreak = !text.isEmpty() && start == text.size();
        return doc;
    }

    // Lines are split on the raw bytes and decoded one by one; the raw bytes are kept so an
    // untouched line goes back unchanged even when it is not valid in the code page. A UTF-8
    // signature stays part of the first line, as with the 8-bit API.
    doc.m_encoding = Encoding::Local8Bit;
    doc.m_source = bytes;
    // Stateless: a broken sequence at the end of one line never spills into the next.
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom |
                                                         QStringConverter::Flag::Stateless);
    auto addLine = [&doc, &decoder, &bytes](qsizetype from, qsizetype length) {
        Line line = makeLine(decoder.decode(QByteArrayView(bytes.constData() + from, length)), false);
        line.rawOffset = from;
        line.rawLength = length;
        doc.m_lines.push_back(std::move(line));
    };
    qsizetype start = 0, i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        addLine(start, i - start);
        i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < bytes.size())
        addLine(start, bytes.size() - start);
    doc.m_endsWithBreak = !bytes.isEmpty() && start == bytes.size();
    return doc;
}

int ProfileDocument::findSection(const QString &section) const
{
    if (!m_indexValid) {
        m_sectionIndex.clear();
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].kind == Kind::Section && !m_sectionIndex.contains(m_lines[i].folded))
                m_sectionIndex.insert(m_lines[i].folded, int(i));
        }
        m_indexValid = true;
    }
    // Writers ask for the same section many times in a row.
    if (m_lastSectionKnown && section == m_lastSectionQuery)
        return m_lastSectionLine;
    m_lastSectionKnown = true;
    m_lastSectionQuery = section;
    m_lastSectionLine = m_sectionIndex.value(foldName(trimBlanks(section)), -1);
    return m_lastSectionLine;
}

int ProfileDocument::sectionEnd(int sectionLine) const
{
    size_t i = size_t(sectionLine) + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return int(i);
}

int ProfileDocument::findKeyLine(int sectionLine, QStringView key) const
{
    if (sectionLine < 0)
        return -1;
    const QStringView wanted = trimBlanks(key);
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        const Line &line = m_lines[size_t(i)];
        if (line.kind == Kind::Key && sameName(nameOf(line), wanted))
            return i;
    }
    return -1;
}

QString ProfileDocument::value(const QString &section, const QString &key,
                               const QString &def) const
{
    const int line = findKeyLine(findSection(section), key);
    if (line < 0)
        return def;
    QStringView rawValue;
    classify(m_lines[size_t(line)].text, nullptr, &rawValue);
    return cleanValue(rawValue);
}

bool ProfileDocument::hasKey(const QString &section, const QString &key) const
{
    return findKeyLine(findSection(section), key) >= 0;
}

bool ProfileDocument::sectionHasKeys(const QString &section) const
{
    const int header = findSection(section);
    if (header < 0)
        return false;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (m_lines[size_t(i)].kind == Kind::Key)
            return true;
    }
    return false;
}

QStringList ProfileDocument::sectionNames() const
{
    QStringList names;
    for (const Line &line : m_lines) {
        if (line.kind != Kind::Section)
            continue;
        const bool known = std::any_of(names.cbegin(), names.cend(), [&](const QString &n) {
            return sameName(n, nameOf(line));
        });
        if (!known)
            names.append(nameOf(line).toString());
    }
    return names;
}

ProfileDocument::Line ProfileDocument::makeKeyLine(const QString &key, const QString &value)
{
    QString text;
    text.reserve(key.size() + 1 + value.size());
    text.append(key).append(QLatin1Char('=')).append(value);
    // A plain key name is known already; anything odd is classified as a reader would.
    if (key.isEmpty() || key.contains(u'=') || key.front() == u'[' || key.front() == u';')
        return makeLine(text, true);
    Line line;
    line.text = std::move(text);
    line.edited = true;
    line.kind = Kind::Key;
    line.nameFrom = 0;
    line.nameLength = key.size();
    return line;
}

void ProfileDocument::insertLine(int at, Line line)
{
    // Whatever lands after the last line counts as appended, so the file then ends with a break.
    const bool atEnd = size_t(at) >= m_lines.size();
    if (atEnd)
        m_endsWithBreak = true;
    m_lines.insert(m_lines.begin() + at, std::move(line));
    // Appending moves no line, so the index stays good; an insertion shifts the lines after it.
    const Line &added = m_lines[size_t(at)];
    if (added.kind == Kind::Section || !atEnd)
        m_lastSectionKnown = false;
    if (!atEnd)
        m_indexValid = false;
    else if (m_indexValid && added.kind == Kind::Section && !m_sectionIndex.contains(added.folded))
        m_sectionIndex.insert(added.folded, at);
}

void ProfileDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = trimBlanks(withoutBreaks(section));
    const QString keyName = trimBlanks(withoutBreaks(key));
    const QString text = withoutBreaks(value);

    const int header = findSection(sectionName);
    if (header < 0) {
        insertLine(int(m_lines.size()),
                   makeLine(QLatin1Char('[') + sectionName + QLatin1Char(']'), true));
        insertLine(int(m_lines.size()), makeKeyLine(keyName, text));
        return;
    }

    // One pass over the section: the key itself, else the line after its last key.
    int existing = -1;
    int at = header + 1;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end && existing < 0; ++i) {
        const Line &line = m_lines[size_t(i)];
        if (line.kind != Kind::Key)
            continue;
        if (sameName(nameOf(line), keyName))
            existing = i;
        at = i + 1;
    }
    if (existing >= 0) {
        // Same key, same spelling: only the text changes.
        Line &line = m_lines[size_t(existing)];
        QString newText;
        newText.reserve(line.nameLength + 1 + text.size());
        newText.append(nameOf(line)).append(QLatin1Char('=')).append(text);
        line.text = std::move(newText);
        line.nameFrom = 0;
        line.edited = true;
        return;
    }

    // After the last key line, so trailing comments and blank lines stay at the section's end.
    insertLine(at, makeKeyLine(keyName, text));
}

void ProfileDocument::eraseSection(const QString &section)
{
    eraseSections(QStringList{section});
}

void ProfileDocument::eraseSections(const QStringList &sections)
{
    QStringList wanted;
    for (const QString &section : sections)
        wanted << foldName(trimBlanks(section));
    // One compacting pass over the lines, whatever the number of sections.
    size_t kept = 0;
    bool inErased = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        Line &line = m_lines[i];
        if (line.kind == Kind::Section)
            inErased = wanted.contains(line.folded);
        if (inErased && (line.kind == Kind::Section || line.kind == Kind::Key))
            continue;
        if (kept != i)
            m_lines[kept] = std::move(line);
        ++kept;
    }
    if (kept == m_lines.size())
        return;
    m_lines.resize(kept);
    m_indexValid = false;
    m_lastSectionKnown = false;
}

QByteArray ProfileDocument::toBytes() const
{
    QByteArray out;
    if (m_encoding == Encoding::Utf16LE) {
        out.append("\xFF\xFE", 2);
        auto appendUnits = [&out](const QString &s) {
            for (QChar c : s) {
                out.append(char(c.unicode() & 0xFF));
                out.append(char(c.unicode() >> 8));
            }
        };
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (i > 0)
                appendUnits(QStringLiteral("\r\n"));
            appendUnits(m_lines[i].text);
        }
        if (m_endsWithBreak)
            appendUnits(QStringLiteral("\r\n"));
        return out;
    }

    QStringEncoder encoder(QStringConverter::System);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            out.append("\r\n");
        const Line &line = m_lines[i];
        if (line.edited) {
            const qsizetype at = out.size();
            out.resize(at + encoder.requiredSpace(line.text.size()));
            char *end = encoder.appendToBuffer(out.data() + at, line.text);
            out.resize(end - out.constData());
        } else {
            out.append(m_source.constData() + line.rawOffset, line.rawLength);
        }
    }
    if (m_endsWithBreak)
        out.append("\r\n");
    // Once the lines above are erased, an untouched line may open with the bytes of a UTF-16
    // signature; written first, the next load would take the whole file for UTF-16.
    if (out.startsWith("\xFF\xFE"))
        out.prepend("\r\n");
    return out;
}

bool ProfileDocument::save(const QString &path, QString *errorText) const
{
    const QByteArray bytes = toBytes();

    struct stat st;
    const bool exists = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    // A file without any write permission is read-only for us too, even when running with
    // privileges that would let a rename replace it.
    if (exists && (st.st_mode & 0222) == 0) {
        setError(errorText, QStringLiteral("File is read-only"));
        return false;
    }

    // Unbuffered, so a short write (a full disk, a size limit) is seen here: a buffered
    // QSaveFile can report a partly written file as committed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        setError(errorText, file.errorString());
        return false;
    }
    // QSaveFile copies only the rwx bits; keep the exact mode, setgid and sticky included.
    if (exists && (st.st_mode & 07000) && file.handle() >= 0 &&
        ::fchmod(file.handle(), st.st_mode & 07777) != 0) {
        setError(errorText, QString::fromLocal8Bit(std::strerror(errno)));
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        setError(errorText, file.errorString());
        file.cancelWriting();
        return false;
    }
    // commit() flushes, syncs and renames; on failure it removes the temporary file.
    if (!file.commit()) {
        setError(errorText, file.errorString());
        return false;
    }
    return true;
}

} // namespace platform
