#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
};

QByteArray ReadFileBytes(const QString &path);
void WriteFileBytes(const QString &path, const QByteArray &bytes);
// UTF-16LE with BOM of a text.
QByteArray Utf16LeWithBom(const QString &text);

} // namespace testing_support
