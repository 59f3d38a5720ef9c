#pragma once

#include <QString>

class QWidget;

// The program's message boxes: the text from the language file, the application's title
// ("Title") as caption, the settings window as owner.

// A warning with an OK button and the warning icon, its text read from the language file.
void ShowLangWarning(QWidget *owner, const QString &section, const QString &key);
// The same with a text the caller has already filled in (a template with its value).
void ShowWarningText(QWidget *owner, const QString &text);
// A question of section "Main" ("strDeletePlan", "strClearPlan") with OK and Cancel and the
// question icon; true when the user chose OK, false when Cancel abandons the action.
bool AskLangQuestion(QWidget *owner, const QString &key);
