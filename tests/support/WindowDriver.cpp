/*
 * Lets a test build the main window and drive it through Qt Test with real mouse and key events.
 * Controls are found by object name under the window, and the plan list is the child named lvPlan.
 * open() must run first, because find() and list() dereference the window without a check.
 * ShowWithDefaultPlan instead prepares a window the test made itself.
 */
#include "tests/support/WindowDriver.h"

#include "controls/RdImageButton.h"
#include "plans/PlanConfig.h"
#include "platform/Dialogs.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace testing_support {

void WindowDriver::open()
{
    m_window = std::make_unique<TfrmMain>();
    m_window->show();
    // EXPECT rather than ASSERT: a window that is never exposed is reported, and the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
}

void WindowDriver::click(const char *name)
{
    QWidget *target = find(name);
    // A failed ASSERT returns from this void function, so a missing control gets no click, and its
    // name goes into the failure message.
    ASSERT_NE(target, nullptr) << name;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
}

QStringList WindowDriver::captions()
{
    QStringList out;
    for (int i = 0; i < list()->count(); ++i)
        out << list()->item(i)->text();
    return out;
}

void WindowDriver::clickRow(int i, int x)
{
    // The row's rectangle is in viewport coordinates, and only its vertical centre is used, so x
    // picks the point along the row.
    const QRect r = list()->visualItemRect(row(i));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(x, r.center().y()));
}

int WindowDriver::selectedRow()
{
    const QList<QListWidgetItem *> selected = list()->selectedItems();
    // Returns -1 when nothing is selected; when several rows are selected, only the first item of
    // selectedItems() counts.
    return selected.isEmpty() ? -1 : list()->row(selected.front());
}

bool WindowDriver::buttonEnabled(const char *name)
{
    return find<TRdImageButton>(name)->isButtonEnabled();
}

void WindowDriver::type(const char *name, const QString &text)
{
    auto *edit = find<QLineEdit>(name);
    // Selecting everything and then pressing one Backspace clears the old text with real key
    // events before the new text is typed.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

void ShowWithDefaultPlan(TfrmMain &w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TAutoStartParam defaults = plans::DefaultAutoStartParam();
    w.SettingsToUI(&defaults);
    platform::Dialogs::resetScript();
}

} // namespace testing_support
