#include "resources/LangMessages.h"

#include "app/Global.h"
#include "platform/Dialogs.h"

void ShowWarningText(QWidget *owner, const QString &text)
{
    platform::Dialogs::messageBox(owner, text, ApplicationTitle(), platform::MsgButtons::Ok,
                                  platform::MsgIcon::Warning);
}

void ShowLangWarning(QWidget *owner, const QString &section, const QString &key)
{
    ShowWarningText(owner, GetLangString(g_strLangFile, section, key, QStringLiteral("???")));
}

bool AskLangQuestion(QWidget *owner, const QString &key)
{
    const QString text =
        GetLangString(g_strLangFile, QStringLiteral("Main"), key, QStringLiteral("???"));
    // Any answer other than OK, including closing the box, gives false.
    return platform::Dialogs::messageBox(owner, text, ApplicationTitle(),
                                         platform::MsgButtons::OkCancel,
                                         platform::MsgIcon::Question) == platform::MsgResult::Ok;
}
