/*
 * Builds the analytics settings from three sources: the built-in values of TAnalyticsSettings, the
 * settings file beside the program (replacing values key by key), or a process-wide override that
 * replaces them all. LoadAnalyticsSettings reads the file through two small helpers. Each helper
 * keeps the built-in value when a key is missing, empty or out of range. CurrentAnalyticsSettings
 * checks the override under its mutex first and otherwise reads the file anew on every call.
 * CollectUrl and HostHeader turn one settings value into the request's URL and Host header, and
 * both bracket an IPv6 host when a port follows it.
 */
#include "analytics/AnalyticsSettings.h"

#include "platform/ProfileDocument.h"
#include "platform/SystemPaths.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>
#include <optional>

namespace analytics
{

namespace
{

// An empty optional means no override, and CurrentAnalyticsSettings then falls back to the file.
struct Override {
    std::mutex mutex;
    std::optional<TAnalyticsSettings> settings;
};
Override &settingsOverride()
{
    // A function-local static is built on first use, and its construction is thread-safe under the
    // language's rules.
    static Override o;
    return o;
}

// Any scheme other than http (compared without case) counts as 443. For example, "HTTP" gives 80
// and "ftp" gives 443.
int defaultPort(const QString &scheme)
{
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ? 80 : 443;
}

// An IPv6 literal needs brackets wherever a port may follow it.
QString hostForAuthority(const QString &host)
{
    // For example, "::1" becomes "[::1]", while "[::1]" and "example.org" are returned unchanged.
    return host.contains(':') && !host.startsWith('[') ? '[' + host + ']' : host;
}

void readText(const platform::ProfileDocument &doc, const char *key, QString &value)
{
    // An empty value and a missing key look the same here, so both leave the built-in value in
    // place.
    const QString text = doc.value(QLatin1String(kSettingsSection), QLatin1String(key), QString());
    if (!text.isEmpty())
        value = text;
}

void readNumber(const platform::ProfileDocument &doc, const char *key, int min, int max, int &value)
{
    bool ok = false;
    const int n =
        doc.value(QLatin1String(kSettingsSection), QLatin1String(key), QString()).toInt(&ok);
    // A value that is not a whole number or lies outside [min, max] leaves value unchanged. For
    // example, a Port of 70000 keeps 0.
    if (ok && n >= min && n <= max)
        value = n;
}

} // namespace

QString CollectUrl(const TAnalyticsSettings &settings)
{
    QString url = settings.strScheme + QLatin1String("://") + hostForAuthority(settings.strHost);
    if (settings.nPort > 0)
        url += ':' + QString::number(settings.nPort);
    return url + settings.strPath;
}

QString HostHeader(const TAnalyticsSettings &settings)
{
    // For example, https with port 443 gives just the host, and port 8443 gives "host:8443". A
    // host returned alone keeps no added brackets.
    if (settings.nPort <= 0 || settings.nPort == defaultPort(settings.strScheme))
        return settings.strHost;
    return hostForAuthority(settings.strHost) + ':' + QString::number(settings.nPort);
}

TAnalyticsSettings LoadAnalyticsSettings(const QString &path)
{
    TAnalyticsSettings s;
    // Without a file, every built-in value stands.
    if (!QFileInfo(path).isFile())
        return s;
    const platform::ProfileDocument doc = platform::ProfileDocument::load(path);
    readText(doc, "Scheme", s.strScheme);
    readText(doc, "Host", s.strHost);
    readNumber(doc, "Port", 0, 65535, s.nPort);
    readText(doc, "Path", s.strPath);
    // A Path of "collect" becomes "/collect". The built-in path already passes this check.
    if (!s.strPath.startsWith('/'))
        s.strPath.prepend('/');
    readText(doc, "NorvikPropertyId", s.strNorvikPropertyId);
    readText(doc, "TalmeraPropertyId", s.strTalmeraPropertyId);
    readText(doc, "ExtraCAFile", s.strExtraCaFile);
    if (!s.strExtraCaFile.isEmpty() && QFileInfo(s.strExtraCaFile).isRelative())
        s.strExtraCaFile = platform::ProgramRelativePath(s.strExtraCaFile);
    // Each time-out must lie between 1 ms and ten minutes.
    readNumber(doc, "ConnectTimeoutMs", 1, 600000, s.nConnectTimeoutMs);
    readNumber(doc, "ReadTimeoutMs", 1, 600000, s.nReadTimeoutMs);
    return s;
}

QString AnalyticsSettingsFile()
{
    return platform::ProgramDirectory() + QLatin1String(kSettingsFileName);
}

TAnalyticsSettings CurrentAnalyticsSettings()
{
    {
        Override &o = settingsOverride();
        std::lock_guard<std::mutex> lock(o.mutex);
        if (o.settings)
            return *o.settings;
    }
    // The lock is already released here, so reading the file never holds the override's mutex.
    return LoadAnalyticsSettings(AnalyticsSettingsFile());
}

void SetAnalyticsSettingsOverride(const TAnalyticsSettings &settings)
{
    Override &o = settingsOverride();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.settings = settings;
}

void ClearAnalyticsSettingsOverride()
{
    Override &o = settingsOverride();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.settings.reset();
}

} // namespace analytics
