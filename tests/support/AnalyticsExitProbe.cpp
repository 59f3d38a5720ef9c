// A process that ends while its uploads are in flight. Arguments: the collector's port, the
// CA file, and how to end: "return" (from main), "exit" (std::exit) or "stop" (stop the
// worker as the window's tear-down does, then return). It posts two points to its own
// worker and one event, says "posted", and ends once a line arrives on standard input.
#include "analytics/AnalyticsSettings.h"
#include "analytics/Unit_UploadPoint.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    QCoreApplication app(argc, argv);
    analytics::TAnalyticsSettings settings;
    settings.strHost = QStringLiteral("127.0.0.1");
    settings.nPort = std::atoi(argv[1]);
    settings.strExtraCaFile = QString::fromLocal8Bit(argv[2]);
    settings.nConnectTimeoutMs = 5000;
    settings.nReadTimeoutMs = 60000; // far beyond the parent's patience: ending must not wait
    analytics::SetAnalyticsSettingsOverride(settings);

    TThreadUploadPoint *worker = CreateUploadThread(QStringLiteral("UA-EXIT-1"));
    TUploadPointInfo point;
    point.szEventName = QStringLiteral("event");
    point.szClientID = QStringLiteral("probe");
    point.szEventCategory = QStringLiteral("Exit");
    point.szEventAction = QStringLiteral("in flight");
    if (!PostUploadPoint(worker, &point))
        return 3;
    point.szEventAction = QStringLiteral("queued");
    if (!PostUploadPoint(worker, &point))
        return 3;
    PostAnalyticsEvent(QStringLiteral("Exit"), QStringLiteral("event worker"));

    std::cout << "posted" << std::endl;
    std::string line;
    std::getline(std::cin, line);

    const char *mode = argv[3];
    if (std::strcmp(mode, "exit") == 0)
        std::exit(0);
    if (std::strcmp(mode, "stop") == 0)
        StopUploadThread(worker);
    return 0;
}
