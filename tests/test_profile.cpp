/*
 * Table-driven tests of ProfileDocument, an INI-style text document. They cover how it reads
 * values and sections, detects the file encoding, edits text so that untouched bytes stay as they
 * were, and saves to disk. Each parameterised suite takes a vector of named cases. CaseName turns
 * a case's name into the gtest parameter name, and the operator<< template prints that name when a
 * row fails. The PrintTo overloads escape non-printable bytes and code units, so mismatches in
 * line ends, signatures or surrogates are readable. The write cases check the bytes after an edit
 * and also that those bytes reparse to themselves. The save cases compare stat results taken
 * before and after.
 */
#include "platform/ProfileDocument.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <iomanip>
#include <string>
#include <sys/stat.h>
#include <vector>

// Readable failure output: escaped bytes and code units instead of gtest's raw object dumps.
static void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"';
    // Printable ASCII other than backslash and quote passes through. Everything else becomes \xNN,
    // so CR, LF and signature bytes stay visible.
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F && b != '\\' && b != '"')
            *os << ch;
        else
            *os << "\\x" << std::hex << std::setw(2) << std::setfill('0') << int(b) << std::dec;
    }
    *os << '"';
}

static void PrintTo(const QString &text, std::ostream *os)
{
    *os << "u\"";
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != '\\' && u != '"')
            *os << char(u);
        else
            *os << "\\u" << std::hex << std::setw(4) << std::setfill('0') << int(u) << std::dec;
    }
    *os << '"';
}

