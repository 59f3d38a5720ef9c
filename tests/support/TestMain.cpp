#include "analytics/AnalyticsSettings.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Qt works in device pixels, as the program itself does.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::RegisterLayoutFonts();
    platform::Dialogs::setScripted(true);
    // Windows made by tests skip the 800 ms pause before stopping their analytics worker,
    // and a worker never reaches the real endpoint: nothing listens on the loopback's
    // discard port, so a stray upload fails with its debug line.
    analytics::TAnalyticsSettings analyticsForTests;
    analyticsForTests.strHost = QStringLiteral("127.0.0.1");
    analyticsForTests.nPort = 9;
    analyticsForTests.nStopPauseMs = 0;
    analytics::SetAnalyticsSettingsOverride(analyticsForTests);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
