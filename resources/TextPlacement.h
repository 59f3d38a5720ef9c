#pragma once

class QLabel;
class QWidget;

// A label wider than its room becomes a fixed box of two lines: Limit wide, Height high,
// at Top. All three are design pixels; strictly wider only, a label exactly Limit wide
// keeps its one line.
struct TWrapRule {
    int limit;
    int height;
    int top;
};
inline constexpr TWrapRule kWrapPlan{130, 32, 35};          // lblPlan
inline constexpr TWrapRule kWrapEndTypeLength{135, 32, 25}; // lblEndType_Length
inline constexpr TWrapRule kWrapEndTypeSize{150, 32, 25};   // lblEndType_Size
inline constexpr TWrapRule kWrapEndTypeApp{200, 32, 57};    // lblEndType_App

void ApplyWrapRule(QLabel *label, const TWrapRule &rule);

// The controls whose places follow the widths of the texts, and those they are measured
// against; all in the coordinates of their group panel.
struct TTextPlacement {
    // Start group.
    QWidget *lblStartOpenApp, *Shape4, *edStartOpenApp, *btnBrowserStartApp;
    QWidget *Shape3, *edStartOpenUrl, *btnOpenStartUrl;
    // Stop group, first row.
    QWidget *edEndSize, *lblEndType_Size, *imgEndType_Size, *lblEndType_NoEnd;
    QWidget *imgEndType_Length, *lblEndType_Length, *dtpEndLength, *Label2;
    // Stop group, second row.
    QWidget *dtpEndDate, *lblEndType_Time, *imgEndType_Time, *lblEndType_App;
    QWidget *Shape7, *edEndApp, *btnBrowserEndApp;
    // Output group.
    QWidget *lblAutoOutputDir, *Shape1, *edAutoOutputDir, *btnBrowserAutoOutputDir;
    QWidget *lblAutoOutputName, *Shape2, *edAutoOutputName, *btnHelpAutoOutputName;
};

// The 25 placement steps that follow the texts: frames and edits after their labels, the
// stop group's rows laid out from the right with the length group centred in the gap.
void PlaceTextDependentControls(const TTextPlacement &c);
