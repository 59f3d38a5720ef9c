// Tearing the window down frees what it holds, however it ends. Under the sanitizer suite
// LeakSanitizer checks right after each case, so a leak is charged to the case that made it.
#include "app/MainFrm.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowDriver.h"

#include <QByteArray>

#if defined(__SANITIZE_ADDRESS__)
#define AUTOSETTINGS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AUTOSETTINGS_LSAN 1
#endif
#endif
#ifdef AUTOSETTINGS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using testing_support::TestEnvironment;
using testing_support::WindowDriver;
using testing_support::WriteFileBytes;

QByteArray Plans(int count)
{
    QByteArray text = "[Main]\r\nEnableAuto=1\r\n";
    for (int i = 0; i < count; ++i)
        text += "[Plan" + QByteArray::number(i).rightJustified(2, '0') + "]\r\nName=Plan " +
                QByteArray::number(i + 1) + "\r\nEndType=2\r\nLength=600\r\n";
    return text;
}

// No leak so far, as LeakSanitizer sees it; always true without the sanitizers.
bool NoLeaks()
{
#ifdef AUTOSETTINGS_LSAN
    return __lsan_do_recoverable_leak_check() == 0;
#else
    return true;
#endif
}

// Found by the sanitizer suite: a window destroyed without being closed (a test, or an
// application that quits with the window open) leaked every plan record of its list.
TEST(Teardown, AWindowDestroyedWhileOpenFreesItsPlans)
{
    TestEnvironment env;
    WriteFileBytes(env.settingsFile(), Plans(19));
    WindowDriver ui;
    ui.open();
    ui.click("btnAddPlan"); // records made by loading and by adding
    ASSERT_EQ(ui.list()->count(), 20);
    ui.destroy();
    EXPECT_TRUE(NoLeaks());
}

TEST(Teardown, AWindowClosedThenDestroyedFreesItsPlans)
{
    TestEnvironment env;
    WriteFileBytes(env.settingsFile(), Plans(20));
    WindowDriver ui;
    ui.open();
    ui.click("btnCancel");
    EXPECT_FALSE(ui.window().isVisible());
    ui.destroy();
    EXPECT_TRUE(NoLeaks());
}

} // namespace
