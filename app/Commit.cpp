// OK, Apply and Cancel, and the hand-off to the recorder's scheduling service.
#include "app/MainFrm.h"
#include "controls/PlanListView.h"
#include "platform/DebugOutput.h"
#include "platform/ServiceCtrl.h"

#include <QCheckBox>
#include <QListWidget>

void TfrmMain::btnOKClick()
{
    // With a selected plan, its editor values are saved into that plan's record first. If that
    // save fails, OK stops here: nothing is written to the settings file and the window stays
    // open.
    if (QListWidgetItem *item = lvPlan->currentItem(); item && item->isSelected()) {
        if (const PPlanParam plan = PlanOf(item)) {
            if (!SaveCurrentPlanParam(chkAudo->isChecked(), plan))
                return;
        }
    }
    // Only after every plan has been rewritten does the service get the hand-off and the window
    // close. A failed write keeps the window open.
    if (!SaveAllPlansToConfig())
        return;
    ServiceHandOff();
    close();
}

void TfrmMain::btnApplyClick()
{
    QListWidgetItem *item = lvPlan->currentItem();
    // Apply works only on a selected plan. With none selected, it does nothing at all.
    const PPlanParam plan = item && item->isSelected() ? PlanOf(item) : nullptr;
    if (!plan)
        return;
    if (!SaveCurrentPlanParam(chkAudo->isChecked(), plan))
        return;
    // Unlike OK, only this plan's section is written, under the plan's current list text.
    if (!SaveSettingsToConfig(plan->strSectionName, item->text(), &plan->AutoStartParam))
        return;
    ServiceHandOff();
}

void TfrmMain::btnCancelClick()
{
    close();
}

void TfrmMain::ServiceHandOff()
{
    platform::ServiceCtrl service;
    // Problems with the service are only written to debug output. The callers carry on regardless,
    // so OK still closes the window.
    if (!service.isAvailable()) {
        platform::OutputDebugLine(service.problem());
        return;
    }
    if (service.IsInstalled() == 0)
        service.InstallService(0);
    service.RunService();
    if (service.SendDataToSer(u"xxxxx") == 0)
        platform::OutputDebugLine(QStringLiteral("SendDataToSer Failed"));
}
