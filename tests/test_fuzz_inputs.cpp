// Every input a fuzz target ever failed on, and the seeds, run through the fuzz targets'
// own checks; plus the faults they found, driven through the real window.
#include "app/MainFrm.h"
#include "fuzz/FuzzCheck.h"
#include "platform/ProfileDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowDriver.h"

#include <QDir>
#include <QFileInfo>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

// The fuzz targets' entry points, renamed apart when built into this test.
extern "C" int FuzzProfileOneInput(const uint8_t *data, size_t size);
extern "C" int FuzzPlansOneInput(const uint8_t *data, size_t size);
extern "C" int FuzzLangOneInput(const uint8_t *data, size_t size);

namespace {

using testing_support::ReadFileBytes;
using testing_support::TestEnvironment;
using testing_support::WindowDriver;
using testing_support::WriteFileBytes;

struct Input {
    std::string name;
    int (*entry)(const uint8_t *, size_t);
    QString path;
};

void PrintTo(const Input &input, std::ostream *os) { *os << input.path.toStdString(); }

std::vector<Input> Inputs()
{
    const struct {
        const char *folder;
        int (*entry)(const uint8_t *, size_t);
    } targets[] = {{"profile", FuzzProfileOneInput},
                   {"plans", FuzzPlansOneInput},
                   {"lang", FuzzLangOneInput}};
    std::vector<Input> out;
    const QString root = QStringLiteral(AUTOSETTINGS_SOURCE_DIR);
    for (const auto &t : targets) {
        for (const QString &where : {root + "/tests/fuzz-inputs/", root + "/fuzz/corpus/"}) {
            const QDir dir(where + t.folder);
            for (const QFileInfo &f : dir.entryInfoList(QDir::Files, QDir::Name)) {
                std::string name = std::string(t.folder) + "_" +
                                   (where.endsWith("corpus/") ? "seed_" : "") +
                                   f.completeBaseName().toStdString();
                for (char &c : name) {
                    if (!std::isalnum(static_cast<unsigned char>(c)))
                        c = '_';
                }
                out.push_back({name, t.entry, f.filePath()});
            }
        }
    }
    return out;
}

std::vector<std::string> *failures = nullptr;

void RecordFailure(const char *file, int line, const char *check)
{
    failures->push_back(std::string(file) + ":" + std::to_string(line) + ": " + check);
}

class FuzzInput : public ::testing::TestWithParam<Input>
{
};

TEST_P(FuzzInput, HoldsTheFuzzTargetsChecks)
{
    TestEnvironment env;
    const QByteArray bytes = ReadFileBytes(GetParam().path);
    ASSERT_FALSE(bytes.isEmpty()) << GetParam().path.toStdString();
    std::vector<std::string> found;
    failures = &found;
    fuzzing::failureHook = RecordFailure;
    GetParam().entry(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    fuzzing::failureHook = nullptr;
    failures = nullptr;
    for (const std::string &f : found)
        ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(Kept, FuzzInput, ::testing::ValuesIn(Inputs()),
                         [](const ::testing::TestParamInfo<Input> &i) { return i.param.name; });

// Found by fuzz_plans: a plan whose name reads as "" (written '""' in the file, or typed so)
// was saved as Name="" by OK, which reads back empty, and the plan was gone on reopening.
TEST(FuzzFinding, PlanNamedByQuotesSurvivesOkAndReopen)
{
    TestEnvironment env;
    WriteFileBytes(env.settingsFile(), "[Main]\r\nEnableAuto=1\r\n[Plan00]\r\nName='\"\"'\r\n"
                                       "[Plan01]\r\nName=Evening\r\nOutputDir=' /srv/rec '\r\n");
    WindowDriver ui;
    ui.open();
    ASSERT_EQ(ui.captions(), QStringList({"\"\"", "Evening"}));
    ui.click("btnOK");
    ui.destroy();
    ui.open();
    EXPECT_EQ(ui.captions(), QStringList({"\"\"", "Evening"}));
    ui.destroy();
    const QByteArray written = ReadFileBytes(env.settingsFile());
    EXPECT_TRUE(written.contains("\r\nName=\"\"\"\"\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("\r\nOutputDir=\" /srv/rec \"\r\n")) << written.constData();
}

// Found by fuzz_plans: erasing the plan sections left a line that opens with the bytes FF FE
// first in an 8-bit file; the next load took the file for UTF-16 and every plan was gone.
TEST(FuzzFinding, ErasingLinesNeverLeavesAUtf16SignatureFirst)
{
    using platform::ProfileDocument;
    ProfileDocument doc = ProfileDocument::fromBytes(
        QByteArray("[Plan00]\r\nName=Morning\r\n\xFF\xFE; kept\r\n[Main]\r\nTotalCount=1\r\n"));
    doc.eraseSection("Plan00");
    const QByteArray written = doc.toBytes();
    EXPECT_FALSE(written.startsWith("\xFF\xFE"));
    const ProfileDocument again = ProfileDocument::fromBytes(written);
    EXPECT_EQ(again.encoding(), ProfileDocument::Encoding::Local8Bit);
    EXPECT_EQ(again.value("Main", "TotalCount", "?"), "1");
    EXPECT_EQ(again.toBytes(), written);
}

} // namespace