namespace {

using platform::ProfileDocument;
using testing_support::ReadFileBytes;
using testing_support::Utf16LeWithBom;
using testing_support::WriteFileBytes;

// Byte strings may hold bytes that are not valid UTF-8; keep them exactly as written.
template <size_t N> QByteArray B(const char (&s)[N])
{
    // N - 1 drops the array's terminating NUL. Passing the length explicitly keeps embedded zero
    // bytes and invalid UTF-8, which a plain char pointer constructor would cut at the first zero.
    return QByteArray(s, qsizetype(N - 1));
}

QByteArray U16(const QString &text) { return Utf16LeWithBom(text); }

// kMissing is passed as the default and as the expected value for absent keys. It is text that no
// case file contains, so a found value can never be mistaken for it.
const QString kMissing = QStringLiteral("<default>");
// Each of these code units is invalid on its own in UTF-16. The tests check that such units pass
// through reading and writing unchanged.
const QChar kLoneHigh(char16_t(0xD800));
const QChar kLoneLow(char16_t(0xDC00));

// Table rows print as their name in failure messages.
template <typename Case>
auto operator<<(std::ostream &os, const Case &c) -> decltype(c.name, os)
{
    return os << c.name;
}

// gtest parameter names allow only letters, digits and underscores, so every case name is written
// in that form.
template <typename Case> std::string CaseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// ---------------------------------------------------------------------------------------------
// Reading

struct ReadCase {
    std::string name;
    QByteArray file;
    QString section;
    QString key;
    QString expected; // kMissing: the key must not be found
};

// Only spaces and tabs are trimmed. After trimming, one matching pair of single or double quotes
// is removed, and only one. The first of duplicate keys wins. Only the first of same-named
// sections is searched, so a key in a later duplicate is missing. Values are cut to MaxValueLength
// after quotes are removed: 2047 characters are kept and the 2048th is cut, so that limit is 2047.
std::vector<ReadCase> ReadCases()
{
    const QString music = QString::fromUtf8("\xF0\x9F\x8E\xB5");
    // A line is a comment only when ';' is its first character after blanks. CR, LF and CRLF each
    // end a line, mixed freely. In UTF-16 an odd trailing byte is dropped. A UTF-8 signature is
    // not recognised, so it joins the first header line and that header is lost. A header name
    // ends at its first ']', and a header with no ']' still counts. Keys before any header belong
    // to no section, not even the empty name.
    return {
        {"NamesIgnoreCase", B("[General]\r\nVolume=5\r\n"), "gENERAL", "VOLUME", "5"},
        {"NonAsciiNamesIgnoreCase", B("[\xC3\x84rger]\r\n\xC3\x96l=1\r\n"),
         QString::fromUtf8("\xC3\xA4RGER"), QString::fromUtf8("\xC3\xB6L"), "1"},
        {"BlanksAroundNamesAndValueDropped", B(" \t[ \tS \t] \t\r\n \t k \t= \t a \t b \t\r\n"),
         "S", "k", "a \t b"},
        {"GivenNamesWithBlanksMatch", B("[S]\r\nk=1\r\n"), " S\t", "\tk ", "1"},
        {"OnlySpacesAndTabsAreBlanks", B("[S]\r\nk=\x0Bv\x0C\r\n"), "S", "k", "\x0Bv\x0C"},
        {"MatchedDoubleQuotesRemoved", B("[S]\r\nk= \"  a b  \" \r\n"), "S", "k", "  a b  "},
        {"MatchedSingleQuotesRemoved", B("[S]\r\nk='x'\r\n"), "S", "k", "x"},
        {"MismatchedQuotesKept", B("[S]\r\nk=\"abc'\r\n"), "S", "k", "\"abc'"},
        {"OpeningQuoteOnlyKept", B("[S]\r\nk=\"abc\r\n"), "S", "k", "\"abc"},
        {"LoneDoubleQuoteKept", B("[S]\r\nk=\"\r\n"), "S", "k", "\""},
        {"LoneSingleQuoteKept", B("[S]\r\nk= ' \r\n"), "S", "k", "'"},
        {"EmptyQuotesGiveEmptyValue", B("[S]\r\nk=\"\"\r\n"), "S", "k", ""},
        {"OnlyOnePairRemoved", B("[S]\r\nk=''x''\r\n"), "S", "k", "'x'"},
        {"EmptyValueIsPresent", B("[S]\r\nk=\r\n"), "S", "k", ""},
        {"ValueKeepsFurtherEquals", B("[S]\r\nk=a=b\r\n"), "S", "k", "a=b"},
        {"SemicolonInsideValueKept", B("[S]\r\nk=a ; b\r\n"), "S", "k", "a ; b"},
        {"FirstOfDuplicateKeys", B("[S]\r\nk=first\r\n K =second\r\n"), "S", "k", "first"},
        {"FirstOfDuplicateSections", B("[S]\r\nk=1\r\n[s]\r\nk=2\r\nj=3\r\n"), "S", "k", "1"},
        {"LaterDuplicateSectionNotSearched", B("[S]\r\nk=1\r\n[s]\r\nk=2\r\nj=3\r\n"), "S", "j",
         kMissing},
        {"LongValueCut", B("[S]\r\nk=") + QByteArray(3000, 'x'), "S", "k",
         QString(ProfileDocument::MaxValueLength, u'x')},
        {"LongValueCutAfterQuotesRemoved", B("[S]\r\nk=\"") + QByteArray(3000, 'y') + B("\"\r\n"),
         "S", "k", QString(ProfileDocument::MaxValueLength, u'y')},
        {"ValueOfMaxLengthKept", B("[S]\r\nk=") + QByteArray(2047, 'z') + B("\r\n"), "S", "k",
         QString(2047, u'z')},
        {"ValueOneOverMaxLengthCut", B("[S]\r\nk=") + QByteArray(2047, 'z') + B("!\r\n"), "S",
         "k", QString(2047, u'z')},
        {"CommentLineIsNotKey", B("[S]\r\n;k=1\r\n"), "S", "k", kMissing},
        {"IndentedCommentSkipped", B("[S]\r\n \t;k=1\r\nk=2\r\n"), "S", "k", "2"},
        {"LineWithoutEqualsIsNotKey", B("[S]\r\nk\r\n"), "S", "k", kMissing},
        {"LineWithoutEqualsSkipped", B("[S]\r\nk\r\nk=2\r\n"), "S", "k", "2"},
        {"LfLineEnds", B("[S]\nj=1\nk=2\n"), "S", "k", "2"},
        {"CrLineEnds", B("[S]\rj=1\rk=2"), "S", "k", "2"},
        {"MixedLineEnds", B("[A]\ra=1\r\n[S]\nk=3\r"), "S", "k", "3"},
        {"MixedLineEndsEarlierSection", B("[A]\ra=1\r\n[S]\nk=3\r"), "A", "a", "1"},
        {"Utf16NonAsciiValue", U16(QString::fromUtf8("[S]\r\nk=Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC ") + music + "\r\n"),
         "S", "k", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC ") + music},
        {"Utf16LoneSurrogateKept", U16(QString("[S]\r\nk=a") + kLoneHigh + "b\r\n"), "S", "k",
         QString("a") + kLoneHigh + "b"},
        {"Utf16OddTrailingByteDropped", U16("[S]\r\nk=ab") + B("X"), "S", "k", "ab"},
        {"Utf16NamesIgnoreCase", U16(QString::fromUtf8("[G\xC3\xA9n\xC3\xA9ral]\nCl\xC3\xA9=1")),
         QString::fromUtf8("G\xC3\x89N\xC3\x89RAL"), QString::fromUtf8("CL\xC3\x89"), "1"},
        {"Utf16CrLineEnds", U16("[S]\rk=1\rj=2"), "S", "j", "2"},
        {"Utf8NonAsciiValue", B("[S]\r\nk=Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r\n"), "S", "k",
         QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC")},
        // Only FF FE is a signature; a UTF-8 one stays in front of the first header.
        {"Utf8SignatureHidesFirstHeader", B("\xEF\xBB\xBF[S]\r\nk=1\r\n"), "S", "k", kMissing},
        {"KeyBeforeAnySectionIgnored", B("k=0\r\n[S]\r\nj=1\r\n"), "S", "k", kMissing},
        {"KeyBeforeAnySectionNotInEmptyName", B("k=0\r\n[S]\r\nj=1\r\n"), "", "k", kMissing},
        {"NextSectionKeysNotInHeaderWithoutKeys", B("[A]\r\n[S]\r\nk=1\r\n"), "A", "k", kMissing},
        {"HeaderNameEndsAtFirstBracket", B("[ S ]x]\r\nk=1\r\n"), "S", "k", "1"},
        {"HeaderWithoutClosingBracket", B("[S\r\nk=1\r\n"), "S", "k", "1"},
        {"MissingSection", B("[S]\r\nk=1\r\n"), "T", "k", kMissing},
        {"EmptyFile", B(""), "S", "k", kMissing},
    };
}

class ProfileRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ProfileRead, ValueAndPresence)
{
    const ReadCase &c = GetParam();
    const ProfileDocument doc = ProfileDocument::fromBytes(c.file);
    EXPECT_EQ(doc.value(c.section, c.key, kMissing), c.expected);
    // hasKey must agree with value. A key with an empty value counts as present.
    EXPECT_EQ(doc.hasKey(c.section, c.key), c.expected != kMissing);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileRead, ::testing::ValuesIn(ReadCases()),
                         CaseName<ReadCase>);

struct SectionCase {
    std::string name;
    QByteArray file;
    QString section;
    bool hasKeys;
};

std::vector<SectionCase> SectionCases()
{
    // Only key lines after a section's first header and before the next header count. Comments,
    // blank lines and plain text do not. A later same-named header with keys does not make the
    // first one count.
    return {
        {"WithKey", B("[S]\r\nk=1"), "S", true},
        {"WithEmptyValueKeyAnyCase", B("[s]\r\nk=\r\n"), "S", true},
        {"HeaderWithoutKeys", B("[S]\r\n[T]\r\nk=1\r\n"), "S", false},
        {"OnlyCommentsBlanksAndText", B("[S]\r\n;k=1\r\n\r\nplain\r\n"), "S", false},
        {"KeysBeforeHeaderDoNotCount", B("k=1\r\n[S]\r\n"), "S", false},
        {"FirstOfDuplicatesWithoutKeys", B("[S]\r\n[s]\r\nk=1\r\n"), "S", false},
        {"Missing", B("[T]\r\nk=1\r\n"), "S", false},
    };
}

class ProfileSection : public ::testing::TestWithParam<SectionCase>
{
};

TEST_P(ProfileSection, HasKeys)
{
    const SectionCase &c = GetParam();
    EXPECT_EQ(ProfileDocument::fromBytes(c.file).sectionHasKeys(c.section), c.hasKeys);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileSection, ::testing::ValuesIn(SectionCases()),
                         CaseName<SectionCase>);

TEST(ProfileRead, SectionNamesInFileOrderOncePerName)
{
    const auto doc =
        ProfileDocument::fromBytes(B("k=0\r\n[Beta]\r\n[ alpha ]\r\nx=1\r\n[BETA]\r\n[Gamma]"));
    // Names are listed in file order, once per name ignoring case, with the first spelling kept
    // and blanks trimmed. Keys before any header add no name.
    EXPECT_EQ(doc.sectionNames(), QStringList({"Beta", "alpha", "Gamma"}));
}

TEST(ProfileRead, MissingOrUnreadableFileIsEmptyDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing file and a folder path both load as an empty document, and the trace shows which
    // one failed.
    for (const QString &path : {dir.filePath("missing.ini"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const ProfileDocument doc = ProfileDocument::load(path);
        EXPECT_EQ(doc.encoding(), ProfileDocument::Encoding::Local8Bit);
        EXPECT_EQ(doc.value("S", "k", kMissing), kMissing);
        EXPECT_FALSE(doc.sectionHasKeys("S"));
        EXPECT_TRUE(doc.sectionNames().isEmpty());
        EXPECT_EQ(doc.toBytes(), QByteArray());
    }
}

struct EncodingCase {
    std::string name;
    QByteArray file;
    ProfileDocument::Encoding encoding;
};

std::vector<EncodingCase> EncodingCases()
{
    using E = ProfileDocument::Encoding;
    // Only FF FE at the start selects UTF-16LE, even with nothing after it. FE FF, a single FF, a
    // UTF-8 signature and invalid UTF-8 all stay Local8Bit.
    return {
        {"Empty", B(""), E::Local8Bit},
        {"Utf16SignatureOnly", B("\xFF\xFE"), E::Utf16LE},
        {"Utf16Text", U16("[S]\r\nk=1\r\n"), E::Utf16LE},
        {"BigEndianSignatureIsPlainText", B("\xFE\xFF\x00[\x00S\x00]"), E::Local8Bit},
        {"SingleFfByte", B("\xFF"), E::Local8Bit},
        {"Utf8Signature", B("\xEF\xBB\xBF[S]\r\nk=1\r\n"), E::Local8Bit},
        {"InvalidUtf8", B("[S]\r\nk=\xFC\xFF\xC3\r\n"), E::Local8Bit},
    };
}

class ProfileEncoding : public ::testing::TestWithParam<EncodingCase>
{
};

// Loading from disk detects the encoding, and an untouched document comes back byte-identical.
TEST_P(ProfileEncoding, LoadDetectsAndKeepsBytes)
{
    const EncodingCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("file.ini");
    WriteFileBytes(path, c.file);
    const ProfileDocument doc = ProfileDocument::load(path);
    EXPECT_EQ(doc.encoding(), c.encoding);
    // An untouched document returns its input exactly, including invalid bytes and a bare
    // signature.
    EXPECT_EQ(doc.toBytes(), c.file);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileEncoding, ::testing::ValuesIn(EncodingCases()),
                         CaseName<EncodingCase>);

// ---------------------------------------------------------------------------------------------
// Writing

using Edit = std::function<void(ProfileDocument &)>;

Edit Set(const QString &section, const QString &key, const QString &value)
{
    // The capture is by value, so the returned Edit does not depend on the arguments' lifetime
    // once the case table is built.
    return [=](ProfileDocument &doc) { doc.setValue(section, key, value); };
}

Edit Erase(const QString &section)
{
    return [=](ProfileDocument &doc) { doc.eraseSection(section); };
}

Edit Both(Edit first, Edit second)
{
    // first runs before second. EraseThenSetAppendsFreshSection depends on that order.
    return [=](ProfileDocument &doc) {
        first(doc);
        second(doc);
    };
}

const Edit kNoEdit = [](ProfileDocument &) {};

struct WriteCase {
    std::string name;
    QByteArray before;
    Edit edit;
    QByteArray after;
};

std::vector<WriteCase> WriteCases()
{
    const QString music = QString::fromUtf8("\xF0\x9F\x8E\xB5");
    const QString gruesse = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");
    // This file mixes a leading comment, a quoted key padded with blanks, a line with non-ASCII
    // bytes, a blank line and plain text. An unedited pass must reproduce all of it.
    const QByteArray mixedCrlf =
        B("; about\r\n[General]\r\n  Volume = \"5\" \r\nName=Gr\xFC\xDF" "e\r\n\r\nplain text\r\n"
          "[Other]\r\n\tk = 'v'\r\n");
    // Untouched lines are written back as they were, and only their line ends become CRLF. A
    // missing final break stays missing. A changed key line is rebuilt as Key=Value, keeping the
    // existing key spelling but none of its blanks or quotes. A new key goes after the last key
    // line of the first matching section, or right after its header if it has no keys. A new
    // section is appended at the end, adding a break first if the file lacks one.
    return {
        {"UnchangedCrlfFileIdentical", mixedCrlf, kNoEdit, mixedCrlf},
        {"UnchangedWithoutFinalBreakIdentical", B("[S]\r\nk=1"), kNoEdit, B("[S]\r\nk=1")},
        {"UnchangedMixedLineEndsBecomeCrlf", B("[S]\nk=1\r\nj=2\r"), kNoEdit,
         B("[S]\r\nk=1\r\nj=2\r\n")},
        {"OverwriteKeepsKeySpelling", B("[General]\r\n  VoLume = 5 \r\nOther=1\r\n"),
         Set("general", "VOLUME", "7"), B("[General]\r\nVoLume=7\r\nOther=1\r\n")},
        {"OverwriteFirstOfDuplicateKeys", B("[S]\r\nk=1\r\nK=2\r\n"), Set("S", "k", "3"),
         B("[S]\r\nk=3\r\nK=2\r\n")},
        {"OverwriteInFirstOfDuplicateSections", B("[S]\r\nk=1\r\n[s]\r\nk=2\r\n"),
         Set("S", "K", "3"), B("[S]\r\nk=3\r\n[s]\r\nk=2\r\n")},
        {"OverwriteWithEmptyValue", B("[S]\r\nk=1\r\n"), Set("S", "k", ""), B("[S]\r\nk=\r\n")},
        {"ValueWrittenVerbatim", B("[S]\r\nk=1\r\n"), Set("S", "k", "  \"q\" "),
         B("[S]\r\nk=  \"q\" \r\n")},
        {"NewKeyAfterLastKeyLine",
         B("[A]\r\na=1\r\n; about A\r\nstray text\r\nb=2\r\n; tail\r\n\r\n[B]\r\nb=2\r\n"),
         Set("A", "new", "x"),
         B("[A]\r\na=1\r\n; about A\r\nstray text\r\nb=2\r\nnew=x\r\n; tail\r\n\r\n[B]\r\nb=2\r\n")},
        {"NewKeyRightAfterHeaderWithoutKeys", B("[A]\r\n; note\r\n\r\n[B]\r\nb=1\r\n"),
         Set("a", "k", "v"), B("[A]\r\nk=v\r\n; note\r\n\r\n[B]\r\nb=1\r\n")},
        {"NewKeyInFirstOfDuplicateSections", B("[A]\r\na=1\r\n[B]\r\n[a]\r\nz=1\r\n"),
         Set("A", "k", "v"), B("[A]\r\na=1\r\nk=v\r\n[B]\r\n[a]\r\nz=1\r\n")},
        {"NewKeyAtEndWithoutFinalBreak", B("[A]\r\na=1"), Set("A", "b", "2"),
         B("[A]\r\na=1\r\nb=2\r\n")},
        {"NewKeyIgnoresKeyBeforeAnySection", B("k=1\r\n[S]\r\n"), Set("S", "k", "2"),
         B("k=1\r\n[S]\r\nk=2\r\n")},
        {"NewSectionAfterFinalBreak", B("[A]\r\na=1\r\n"), Set("N", "k", "v"),
         B("[A]\r\na=1\r\n[N]\r\nk=v\r\n")},
        {"NewSectionWithoutFinalBreak", B("[A]\r\na=1"), Set("N", "k", "v"),
         B("[A]\r\na=1\r\n[N]\r\nk=v\r\n")},
        {"NewSectionAfterTrailingBlankLine", B("[A]\r\na=1\r\n\r\n"), Set("N", "k", "v"),
         B("[A]\r\na=1\r\n\r\n[N]\r\nk=v\r\n")},
        {"NewSectionInEmptyDocument", B(""), Set("N", "k", "v"), B("[N]\r\nk=v\r\n")},
        {"NewSectionsInEmptyDocument", B(""), Both(Set("N", "k", "v"), Set("M", "j", "w")),
         B("[N]\r\nk=v\r\n[M]\r\nj=w\r\n")},
        {"EraseKeepsCommentsAndOtherSections",
         B("[A]\r\na=1\r\n[B]\r\n; keep\r\nb=2\r\n\r\nplain\r\nc=3\r\n[C]\r\nc=4\r\n"), Erase("b"),
         B("[A]\r\na=1\r\n; keep\r\n\r\nplain\r\n[C]\r\nc=4\r\n")},
        {"EraseEveryDuplicate", B("[B]\r\nx=1\r\n[A]\r\na=1\r\n[b]\r\ny=2\r\n"), Erase("B"),
         B("[A]\r\na=1\r\n")},
        {"EraseMissingChangesNothing", B("[A]\r\na=1"), Erase("Z"), B("[A]\r\na=1")},
        {"EraseKeepsKeysBeforeFirstSection", B("k=0\r\n[S]\r\nk=1\r\n"), Erase("S"),
         B("k=0\r\n")},
        {"EraseThenSetAppendsFreshSection", B("[B]\r\nx=1\r\n[A]\r\na=1\r\n[b]\r\ny=2\r\n"),
         Both(Erase("B"), Set("B", "y", "3")), B("[A]\r\na=1\r\n[B]\r\ny=3\r\n")},
        {"BreaksInValueBecomeBlanks", B("[S]\r\nk=1\r\n"), Set("S", "k", "1\r\n[Evil]\nx=2\ry"),
         B("[S]\r\nk=1  [Evil] x=2 y\r\n")},
        {"BreaksInNamesBecomeBlanks", B(""), Set("New\nSection", "Key\rName", "v"),
         B("[New Section]\r\nKey Name=v\r\n")},
        {"LfFileWrittenWithCrlf", B("[S]\nk=1\nj=2\n"), Set("S", "k", "3"),
         B("[S]\r\nk=3\r\nj=2\r\n")},
        {"CrFileWrittenWithCrlf", B("[S]\rk=1\rj=2"), Set("S", "j", "3"), B("[S]\r\nk=1\r\nj=3")},
        {"Utf16StaysUtf16", U16("[S]\r\nk=1\r\n"), Set("S", "k", gruesse + music),
         U16("[S]\r\nk=" + gruesse + music + "\r\n")},
        {"Utf16LoneSurrogatesSurvive", U16(QString("[S]\r\nz=a") + kLoneHigh + "\r\nk=1\r\n"),
         Set("S", "k", QString("x") + kLoneLow),
         U16(QString("[S]\r\nz=a") + kLoneHigh + "\r\nk=x" + kLoneLow + "\r\n")},
        {"Utf16NewSectionWithoutFinalBreak", U16("[S]\nk=1"), Set("T", "x", "y"),
         U16("[S]\r\nk=1\r\n[T]\r\nx=y\r\n")},
        {"Utf16EraseSection", U16("[S]\r\nk=1\r\n[T]\r\nx=y\r\n"), Erase("s"),
         U16("[T]\r\nx=y\r\n")},
        {"Latin1LineSurvivesEditElsewhere", B("[S]\r\nname=Gr\xFC\xDF" "e\r\nk=1\r\n"),
         Set("S", "k", "2"), B("[S]\r\nname=Gr\xFC\xDF" "e\r\nk=2\r\n")},
        {"EditedLineEncodedInLocaleCodePage", B("[S]\r\nk=1\r\n"), Set("S", "k", gruesse),
         B("[S]\r\nk=Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r\n")},
        {"Utf8SignatureKept", B("\xEF\xBB\xBF; c\r\n[S]\r\nk=1\r\n"), Set("S", "k", "2"),
         B("\xEF\xBB\xBF; c\r\n[S]\r\nk=2\r\n")},
    };
}

class ProfileWrite : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(ProfileWrite, BytesAfterEdit)
{
    const WriteCase &c = GetParam();
    ProfileDocument doc = ProfileDocument::fromBytes(c.before);
    c.edit(doc);
    // The bytes must match, and the expected bytes must also reparse to themselves, as the
    // existing comment below requires.
    EXPECT_EQ(doc.toBytes(), c.after);
    // What was written must read back as the same text.
    EXPECT_EQ(ProfileDocument::fromBytes(c.after).toBytes(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileWrite, ::testing::ValuesIn(WriteCases()),
                         CaseName<WriteCase>);

TEST(ProfileWrite, WrittenValuesReadBack)
{
    ProfileDocument doc = ProfileDocument::fromBytes(B("[S]\r\n; c\r\nk=old\r\n"));
    doc.setValue("S", "k", "new");
    // The LF is already a blank in memory, and the reparse shows the same blank in the file.
    doc.setValue("S", "added", "a\nb");
    doc.setValue("T", "x", "y");
    const ProfileDocument reread = ProfileDocument::fromBytes(doc.toBytes());
    // Both the edited document and its reparse are checked, so the in-memory state and the written
    // bytes cannot disagree.
    for (const ProfileDocument *d : {static_cast<const ProfileDocument *>(&doc), &reread}) {
        EXPECT_EQ(d->value("s", "K", kMissing), "new");
        EXPECT_EQ(d->value("S", "added", kMissing), "a b");
        EXPECT_EQ(d->value("t", "X", kMissing), "y");
        EXPECT_EQ(d->sectionNames(), QStringList({"S", "T"}));
    }
}

// ---------------------------------------------------------------------------------------------
// Saving

QStringList Entries(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover temporary file would show up.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                      QDir::System,
                                  QDir::Name);
}

struct FileState {
    bool exists = false;
    mode_t mode = 0;
    ino_t inode = 0;
    QByteArray bytes;
};

FileState StateOf(const QString &path)
{
    FileState s;
    struct stat st;
    // If stat fails, exists stays false and all other fields stay zero or empty.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.mode = st.st_mode;
    s.inode = st.st_ino;
    // Bytes are read only for regular files, so a folder at the target path compares with empty
    // bytes.
    if (S_ISREG(st.st_mode))
        s.bytes = ReadFileBytes(path);
    return s;
}

ProfileDocument SampleDocument()
{
    // The edit makes the saved bytes differ from the loaded ones. This makes a save that skipped
    // writing detectable.
    ProfileDocument doc = ProfileDocument::fromBytes(B("[S]\r\nk=1\r\n"));
    doc.setValue("S", "k", "2");
    return doc;
}

struct UmaskCase {
    std::string name;
    mode_t umask;
    mode_t expectedMode;
};

class ProfileSaveNew : public ::testing::TestWithParam<UmaskCase>
{
};

TEST_P(ProfileSaveNew, NewFileGetsUsualMode)
{
    const UmaskCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    const ProfileDocument doc = SampleDocument();

    // umask applies to the whole process, so it is set only around the save and restored at once.
    const mode_t old = ::umask(c.umask);
    QString error;
    const bool ok = doc.save(path, &error);
    ::umask(old);

    ASSERT_TRUE(ok) << error.toStdString();
    const FileState after = StateOf(path);
    EXPECT_EQ(after.bytes, B("[S]\r\nk=2\r\n"));
    // A new file gets 0666 minus the umask. For example, with umask 027 the file gets 0640.
    EXPECT_EQ(after.mode & 07777, c.expectedMode);
    EXPECT_EQ(Entries(dir.path()), QStringList({"settings.ini"}));
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileSaveNew,
                         ::testing::Values(UmaskCase{"Umask022", 022, 0644},
                                           UmaskCase{"Umask027", 027, 0640},
                                           UmaskCase{"Umask077", 077, 0600},
                                           UmaskCase{"Umask002", 002, 0664}),
                         CaseName<UmaskCase>);

struct ModeCase {
    std::string name;
    mode_t mode;
};

class ProfileSaveExisting : public ::testing::TestWithParam<ModeCase>
{
};

// The file is replaced by a rename (a new inode), with the old mode and nothing left beside it.
TEST_P(ProfileSaveExisting, ReplacedAtomicallyKeepingMode)
{
    const ModeCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    WriteFileBytes(path, B("[S]\r\nk=1\r\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
    const FileState before = StateOf(path);

    // With umask 077 a freshly created file would get 0600. Modes such as 0644 or 02660 can only
    // come out if the save copies them from the old file.
    const mode_t old = ::umask(077);
    QString error;
    const bool ok = SampleDocument().save(path, &error);
    ::umask(old);

    ASSERT_TRUE(ok) << error.toStdString();
    const FileState after = StateOf(path);
    EXPECT_EQ(after.bytes, B("[S]\r\nk=2\r\n"));
    // The mask 07777 also compares the setgid bit of the 02660 case.
    EXPECT_EQ(after.mode & 07777, c.mode);
    // A different inode shows that the file was replaced and not rewritten in place.
    EXPECT_NE(after.inode, before.inode);
    EXPECT_EQ(Entries(dir.path()), QStringList({"settings.ini"}));
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileSaveExisting,
                         ::testing::Values(ModeCase{"Mode0640", 0640}, ModeCase{"Mode0600", 0600},
                                           ModeCase{"Mode0604", 0604}, ModeCase{"Mode0755", 0755},
                                           ModeCase{"Mode0620", 0620},
                                           ModeCase{"Mode2660", 02660}),
                         CaseName<ModeCase>);

struct FailCase {
    std::string name;
    // Prepares the folder and gives the path to save to.
    std::function<QString(const QString &folder)> prepare;
};

std::vector<FailCase> FailCases()
{
    // The cases are: no folder, a file where the folder should be, a non-empty folder at the
    // target path, and a file whose mode denies writing although its folder is writable.
    return {
        {"MissingFolder", [](const QString &f) { return f + "/missing/settings.ini"; }},
        {"ParentIsAFile",
         [](const QString &f) {
             WriteFileBytes(f + "/blocker", B("not a folder"));
             return f + "/blocker/settings.ini";
         }},
        {"TargetIsAFolder",
         [](const QString &f) {
             QDir(f).mkdir("settings.ini");
             WriteFileBytes(f + "/settings.ini/inner", B("x"));
             return f + "/settings.ini";
         }},
        {"ReadOnlyFile",
         [](const QString &f) {
             const QString path = f + "/settings.ini";
             WriteFileBytes(path, B("[S]\r\nk=old\r\n"));
             ::chmod(QFile::encodeName(path).constData(), 0444);
             return path;
         }},
    };
}

// Existence, bytes, mode, inode and the folder listing must all be unchanged. This rules out a
// partial write, a replacement and a leftover temporary file.
void ExpectFailedSaveChangesNothing(const QString &folder, const QString &path)
{
    const QStringList entriesBefore = Entries(folder);
    const FileState before = StateOf(path);
    QString error;
    EXPECT_FALSE(SampleDocument().save(path, &error));
    // A failed save must also explain itself through the error text.
    EXPECT_FALSE(error.isEmpty());
    const FileState after = StateOf(path);
    EXPECT_EQ(after.exists, before.exists);
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(Entries(folder), entriesBefore);
}

class ProfileSaveFail : public ::testing::TestWithParam<FailCase>
{
};

TEST_P(ProfileSaveFail, ReturnsFalseAndLeavesFolderAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = GetParam().prepare(dir.path());
    ExpectFailedSaveChangesNothing(dir.path(), path);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileSaveFail, ::testing::ValuesIn(FailCases()),
                         CaseName<FailCase>);

TEST(ProfileSaveFail, FolderNotWritable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + "/settings.ini";
    WriteFileBytes(path, B("[S]\r\nk=old\r\n"));
    const QByteArray nativeFolder = QFile::encodeName(folder);
    // Mode 0555 forbids creating entries in the folder. Any save that needs a new file beside the
    // target then fails.
    ASSERT_EQ(::chmod(nativeFolder.constData(), 0555), 0);

    // Privileged users are not held back by the folder's mode; nothing to check then.
    QFile probe(folder + "/probe");
    // If the probe can be created, folder modes are not enforced for this user, and the check
    // would prove nothing.
    const bool enforced = !probe.open(QIODevice::WriteOnly);
    if (enforced)
        ExpectFailedSaveChangesNothing(folder, path);
    else
        probe.remove();
    ::chmod(nativeFolder.constData(), 0755);
    // The skip comes after the mode is restored, because GTEST_SKIP returns from the test.
    if (!enforced)
        GTEST_SKIP() << "folder permissions are not enforced for this user";
}

} // namespace
