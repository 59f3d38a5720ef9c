/*
 * Holds test data only: one constant table that pairs each language-file section with the key
 * names a test expects in it. No code acts on the table here.
 */
#pragma once

// Every key a language file must hold, by section: the window's texts, its messages, the
// brand and the naming-rule help window.

#include <utility>
#include <vector>

namespace testing_support {

// Declared inline, so every test file that includes this header shares this single array instead
// of holding its own copy. The strings are literals that live for the whole run. Title occurs
// under both Main and frmFormatDes, so a key is unique only together with its section.
inline const std::pair<const char *, std::vector<const char *>> kLanguageKeys[] = {
    {"Main",
     {"Title",
      "chkAudo",
      "gbPlan",
      "gbStartSettings",
      "rdStartUseTime",
      "cmbStartUstTime_Type_0",
      "cmbStartUstTime_Type_1",
      "cmbStartUstTime_Type_2",
      "chkSun",
      "chkMon",
      "chkTun",
      "chkWen",
      "chkThu",
      "chkFri",
      "chkSat",
      "lblOpenTip",
      "chkStartOpenApp",
      "chkStartOpenUrl",
      "rdStartUseApp",
      "gbStopSettings",
      "rdEndType_NoEnd",
      "rdEndType_Length",
      "rdEndType_Size",
      "rdEndType_App",
      "rdEndType_Time",
      "lblEndRecordTip",
      "chkEndRecord_ExitSelf",
      "chkEndRecord_ExitSystem",
      "gbOutput",
      "rdOutputType_Normal",
      "rdOutputType_New",
      "lblAutoOutputDir",
      "lblAutoOutputName",
      "gbDisplayType",
      "rdDisplaySelf",
      "rdMinSelf",
      "rdHideSelf",
      "btnOK",
      "btnCancel",
      "btnApply",
      "lblAudo",
      "strNewPlan",
      "strDeletePlan",
      "strClearPlan",
      "strDefaultName"}},
    {"msgMain",
     {"strErrorExistsPlanName", "strErrorEndDate", "strErrorEndTime", "strErrorSpyApp",
      "strStopError_NoLength", "strStopError_NoSize", "strStopError_NoApp", "strErrorOutput_Dir",
      "strErrorOutput_FileName"}},
    {"Product", {"Company Name"}},
    {"frmFormatDes", {"Title", "lblDes1", "lblDes2", "lblDes3", "lblDes4", "lblDes5", "lblDes6"}},
};

} // namespace testing_support
