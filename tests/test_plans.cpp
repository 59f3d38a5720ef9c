/*
 * Tests how plan records are defaulted, written to and read back from an INI-style
 * ProfileDocument, and how the main window uses the same rules on its settings file. The plans
 * helpers are called directly on documents built in memory with fromBytes and compared byte for
 * byte. The window tests go through a TestEnvironment that supplies the settings file and language
 * file on disk. Process-wide state that the tests change is guarded: LocaleScope puts back the
 * default QLocale, and FileSizeLimit puts back the file-size limit and the SIGXFSZ handler.
 * FileSizeLimit makes writes fail, so the tests can check that a refused save leaves the file
 * unchanged.
 */
#include "app/Global.h"
#include "app/MainFrm.h"
#include "plans/PlanConfig.h"
#include "platform/Dialogs.h"
#include "platform/ProfileDocument.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QListWidget>
#include <QLocale>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using platform::ProfileDocument;
using testing_support::ReadFileBytes;
using testing_support::TestEnvironment;
using testing_support::WriteFileBytes;

namespace {

// The locale of a test decides the decimal separator of "Size".
class LocaleScope
{
public:
    // m_old is initialised from the current default before the body installs the new locale. The
    // destructor can therefore put back whatever was active, including a locale set by an
    // enclosing scope.
    explicit LocaleScope(const QLocale &locale) : m_old(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    // Each scope holds its own predecessor, so nested scopes unwind in reverse order.
    QLocale m_old;
};

// The two locales differ in decimal separator: English uses a point and German a comma. The Size
// cases rely on exactly that difference.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(PlanRecord, NewPlanHoldsExactlyTheDefaults)
{
    // The flags use mixed encodings. bIsAuto and bExitApp default to -1, which the reader also
    // uses for true, while bExitSystem defaults to 0. nTime and nEndTime use -1, and the end
    // length defaults to 300.
    const TAutoStartParam p = plans::DefaultAutoStartParam();
    EXPECT_EQ(p.bIsAuto, -1);
    EXPECT_EQ(p.StartType.nType, 0);
    EXPECT_EQ(p.StartType.StartTime.nStartType, 0);
    EXPECT_TRUE(p.StartType.StartTime.strDate.isEmpty());
    EXPECT_EQ(p.StartType.StartTime.nTime, -1);
    EXPECT_EQ(p.StartType.StartTime.nWeekDay, 0);
    EXPECT_TRUE(p.StartType.strSpyApp.isEmpty());
    EXPECT_TRUE(p.StartType.strOpenApp.isEmpty());
    EXPECT_TRUE(p.StartType.strOpenUrl.isEmpty());
    EXPECT_EQ(p.EndType.nType, 0);
    EXPECT_TRUE(p.EndType.strEndDate.isEmpty());
    EXPECT_EQ(p.EndType.nEndTime, -1);
    EXPECT_EQ(p.EndType.nEndLength, 300);
    EXPECT_EQ(p.EndType.fEndSize, 0.0f);
    EXPECT_TRUE(p.EndType.strEndApp.isEmpty());
    EXPECT_EQ(p.EndType.bExitApp, -1);
    EXPECT_EQ(p.EndType.bExitSystem, 0);
    EXPECT_EQ(p.nDisplayType, 1);
    EXPECT_TRUE(p.strOutputDir.isEmpty());
    EXPECT_TRUE(p.strFormatName.isEmpty());
}

TEST(PlanRecord, WindowFillsDefaultsAndIgnoresAMissingRecord)
{
    TestEnvironment env;
    TfrmMain w;
    TPlanParam plan;
    // The section name and the stale fields are set first. This shows that GetDefaultParam
    // overwrites every field of AutoStartParam and nothing outside it.
    plan.strSectionName = "Plan07";
    plan.AutoStartParam.strOutputDir = "left over";
    plan.AutoStartParam.EndType.nEndLength = 9;
    w.GetDefaultParam(&plan.AutoStartParam);
    // The window's defaults must equal the plans module's defaults, so the two places cannot drift
    // apart.
    EXPECT_TRUE(plan.AutoStartParam == plans::DefaultAutoStartParam());
    EXPECT_EQ(plan.strSectionName, "Plan07");
    w.GetDefaultParam(nullptr); // does nothing
}

// A plan with every field away from its default, and the exact text it is written as.
TAutoStartParam SamplePlan()
{
    TAutoStartParam p;
    // -1 is written out as IsAuto=1, as kSampleSection shows.
    p.bIsAuto = -1;
    p.nDisplayType = 2;
    p.strOutputDir = "/home/me/Music/Rec";
    p.strFormatName = "Rec%Y-%M-%D-%T";
    p.StartType.nType = 1;
    // Empty texts are still written, as bare "SpyApp=" style lines.
    p.StartType.strSpyApp = "";
    p.StartType.strOpenApp = "/usr/bin/player";
    p.StartType.strOpenUrl = "https://example.org/a?b=c&d=%20";
    // The brace order is nStartType, strDate, nTime, nWeekDay. These become the StartTimeType,
    // StartDate, StartTime and WeekDay keys.
    p.StartType.StartTime = {2, "2024-03-07", 28800, 34};
    p.EndType.nType = 2;
    p.EndType.strEndDate = "";
    p.EndType.nEndTime = -1;
    p.EndType.nEndLength = 3600;
    // 1.5 is exact in binary, so it formats as "1.5" with no trailing digits.
    p.EndType.fEndSize = 1.5f;
    p.EndType.strEndApp = "";
    p.EndType.bExitApp = 0;
    p.EndType.bExitSystem = 5; // any non-zero value is true
    return p;
}

// These are the exact bytes WritePlan emits for SamplePlan under Plan03. Name comes first, and
// every line ends in CRLF. The keys follow a fixed order that is not the struct's field order.
// Flags are written as 0 or 1 even though they are held as 0 or -1. Several tests compare against
// this text byte for byte, so any change to the writer's key order or flag encoding must be made
// here too.
const char kSampleSection[] = "[Plan03]\r\n"
                              "Name=Morning news\r\n"
                              "IsAuto=1\r\n"
                              "DisplayType=2\r\n"
                              "OutputDir=/home/me/Music/Rec\r\n"
                              "FileName=Rec%Y-%M-%D-%T\r\n"
                              "StartType=1\r\n"
                              "SpyApp=\r\n"
                              "OpenApp=/usr/bin/player\r\n"
                              "OpenUrl=https://example.org/a?b=c&d=%20\r\n"
                              "StartTimeType=2\r\n"
                              "StartDate=2024-03-07\r\n"
                              "StartTime=28800\r\n"
                              "WeekDay=34\r\n"
                              "EndType=2\r\n"
                              "EndDate=\r\n"
                              "EndTime=-1\r\n"
                              "Length=3600\r\n"
                              "Size=1.5\r\n"
                              "SpyEndApp=\r\n"
                              "ExitApp=0\r\n"
                              "ExitSystem=1\r\n";

TEST(PlanFile, WritesEveryKeyInItsOrderAndEncoding)
{
    // The English locale makes Size come out as "1.5".
    LocaleScope locale(kEnglish);
    ProfileDocument doc;
    // On an empty document, WritePlan also creates [Main] with EnableAuto=1 ahead of the plan
    // section.
    plans::WritePlan(doc, "Plan03", "Morning news", SamplePlan());
    EXPECT_EQ(doc.toBytes().toStdString(),
              std::string("[Main]\r\nEnableAuto=1\r\n") + kSampleSection);
}

TEST(PlanFile, ReadsBackWhatItWrote)
{
    // The German locale makes the written Size use a comma.
    LocaleScope locale(kGerman);
    ProfileDocument doc;
    TAutoStartParam written = SamplePlan();
    // 1.1f is not exact in binary. Printed with fifteen significant digits it becomes
    // 1.10000002384186, here with a comma.
    written.EndType.fEndSize = 1.1f;
    plans::WritePlan(doc, "Plan00", "x", written);
    EXPECT_NE(doc.toBytes().indexOf("Size=1,10000002384186\r\n"), -1);

    TAutoStartParam read;
    // This stale value must be overwritten, which proves ReadPlan sets strOutputDir even when
    // reading into a used record.
    read.strOutputDir = "stale";
    // The text goes through toBytes and fromBytes, so the test covers the serialised form and not
    // only the in-memory document.
    plans::ReadPlan(ProfileDocument::fromBytes(doc.toBytes()), "Plan00", read);
    written.EndType.bExitSystem = -1; // stored back as the program's true
    EXPECT_TRUE(read == written);
}

struct SizeCase {
    float value;
    const char *english;
    const char *german;
};

TEST(PlanFile, SizeUsesTheLocaleSeparatorAndFifteenDigits)
{
    // Formatting drops trailing zeros and keeps at most fifteen significant digits. Whole numbers
    // carry no separator, so they read the same in both locales. 1234567 shows that no group
    // separator is inserted.
    const SizeCase cases[] = {
        {10.0f, "10", "10"},
        {1.5f, "1.5", "1,5"},
        {1.1f, "1.10000002384186", "1,10000002384186"},
        {1234567.0f, "1234567", "1234567"},
        {0.0f, "0", "0"},
        {-2.25f, "-2.25", "-2,25"},
    };
    // Each value is formatted and parsed in both locales, so FormatSize and ParseSize must be
    // exact inverses for these inputs.
    for (const SizeCase &c : cases) {
        EXPECT_EQ(plans::FormatSize(c.value, kEnglish).toStdString(), c.english);
        EXPECT_EQ(plans::FormatSize(c.value, kGerman).toStdString(), c.german);
        EXPECT_EQ(plans::ParseSize(c.english, kEnglish), c.value);
        EXPECT_EQ(plans::ParseSize(c.german, kGerman), c.value);
    }
    // A fractional size written with a comma is no number where the separator is a point,
    // and the other way round; whole numbers read the same everywhere.
    EXPECT_EQ(plans::ParseSize("1,5", kEnglish), 0.0f);
    EXPECT_EQ(plans::ParseSize("1.5", kGerman), 0.0f);
    EXPECT_EQ(plans::ParseSize("1,500", kEnglish), 0.0f); // no thousands separator
    EXPECT_EQ(plans::ParseSize("", kEnglish), 0.0f);
    EXPECT_EQ(plans::ParseSize("abc", kEnglish), 0.0f);
    // Exponent notation is accepted, so "1e3" reads as 1000.
    EXPECT_EQ(plans::ParseSize("1e3", kEnglish), 1000.0f);
}

struct IntCase {
    const char *text;
    int32_t expected;
};

TEST(PlanFile, IntegersAreDecimalOrHexadecimalElseTheDefault)
{
    // Hexadecimal takes 0x or 0X and up to 32 bits, reinterpreted as int32, so 0xFFFFFFFF reads as
    // -1. Decimal must fit int32 exactly: 2147483648 fails, while the minimum, written as
    // -2147483647 - 1 because its positive literal would overflow, succeeds. A sign is allowed
    // only in decimal. An empty hex body, an inner blank, trailing characters, a fraction or a
    // prefix such as "$" all give the default.
    const IntCase cases[] = {
        {"0", 0},          {"42", 42},         {"-5", -5},
        {"+4", 4},         {"0x10", 16},       {"0XfF", 255},
        {"0xFFFFFFFF", -1}, {"0x7fffffff", 2147483647},
        {"-2147483648", -2147483647 - 1},   {"2147483647", 2147483647},
        // Not numbers: the default (77) comes back.
        {"", 77},          {"0x", 77},         {"0x100000000", 77},
        {"2147483648", 77}, {"1.5", 77},        {"abc", 77},
        {"12abc", 77},     {"-", 77},          {"0x-1", 77},
        {"0x 1", 77},      {"1 2", 77},        {"$10", 77},
    };
    // Streaming c.text names the input that failed, because the loop would otherwise hide which
    // row broke.
    for (const IntCase &c : cases)
        EXPECT_EQ(plans::ParseIniInteger(c.text, 77), c.expected) << c.text;
}

struct ReadCase {
    const char *keyLine; // "" for a section without that key
    // Each field is read out as int64_t so that one table can cover int, flag and float fields.
    std::function<int64_t(const TAutoStartParam &)> field;
    int64_t expected;
    const char *what;
};

TEST(PlanFile, ReaderAppliesEachKeysDefault)
{
    LocaleScope locale(kEnglish);
    using P = const TAutoStartParam &;
    const auto isAuto = [](P p) { return int64_t(p.bIsAuto); };
    const auto display = [](P p) { return int64_t(p.nDisplayType); };
    const auto length = [](P p) { return int64_t(p.EndType.nEndLength); };
    const auto exitApp = [](P p) { return int64_t(p.EndType.bExitApp); };
    const auto exitSystem = [](P p) { return int64_t(p.EndType.bExitSystem); };
    const auto startTime = [](P p) { return int64_t(p.StartType.StartTime.nTime); };
    const auto endTime = [](P p) { return int64_t(p.EndType.nEndTime); };
    const auto startType = [](P p) { return int64_t(p.StartType.nType); };
    // Multiplying by ten lets 2.5 compare as the integer 25. 2.5f * 10 is exact, so no rounding
    // enters.
    const auto sizeTimes10 = [](P p) { return int64_t(p.EndType.fEndSize * 10); };
    // Flags read as 0 or -1, any non-zero number counts as true, and unreadable text gives the
    // key's default. Length falls back to 300 when it is zero in any base or unreadable, but a
    // negative value is kept. DisplayType keeps values outside its usual range.
    const ReadCase cases[] = {
        {"", isAuto, 0, "missing IsAuto is false"},
        {"IsAuto=1", isAuto, -1, "true is stored as -1"},
        {"IsAuto=7", isAuto, -1, "any non-zero is true"},
        {"IsAuto=yes", isAuto, 0, "unreadable gives the default"},
        {"", display, 1, "missing DisplayType is hidden"},
        {"DisplayType=0", display, 0, ""},
        {"DisplayType=0x2", display, 2, ""},
        {"DisplayType=9", display, 9, "values outside the table are kept"},
        {"", length, 300, "missing Length"},
        {"Length=0", length, 300, "zero length"},
        {"Length=0x0", length, 300, "zero length in hexadecimal"},
        {"Length=-5", length, -5, "negative length is kept"},
        {"Length=junk", length, 300, "unreadable length"},
        {"", exitApp, -1, "missing ExitApp is true"},
        {"ExitApp=0", exitApp, 0, ""},
        {"ExitApp=?", exitApp, -1, ""},
        {"", exitSystem, 0, "missing ExitSystem is false"},
        {"ExitSystem=1", exitSystem, -1, ""},
        {"", startTime, -1, "missing StartTime is not set"},
        {"StartTime=86399", startTime, 86399, ""},
        {"", endTime, -1, "missing EndTime is not set"},
        {"", startType, 0, ""},
        {"StartType= 2 ", startType, 2, "blanks around a value"},
        {"", sizeTimes10, 0, "missing Size"},
        {"Size=2.5", sizeTimes10, 25, ""},
        {"Size=2,5", sizeTimes10, 0, "comma where the locale has a point"},
    };
    for (const ReadCase &c : cases) {
        // Each case builds a one-section file with Name=x and at most one key line. An empty
        // keyLine leaves only a blank line, so the key is absent.
        const QByteArray text = QByteArray("[Plan04]\r\nName=x\r\n") + c.keyLine + "\r\n";
        TAutoStartParam p;
        plans::ReadPlan(ProfileDocument::fromBytes(text), "Plan04", p);
        EXPECT_EQ(c.field(p), c.expected) << c.keyLine << " " << c.what;
    }
}

TEST(PlanFile, MissingSectionReadsAsAllDefaultsOfTheReader)
{
    // The test starts from SamplePlan, where every field is away from its default, so any field
    // ReadPlan fails to reset shows up.
    TAutoStartParam p = SamplePlan();
    plans::ReadPlan(ProfileDocument(), "Plan09", p);
    TAutoStartParam expected; // zero and empty ...
    expected.nDisplayType = 1; // ... except the keys with a default of their own
    expected.StartType.StartTime.nTime = -1;
    expected.EndType.nEndTime = -1;
    expected.EndType.nEndLength = 300;
    // Unlike DefaultAutoStartParam, this reader default leaves bIsAuto at 0 and not -1.
    expected.EndType.bExitApp = -1;
    EXPECT_TRUE(p == expected);
}

TEST(PlanFile, TextsKeepTheirContentAndLoseOnePairOfQuotes)
{
    // Outer blanks are trimmed before one matching pair of quotes is removed. Blanks inside the
    // quotes stay, as do mismatched quotes.
    const QByteArray text = "[Plan00]\r\nOutputDir=  \"/music/my rec\"  \r\n"
                            "FileName='%Y %M'\r\nSpyApp=\"/bin/a'\r\nStartDate=2024-13-99\r\n";
    TAutoStartParam p;
    // "PLAN00" finds "[Plan00]" because section lookup ignores case.
    plans::ReadPlan(ProfileDocument::fromBytes(text), "PLAN00", p);
    EXPECT_EQ(p.strOutputDir, "/music/my rec");
    EXPECT_EQ(p.strFormatName, "%Y %M");
    EXPECT_EQ(p.StartType.strSpyApp, "\"/bin/a'");
    EXPECT_EQ(p.StartType.StartTime.strDate, "2024-13-99"); // dates are neither checked nor converted
}

TEST(PlanFile, LineBreaksInAValueNeverInjectKeysOrSections)
{
    ProfileDocument doc;
    TAutoStartParam p = plans::DefaultAutoStartParam();
    // The value holds CR, LF and CRLF breaks around text that would look like a header and keys if
    // it reached the file unchanged.
    p.strOutputDir = "/music\r\n[Plan05]\r\nName=Injected\nIsAuto=0\r";
    plans::WritePlan(doc, "Plan00", "Evil\nName", p);
    const ProfileDocument reread = ProfileDocument::fromBytes(doc.toBytes());
    EXPECT_FALSE(reread.sectionHasKeys("Plan05"));
    // The single LF in the name becomes one blank.
    EXPECT_EQ(reread.value("Plan00", "Name", "?"), "Evil Name");
    // IsAuto stays "1", written from the default -1, so the IsAuto=0 inside the value never became
    // a key.
    EXPECT_EQ(reread.value("Plan00", "IsAuto", "?"), "1");
    EXPECT_FALSE(reread.value("Plan00", "OutputDir", "").contains('\n'));
    EXPECT_TRUE(reread.value("Plan00", "OutputDir", "").startsWith("/music"));
}

// This file was written by hand. It has a leading comment, extra [Main] keys and a TotalCount that
// does not match. Its plan numbers have gaps, a foreign section with its own comment sits between
// plans, Plan01's name is only blanks, and Plan02 holds an unknown key.
const char kGappedFile[] = "; written by hand\r\n"
                           "[Main]\r\n"
                           "EnableAuto=1\r\n"
                           "Owner=me\r\n"
                           "TotalCount=7\r\n"
                           "[Plan00]\r\n"
                           "Name=First\r\n"
                           "Length=60\r\n"
                           "[Foreign]\r\n"
                           "; keep me\r\n"
                           "Key=Value\r\n"
                           "[Plan01]\r\n"
                           "Name=   \r\n"
                           "[Plan02]\r\n"
                           "Name=Second\r\n"
                           "Extra=kept?\r\n"
                           "[Plan05]\r\n"
                           "Name=Third\r\n"
                           "IsAuto=1\r\n";

// Reads the named plan sections in number order, as the list loads them.
QVector<std::pair<QString, TAutoStartParam>> ReadNamedPlans(const ProfileDocument &doc)
{
    QVector<std::pair<QString, TAutoStartParam>> out;
    // Every index below kMaxPlans is scanned, so gaps in the numbering are simply skipped.
    for (int i = 0; i < plans::kMaxPlans; ++i) {
        const QString section = plans::PlanSectionName(i);
        const QString name = doc.value(section, "Name", "").trimmed();
        // A section is skipped if it has no keys or its name trims to empty. In kGappedFile this
        // drops Plan01, leaving Plan00, Plan02 and Plan05.
        if (!doc.sectionHasKeys(section) || name.isEmpty())
            continue;
        TAutoStartParam p;
        plans::ReadPlan(doc, section, p);
        out.push_back({name, p});
    }
    return out;
}

TEST(PlanFile, FullRewriteRenumbersThePlansAndKeepsForeignText)
{
    LocaleScope locale(kEnglish);
    ProfileDocument doc = ProfileDocument::fromBytes(kGappedFile);
    const auto loaded = ReadNamedPlans(doc);
    ASSERT_EQ(loaded.size(), 3);
    QVector<plans::NamedPlan> list;
    // NamedPlan holds a pointer into loaded, which stays alive until RewriteAllPlans has returned.
    for (const auto &plan : loaded)
        list.push_back({plan.first, &plan.second});
    plans::RewriteAllPlans(doc, list);

    const QString text = QString::fromUtf8(doc.toBytes());
    const ProfileDocument after = ProfileDocument::fromBytes(doc.toBytes());
    // TotalCount is replaced by the length of the list, so the hand-written 7 becomes 3.
    EXPECT_EQ(after.value("Main", "TotalCount", ""), "3");
    EXPECT_EQ(after.value("Main", "EnableAuto", ""), "1");
    EXPECT_EQ(after.value("Main", "Owner", ""), "me");
    EXPECT_EQ(after.value("Foreign", "Key", ""), "Value");
    // The text before the first header and the whole foreign section, comment included, stay where
    // they were.
    EXPECT_TRUE(text.startsWith("; written by hand\r\n[Main]\r\n"));
    EXPECT_TRUE(text.contains("[Foreign]\r\n; keep me\r\nKey=Value\r\n"));
    EXPECT_FALSE(text.contains("kept?")) << "keys of an erased plan section go with it";
    EXPECT_FALSE(after.sectionHasKeys("Plan05"));
    EXPECT_FALSE(after.sectionHasKeys("Plan03"));
    const char *names[] = {"First", "Second", "Third"};
    // The plans are renumbered Plan00 to Plan02 in list order, and each must read back equal to
    // what was loaded from its old section.
    for (int i = 0; i < 3; ++i) {
        const QString section = plans::PlanSectionName(i);
        EXPECT_EQ(after.value(section, "Name", "").toStdString(), names[i]);
        TAutoStartParam p;
        plans::ReadPlan(after, section, p);
        EXPECT_TRUE(p == loaded[i].second) << names[i];
    }
    // Exactly three plan headers remain, so no empty header is left behind from erased sections.
    EXPECT_EQ(text.count("[Plan0"), 3);
}

TEST(PlanFile, FullRewriteOfAnEmptyListLeavesNoPlanSection)
{
    ProfileDocument doc = ProfileDocument::fromBytes(kGappedFile);
    plans::RewriteAllPlans(doc, {});
    const ProfileDocument after = ProfileDocument::fromBytes(doc.toBytes());
    EXPECT_EQ(after.value("Main", "TotalCount", ""), "0");
    for (int i = 0; i < plans::kMaxPlans; ++i)
        EXPECT_FALSE(after.sectionHasKeys(plans::PlanSectionName(i)));
    // The raw bytes are checked as well, because sectionHasKeys would miss a header left with no
    // keys.
    EXPECT_FALSE(doc.toBytes().contains("[Plan"));
}

TEST(PlanFile, SinglePlanWriteTouchesOnlyItsSection)
{
    LocaleScope locale(kEnglish);
    ProfileDocument doc = ProfileDocument::fromBytes(kGappedFile);
    plans::WritePlan(doc, "Plan02", "Renamed", SamplePlan());
    const ProfileDocument after = ProfileDocument::fromBytes(doc.toBytes());
    // A single-plan write leaves [Main] alone, so the stale TotalCount of 7 survives.
    EXPECT_EQ(after.value("Main", "TotalCount", ""), "7");
    EXPECT_EQ(after.value("Plan02", "Name", ""), "Renamed");
    // Unknown keys in the rewritten section are kept.
    EXPECT_EQ(after.value("Plan02", "Extra", ""), "kept?");
    EXPECT_EQ(after.value("Plan05", "Name", ""), "Third");
    // Existing keys are rewritten where they stand, new ones follow them in the section.
    const QByteArray bytes = doc.toBytes();
    EXPECT_NE(bytes.indexOf("[Plan02]\r\nName=Renamed\r\nExtra=kept?\r\nIsAuto=1\r\n"), -1);
    // Every key added to Plan02 lands before the next header, so nothing spills into Plan05.
    EXPECT_LT(bytes.indexOf("ExitSystem=1"), bytes.indexOf("[Plan05]"));

    // A section not yet in the file goes to its end, whole and in key order.
    plans::WritePlan(doc, "Plan03", "Morning news", SamplePlan());
    // [Main] already exists here, so only the plan section is appended, and it matches the
    // fresh-file text exactly.
    EXPECT_TRUE(doc.toBytes().endsWith(kSampleSection));
}

struct ReserveCase {
    std::vector<int> inFile;
    std::vector<int> reserved;
    const char *expected;
};

TEST(PlanFile, SectionReservationSkipsWrittenAndReservedNames)
{
    // The result is the lowest index whose section neither has keys in the file nor is reserved.
    // Reserved means held by a listed plan that has not been saved yet. Worked case: the file has
    // 0, 1 and 3 and 2 is reserved, so 4 is the first free index.
    const ReserveCase cases[] = {
        {{}, {}, "Plan00"},
        {{0, 1, 3}, {}, "Plan02"},
        {{0, 1, 3}, {2}, "Plan04"},              // added before it was written
        {{0}, {1, 2}, "Plan03"},
        {{}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, "Plan19"},
    };
    for (const ReserveCase &c : cases) {
        QByteArray text;
        for (int i : c.inFile)
            text += "[" + plans::PlanSectionName(i).toLatin1() + "]\r\nName=p\r\n";
        // This trailing header has no keys, so Plan07 counts as free.
        text += "[Plan07]\r\n"; // a header without keys counts as absent
        QStringList reserved;
        for (int i : c.reserved)
            reserved << plans::PlanSectionName(i);
        const QString got = plans::AvailableSectionName(ProfileDocument::fromBytes(text), reserved);
        EXPECT_EQ(got.toStdString(), c.expected) << text.toStdString();
    }
}

TEST(PlanFile, ReservationWhenEverySectionIsWritten)
{
    QByteArray text;
    for (int i = 0; i < plans::kMaxPlans; ++i)
        text += "[" + plans::PlanSectionName(i).toLatin1() + "]\r\nName=p\r\n";
    const ProfileDocument doc = ProfileDocument::fromBytes(text);
    // When every section is written, the fallback is Plan19.
    EXPECT_EQ(plans::AvailableSectionName(doc, {}), "Plan19");
    // Reserving other sections does not change that fallback.
    EXPECT_EQ(plans::AvailableSectionName(doc, {"Plan00", "Plan05"}), "Plan19");
    // Plan19 belongs to a listed plan: hand out a section no listed plan holds.
    QStringList listed;
    for (int i = 0; i < plans::kMaxPlans; ++i) {
        if (i != 4)
            listed << plans::PlanSectionName(i);
    }
    // Plan19 is itself listed here, so the first section no listed plan holds is handed out, even
    // though the file already has keys under it.
    EXPECT_EQ(plans::AvailableSectionName(doc, listed), "Plan04");
}

struct NameCase {
    const char *pattern; // nullptr: the key is missing
    std::vector<const char *> listed;
    const char *expected;
};

TEST(PlanNames, DefaultNameIsTheFirstFreeNumberFromCountPlusOne)
{
    const NameCase cases[] = {
        {"Plan %d", {}, "Plan 1"},
        {"Plan %d", {"Plan 1", "Plan 3"}, "Plan 4"},
        {"Plan %d", {"Plan 3"}, "Plan 2"},
        {"Plan %d", {"PLAN 2"}, "Plan 3"},           // A to Z compare without case
        {"Pl\xC3\xA4n %d", {"PL\xC3\x84N 2"}, "Pl\xC3\xA4n 2"}, // other letters must match
        {"Plan %d", {" Plan 2"}, "Plan 2"},          // no trimming
        {"New plan", {}, "New plan"},                // no number: the pattern itself ...
        {"New plan", {"NEW PLAN"}, "New plan 2"},    // ... numbered once it is taken
        {"New plan", {"New plan", "New plan 2"}, "New plan 3"},
        {"%%d plan", {"%%d plan"}, "%%d plan 2"}, // an escaped number is no placeholder
        {nullptr, {"???"}, "??? 2"},
    };
    for (const NameCase &c : cases) {
        // A fresh environment per case lets each window load its own language file.
        TestEnvironment env;
        QByteArray lang = "[Main]\r\nTitle=T\r\n";
        if (c.pattern)
            lang += QByteArray("strNewPlan=") + c.pattern + "\r\n";
        env.writeProgramFile("Lang/AutoSettings_English.dat", lang);
        TfrmMain w;
        // The plan list is found by its object name, and the test fills it directly.
        auto *list = w.findChild<QListWidget *>("lvPlan");
        ASSERT_NE(list, nullptr);
        for (const char *name : c.listed)
            list->addItem(QString::fromUtf8(name));
        EXPECT_EQ(w.GetDefaultPlanName().toStdString(), c.expected)
            << (c.pattern ? c.pattern : "(missing)");
        list->clear();
    }
}

TEST(SettingsFile, LivesInTheWindowsDirectory)
{
    TestEnvironment env;
    TfrmMain w;
    EXPECT_EQ(w.GetAutoConfigFile(), env.settingsFile());
}

TEST(SettingsFile, WindowMethodsReadAndWriteTheFile)
{
    TestEnvironment env;
    LocaleScope locale(kEnglish);
    TfrmMain w;
    TAutoStartParam plan = SamplePlan();
    // The save writes straight through to the settings file, whose whole content must equal the
    // fresh-file text.
    ASSERT_TRUE(w.SaveSettingsToConfig("Plan03", "Morning news", &plan));
    EXPECT_EQ(ReadFileBytes(env.settingsFile()).toStdString(),
              std::string("[Main]\r\nEnableAuto=1\r\n") + kSampleSection);

    TAutoStartParam read;
    EXPECT_TRUE(w.GetConfigToSettings("Plan03", &read));
    plan.EndType.bExitSystem = -1;
    EXPECT_TRUE(read == plan);
    // A null record gives false.
    EXPECT_FALSE(w.GetConfigToSettings("Plan03", nullptr));
    EXPECT_TRUE(w.GetConfigToSettings("Plan11", &read)); // missing section: defaults, still true
    EXPECT_EQ(read.EndType.nEndLength, 300);
    // Plan03 now has keys in the file and nothing is listed, so Plan00 is the first free section.
    EXPECT_EQ(w.GetAvailableSectionName(), "Plan00");
    // A successful save shows no message box.
    EXPECT_TRUE(platform::Dialogs::shownMessages().isEmpty());
}

// Makes every write beyond a few bytes fail, as a full disk would, for one scope.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // SIGXFSZ is ignored because its default action ends the process. With it ignored, a write
        // past the limit fails with an error instead.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // The limit is copied so the hard limit stays as it was, and only the soft limit is
        // lowered.
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The old limit goes back first, so the old handler is never in place while the lowered
        // limit still applies.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST(SettingsFile, ARefusedWriteLeavesTheFileWholeAndSaysSo)
{
    TestEnvironment env;
    const QByteArray original = kGappedFile;
    // The original file is larger than the 64-byte limit used below.
    WriteFileBytes(env.settingsFile(), original);
    TfrmMain w;
    TAutoStartParam plan = SamplePlan();
    {
        FileSizeLimit limit(64);
        EXPECT_FALSE(w.SaveSettingsToConfig("Plan02", "Second", &plan));
    }
    // The file is unchanged byte for byte, so a refused save does not truncate it or write it
    // partly.
    EXPECT_EQ(ReadFileBytes(env.settingsFile()), original);
    ASSERT_EQ(platform::Dialogs::shownMessages().size(), 1);
    EXPECT_EQ(platform::Dialogs::shownMessages()[0].text,
              "Unable to write to " + env.settingsFile());
    EXPECT_EQ(platform::Dialogs::shownMessages()[0].caption, ApplicationTitle());

    auto *list = w.findChild<QListWidget *>("lvPlan");
    // SaveAllPlansToConfig reads each row's record from a TPlanParam pointer stored as a quintptr
    // under Qt::UserRole.
    auto *item = new QListWidgetItem("Only plan", list);
    auto *record = new TPlanParam{"Plan00", plan};
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
    {
        FileSizeLimit limit(64);
        EXPECT_FALSE(w.SaveAllPlansToConfig());
    }
    EXPECT_EQ(ReadFileBytes(env.settingsFile()), original);
    EXPECT_EQ(platform::Dialogs::shownMessages().size(), 2);
    // Only the settings file remains in the folder, so a failed rewrite leaves no temporary file,
    // hidden ones included.
    const QStringList leftovers =
        QDir(env.windowsDir()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(leftovers, QStringList{"zkAutoSettings.dat"});

    // Without the limit the same rewrite goes through.
    EXPECT_TRUE(w.SaveAllPlansToConfig());
    const ProfileDocument after = ProfileDocument::load(env.settingsFile());
    EXPECT_EQ(after.value("Plan00", "Name", ""), "Only plan");
    EXPECT_EQ(after.value("Main", "TotalCount", ""), "1");
    // The list is emptied before the window goes out of scope.
    w.ClearlvPlan();
}

} // namespace
