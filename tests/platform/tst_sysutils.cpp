/*
 * Checks that ExtractFilePath keeps everything up to and including the last slash, byte for byte.
 * Qt Test runs the _data slot first, then the slot of the same name once per row, which fetches
 * both columns by name.
 */
#include "SysUtils.h"

#include <QtTest>

class tst_SysUtils : public QObject
{
    Q_OBJECT
private slots:
    void extractFilePath_data();
    void extractFilePath();
};

void tst_SysUtils::extractFilePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");
    QTest::newRow("absolute") << "/opt/timer/ploxa-timer" << "/opt/timer/";
    QTest::newRow("in the root directory") << "/ploxa-timer" << "/";
    QTest::newRow("relative") << "build/ploxa-timer" << "build/";
    // Without a slash there is no directory part, so the result is empty, not "./".
    QTest::newRow("no slash") << "ploxa-timer" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("ends in a slash") << "/opt/timer/" << "/opt/timer/";
    QTest::newRow("blanks and quotes") << "/tmp/a b/\"q\" 'x'/exe" << "/tmp/a b/\"q\" 'x'/";
    QTest::newRow("newline and dollar") << "/tmp/$HOME\nx/exe" << "/tmp/$HOME\nx/";
}

void tst_SysUtils::extractFilePath()
{
    QFETCH(QString, path);
    QFETCH(QString, directory);
    QCOMPARE(QString::fromStdString(ExtractFilePath(path.toStdString())), directory);
}

QTEST_GUILESS_MAIN(tst_SysUtils)
#include "tst_sysutils.moc"
