#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

// Qt's QTRY_ macros report to QTest, not to GoogleTest: a condition that never holds would
// pass unseen. These wait the same way (up to five seconds) and fail the test instead.
#define EXPECT_EVENTUALLY(condition)                                                             \
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(condition); })) << "never held: " #condition
#define ASSERT_EVENTUALLY(condition)                                                             \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); })) << "never held: " #condition

namespace testing_support {

// Gives a test its own Windows directory ($WINDIR), program folder (with the shipped
// language files and the rendered skin) and temporary directory, and answers message boxes from a script.
// Everything is restored when the object goes.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString windowsDir() const;   // ends with '/'
    QString programDir() const;   // ends with '/'
    QString tempDir() const;      // ends with '/'
    QString homeDir() const;      // $HOME of the test, ends with '/'
    QString settingsFile() const; // windowsDir() + "zkAutoSettings.dat"

    // The skin folder is shared with the build; a test that changes the skin first makes
    // it its own copy with this, which returns the folder's path (ending with '/').
    QString ownSkin() const;

    // Writes bytes to a file below the program folder (name relative, '/' separated).
    // Not for skin files before ownSkin().
    void writeProgramFile(const QString &relativeName, const QByteArray &bytes) const;

private:
    QTemporaryDir m_root;
    QByteArray m_oldWindir, m_oldTmp;
    bool m_hadWindir = false, m_hadTmp = false;
    struct SavedVar {
        const char *name;
        bool was;
        QByteArray value;
    };
    std::vector<SavedVar> m_savedVars;
};

// Handles the next modal window while a call that opens one runs: polls the event loop
// for QApplication::activeModalWidget(), runs the action on it once, and closes the
// window when the action left it open. Create it before the call; came() tells whether
// a modal window appeared.
class ModalHandler : public QObject
{
public:
    explicit ModalHandler(std::function<void(QWidget *)> action);
    bool came() const { return m_came; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    std::function<void(QWidget *)> m_action;
    int m_timer = 0;
    bool m_came = false;
};

QByteArray ReadFileBytes(const QString &path);
void WriteFileBytes(const QString &path, const QByteArray &bytes);
// UTF-16LE with BOM of a text.
QByteArray Utf16LeWithBom(const QString &text);

} // namespace testing_support
