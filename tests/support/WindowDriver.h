#pragma once

#include "app/MainFrm.h"

#include <QListWidget>
#include <QStringList>
#include <QTest>

#include <memory>

namespace testing_support {

// Opens the real window on the test's settings file and drives it as a user would.
class WindowDriver
{
public:
    // Creates and shows the window: the plans are read from the settings file.
    void open();
    TfrmMain &window() { return *m_window; }
    void destroy() { m_window.reset(); }

    template <class T = QWidget> T *find(const char *name)
    {
        return m_window->findChild<T *>(QLatin1String(name));
    }
    // A left click in the middle of the named control.
    void click(const char *name);
    QListWidget *list() { return find<QListWidget>("lvPlan"); }
    QStringList captions();
    QListWidgetItem *row(int i) { return list()->item(i); }
    // Presses and releases the left button on row i, x pixels from the list's left edge.
    void clickRow(int i, int x = 80);
    bool marked(int i) { return TfrmMain::IsMarked(row(i)); }
    int selectedRow();
    bool buttonEnabled(const char *name);
    // Types text into the named edit, replacing what it held.
    void type(const char *name, const QString &text);

private:
    std::unique_ptr<TfrmMain> m_window;
};

// Shows w and puts the default plan into its editor; no scripted dialog answer is left over.
// Call it through ASSERT_NO_FATAL_FAILURE.
void ShowWithDefaultPlan(TfrmMain &w);

} // namespace testing_support
