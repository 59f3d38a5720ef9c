// The window's settings-file methods: each loads the file anew, works on it and commits
// once, so no handle or cache outlives the operation.
#include "app/Global.h"
#include "app/MainFrm.h"
#include "controls/PlanListView.h"
#include "plans/PlanConfig.h"
#include "platform/Dialogs.h"
#include "platform/ProfileDocument.h"
#include "platform/SystemPaths.h"

#include <QListWidget>

void TfrmMain::GetDefaultParam(PAutoStartParam pParam)
{
    // A null pointer is ignored.
    if (!pParam)
        return;
    *pParam = plans::DefaultAutoStartParam();
}

QString TfrmMain::GetDefaultPlanName()
{
    // Checks against every listed name, ignoring case for A to Z only.
    const auto taken = [this](const QString &name) {
        for (int i = 0; i < lvPlan->count(); ++i) {
            if (plans::SameNameIgnoringAsciiCase(lvPlan->item(i)->text(), name))
                return true;
        }
        return false;
    };
    // Numbering starts past the list size: with two plans and a template "New plan %d" the first
    // try is "New plan 3", then 4, 5 and so on until a name is free.
    for (int n = lvPlan->count() + 1;; ++n) {
        const QString pattern = GetLangString(g_strLangFile, QStringLiteral("Main"),
                                              QStringLiteral("strNewPlan"), QStringLiteral("???"));
        bool numbered = false;
        QString name = FormatLangTemplate(pattern, QStringLiteral("%d"), QString::number(n), &numbered);
        // A pattern without its number would repeat forever: number it ourselves.
        if (!numbered && taken(name))
            name = pattern + QLatin1Char(' ') + QString::number(n);
        if (!taken(name))
            return name;
    }
}

QString TfrmMain::GetAutoConfigFile()
{
    return platform::WindowsDirectory() + QLatin1String(plans::kConfigFileName);
}

void TfrmMain::ReportWriteError(const QString &file)
{
    platform::Dialogs::messageBox(this, QStringLiteral("Unable to write to %1").arg(file),
                                  ApplicationTitle(), platform::MsgButtons::Ok,
                                  platform::MsgIcon::Error);
}

bool TfrmMain::SaveSettingsToConfig(const QString &strSection, const QString &strPlanName,
                                    PAutoStartParam pParam)
{
    if (!pParam)
        return false;
    const QString file = GetAutoConfigFile();
    platform::ProfileDocument doc = platform::ProfileDocument::load(file);
    // Only this plan's keys and EnableAuto are set in the freshly loaded document before it is
    // saved once; a failed save shows an error and returns false.
    plans::WritePlan(doc, strSection, strPlanName, *pParam);
    if (!doc.save(file)) {
        ReportWriteError(file);
        return false;
    }
    return true;
}

bool TfrmMain::GetConfigToSettings(const QString &strPlanName, PAutoStartParam pParam)
{
    if (!pParam)
        return false;
    // The name passed is used as the section; a missing section reads as ReadPlan's defaults, and
    // the call still returns true.
    plans::ReadPlan(platform::ProfileDocument::load(GetAutoConfigFile()), strPlanName, *pParam);
    return true;
}

QString TfrmMain::GetAvailableSectionName()
{
    QStringList reserved;
    for (int i = 0; i < lvPlan->count(); ++i) {
        // Items without a plan record reserve nothing.
        if (const PPlanParam plan = PlanOf(lvPlan->item(i)))
            reserved << plan->strSectionName;
    }
    return plans::AvailableSectionName(platform::ProfileDocument::load(GetAutoConfigFile()),
                                       reserved);
}

bool TfrmMain::SaveAllPlansToConfig()
{
    QVector<plans::NamedPlan> list;
    for (int i = 0; i < lvPlan->count(); ++i) {
        const QListWidgetItem *item = lvPlan->item(i);
        if (const PPlanParam plan = PlanOf(item))
            list.push_back({item->text(), &plan->AutoStartParam});
    }
    const QString file = GetAutoConfigFile();
    platform::ProfileDocument doc = platform::ProfileDocument::load(file);
    // Sections are numbered by list position, e.g. the third listed plan lands in Plan02 whatever
    // strSectionName its record holds.
    plans::RewriteAllPlans(doc, list);
    if (!doc.save(file)) {
        ReportWriteError(file);
        return false;
    }
    return true;
}
