#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// An INI text read and edited with the rules of the Windows private-profile functions:
// names compared without regard to case, blanks and one pair of enclosing quotes dropped
// on read, the first of equal keys and sections counts, values cut to 2047 characters,
// everything not touched kept in place. A document is loaded once per operation, edited,
// then committed once with an atomic replace of the file.
class ProfileDocument
{
public:
    enum class Encoding { Local8Bit, Utf16LE };

    // Longest value a read hands out; longer ones are cut.
    static constexpr int MaxValueLength = 2047;

    ProfileDocument() = default;

    // Reads the file; a missing or unreadable file gives an empty document (new file).
    static ProfileDocument load(const QString &path);
    // Parses bytes as a file's content would be (encoding detected from the BOM).
    static ProfileDocument fromBytes(const QByteArray &bytes);

    // Value of key in section, or def when the section or key is missing.
    QString value(const QString &section, const QString &key, const QString &def) const;
    bool hasKey(const QString &section, const QString &key) const;
    // A section exists for reading when it holds at least one key line.
    bool sectionHasKeys(const QString &section) const;
    // Names of the sections in file order (first spelling of each, duplicates once).
    QStringList sectionNames() const;

    // Overwrites an existing key in place (keeping its spelling), or adds it after the
    // section's last key line, or appends a new section at the end. CR and LF in the
    // value are replaced by blanks so that a value can never inject lines.
    void setValue(const QString &section, const QString &key, const QString &value);
    // Removes the header and key lines of every section of that name; comments and
    // other lines stay.
    void eraseSection(const QString &section);
    // The same for several sections, in one pass over the text.
    void eraseSections(const QStringList &sections);

    Encoding encoding() const { return m_encoding; }
    // The text as it would be written (CRLF line ends, the document's encoding).
    QByteArray toBytes() const;
    // Writes to a temporary file beside path and renames it over path, keeping the
    // mode of an existing file. On failure the old file stays as it was.
    bool save(const QString &path, QString *errorText = nullptr) const;

private:
    enum class Kind { Blank, Comment, Section, Key, Other };
    struct Line {
        QString text; // decoded line without its line break
        // While unchanged, an 8-bit line is written back from its original bytes in m_source.
        qsizetype rawOffset = 0;
        qsizetype rawLength = 0;
        bool edited = false;
        Kind kind = Kind::Blank; // cached classification, so lookups only compare names
        // The section or key name (blanks dropped) lies in text at nameFrom.
        qsizetype nameFrom = 0;
        qsizetype nameLength = 0;
        QString folded;          // section name case-folded, the key of the section index
    };

    static Kind classify(QStringView text, QStringView *name, QStringView *rawValue);
    static QStringView nameOf(const Line &line);
    static Line makeLine(const QString &text, bool edited);
    int findSection(const QString &section) const;
    int findKeyLine(int sectionLine, QStringView key) const;
    // Index one past the last line belonging to the section whose header is at sectionLine.
    int sectionEnd(int sectionLine) const;
    static Line makeKeyLine(const QString &key, const QString &value);
    void insertLine(int at, Line line);

    QByteArray m_source; // the bytes an 8-bit document was read from
    std::vector<Line> m_lines;
    // First header line of each section (by folded name); rebuilt after lines move.
    mutable QHash<QString, int> m_sectionIndex;
    mutable bool m_indexValid = false;
    // The last lookup and its answer, kept while no section line moves or appears.
    mutable bool m_lastSectionKnown = false;
    mutable QString m_lastSectionQuery;
    mutable int m_lastSectionLine = -1;
    bool m_endsWithBreak = false;
    Encoding m_encoding = Encoding::Local8Bit;
};

} // namespace platform
