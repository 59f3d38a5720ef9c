#pragma once

#include <QColor>
#include <QString>

// Process-wide values, set while the window is created.
extern double g_fScale;              // screen pixels per inch / 96
extern QString g_strTempPath;        // per-run temporary folder, ending with a separator
extern QString g_strLangFile;        // language file, relative to the program's folder
extern QString g_strImagePath;       // skin folder, ending with a separator
// Analytics property of the brand; built in: the first brand's default id (the brands' ids
// are analytics settings).
extern QString g_strGoogleProductID;

// Reads one text of the language file; a missing file, section or key, or an empty
// value gives Default ("???" when Default is empty). The file is read anew every call.
QString GetLangString(const QString &FileName, const QString &Section, const QString &Key,
                      const QString &Default);

// Fills a language template's one placeholder ("%s" or "%d") with arg. "%%" gives a
// percent sign and every other percent sequence stays as it is; a template without the
// placeholder is returned unchanged (substituted, when given, tells which happened).
// Templates come from a data file, so they never reach a printf-style function.
QString FormatLangTemplate(const QString &pattern, const QString &placeholder, const QString &arg,
                           bool *substituted = nullptr);

// Makes the per-run temporary folder below the user's temporary directory and returns
// its path with a trailing separator, or an empty text when no folder could be made.
QString CreateTempFolder();

// Removes a folder and everything in it. Links are removed as links, never followed.
void DeleteFolderTree(const QString &path);

// "HH:mm:ss" (any separators) to seconds: hours * 3600 + minutes * 60 + seconds. The text
// is trimmed; "0", a text not exactly 8 characters long, or one whose hour, minute or second
// field is not two digits gives 0.
int TimeTextToSeconds(const QString &text);
// Seconds to "HH:MM:SS" with at least two digits each; 0 or less gives "00:00:00".
QString SecondsToTimeText(int seconds);
// Trims characters of code 32 and below at both ends.
QString TrimControl(const QString &text);

// The user's music folder, created when missing, with a trailing separator.
QString GetDefaultOutputDir();
// True when the folder exists at the end: an absolute path without wildcard characters or
// doubled separators is created with its parents.
bool EnsureValidDir(const QString &path);

// The application's title: the caption of every message box (set from the "Title" text).
QString ApplicationTitle();
void SetApplicationTitle(const QString &title);

// The window's text colour (dark grey) and the frame colour, as the layout gives them.
inline constexpr unsigned kTextColor = 5789784;   // red, green and blue 88
inline constexpr unsigned kFrameColor = 11249316; // red 164, green 166, blue 171
// Design font faces: "T" and "Y" of the layout.
inline constexpr const char *kFontTahoma = "Tahoma";
inline constexpr const char16_t *kFontYaHei = u"\u5FAE\u8F6F\u96C5\u9ED1"; // Microsoft YaHei
// A colour stored as the layout stores it: blue, green, red from high byte to low.
inline QColor ColorFromBgr(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
