#pragma once

#include <QString>

namespace analytics
{

// Built-in values; the settings file beside the program may replace each of them.
inline constexpr const char *kDefaultScheme = "https";
inline constexpr const char *kDefaultHost = "www.google-analytics.com";
inline constexpr const char *kDefaultPath = "/collect";
inline constexpr const char *kDefaultNorvikPropertyId = "UA-10000001-1"; // first brand
inline constexpr const char *kDefaultTalmeraPropertyId = "UA-10000002-1";
inline constexpr int kDefaultConnectTimeoutMs = 5000;
inline constexpr int kDefaultReadTimeoutMs = 10000;
inline constexpr int kDefaultStopPauseMs = 800;

// The settings file: its name in the program's folder and its one section.
inline constexpr const char *kSettingsFileName = "Analytics.ini";
inline constexpr const char *kSettingsSection = "Analytics";

struct TAnalyticsSettings {
    QString strScheme = QString::fromLatin1(kDefaultScheme); // only "https" is ever sent
    QString strHost = QString::fromLatin1(kDefaultHost);
    int nPort = 0; // 0: the scheme's own port
    QString strPath = QString::fromLatin1(kDefaultPath);
    QString strNorvikPropertyId = QString::fromLatin1(kDefaultNorvikPropertyId);
    QString strTalmeraPropertyId = QString::fromLatin1(kDefaultTalmeraPropertyId);
    // PEM certificates trusted in addition to the system's store (tests use their own CA).
    QString strExtraCaFile;
    int nConnectTimeoutMs = kDefaultConnectTimeoutMs;
    int nReadTimeoutMs = kDefaultReadTimeoutMs;
    // The window's pause before it stops its worker. Not a key of the file: only the
    // tests' override changes it, so that windows made by tests close quickly.
    int nStopPauseMs = kDefaultStopPauseMs;
};

// The collection URL: scheme://host[:port]/path.
QString CollectUrl(const TAnalyticsSettings &settings);
// The "Host" header's value: the host, with the port when it is not the scheme's own.
QString HostHeader(const TAnalyticsSettings &settings);

// Reads a settings file; missing keys, and values that are empty or out of range, keep
// their built-in values. A relative CA file name is taken from the program's folder.
TAnalyticsSettings LoadAnalyticsSettings(const QString &path);
// The program's folder joined with kSettingsFileName.
QString AnalyticsSettingsFile();
// The override when one is set, otherwise the settings file read anew.
TAnalyticsSettings CurrentAnalyticsSettings();

// Tests replace the file with settings of their own.
void SetAnalyticsSettingsOverride(const TAnalyticsSettings &settings);
void ClearAnalyticsSettingsOverride();

} // namespace analytics
