#include "SoundAlarm.h"

#include <QtTest>

#include <cerrno>
#include <sys/types.h>
#include <sys/wait.h>

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvironmentOverride
{
public:
    EnvironmentOverride(const char *Name, const QByteArray &Value)
        : FName(Name), FHad(qEnvironmentVariableIsSet(Name)), FOld(qgetenv(Name))
    {
        qputenv(FName, Value);
    }
    ~EnvironmentOverride()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    const char *FName;
    bool FHad;
    QByteArray FOld;
};

// What children this process has: empty when none, else what was found.
// A zombie is reaped on the way, so that one test's fault does not leak into
// the next.
QString ChildrenLeft()
{
    QStringList found;
    for (;;) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0) {
            found << QStringLiteral("child %1 had ended and was left to reap").arg(pid);
            continue;
        }
        if (pid == 0)
            found << QStringLiteral("a child still runs");
        else if (errno != ECHILD)
            found << QStringLiteral("waitpid failed: %1").arg(qt_error_string(errno));
        return found.join(QStringLiteral("; "));
    }
}

QStringList PlayerLogs(const QString &Directory)
{
    return QDir(Directory).entryList(QDir::Files); // the fake's own temporary files start with "."
}

// True once the process Pid has ended: gone, or a zombie of whoever inherited it.
bool Ended(const QString &Pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')'); // the command name may hold blanks
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

} // namespace

class tst_SoundAlarm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void soundFilePath_data();
    void soundFilePath();
    void soundFileAlarmLeavesNoChildToReap();
};

void tst_SoundAlarm::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void tst_SoundAlarm::soundFilePath_data()
{
    QTest::addColumn<QByteArray>("executable");
    QTest::addColumn<QByteArray>("soundFile");
    QTest::newRow("installed in a directory") << QByteArray("/opt/timer/ploxa-timer")
                                              << QByteArray("/opt/timer/mezamasi.wav");
    QTest::newRow("in the root directory") << QByteArray("/ploxa-timer") << QByteArray("/mezamasi.wav");
    QTest::newRow("relative directory") << QByteArray("build/ploxa-timer") << QByteArray("build/mezamasi.wav");
    QTest::newRow("doubled slashes kept as they are") << QByteArray("/opt//timer//ploxa-timer")
                                                      << QByteArray("/opt//timer//mezamasi.wav");
    QTest::newRow("path that is a directory") << QByteArray("/opt/timer/") << QByteArray("/opt/timer/mezamasi.wav");
    QTest::newRow("blanks") << QByteArray("/home/me/my timers/ploxa timer")
                            << QByteArray("/home/me/my timers/mezamasi.wav");
    QTest::newRow("quotes") << QByteArray("/tmp/\"it's\" here/ploxa-timer")
                            << QByteArray("/tmp/\"it's\" here/mezamasi.wav");
    QTest::newRow("dollar, backquote, semicolon, star")
        << QByteArray("/tmp/$HOME`id`;*/ploxa-timer") << QByteArray("/tmp/$HOME`id`;*/mezamasi.wav");
    QTest::newRow("newline") << QByteArray("/tmp/two\nlines/ploxa-timer") << QByteArray("/tmp/two\nlines/mezamasi.wav");
    QTest::newRow("bytes that are not UTF-8") << QByteArray("/tmp/\xff\xfe/ploxa-timer")
                                              << QByteArray("/tmp/\xff\xfe/mezamasi.wav");
    // No directory to look in: a file of that name in the working directory
    // is not the program's, so nothing is to be played.
    QTest::newRow("no directory part") << QByteArray("ploxa-timer") << QByteArray();
    QTest::newRow("empty path") << QByteArray() << QByteArray();
}

void tst_SoundAlarm::soundFilePath()
{
    QFETCH(QByteArray, executable);
    QFETCH(QByteArray, soundFile);
    QCOMPARE(QByteArray::fromStdString(SoundFilePath(executable.toStdString())), soundFile);
}

// The player must not stay a child of the program: with no one to reap it,
// each alarm would leave a zombie for as long as the timer runs. This test
// process is the long-lived program here.
void tst_SoundAlarm::soundFileAlarmLeavesNoChildToReap()
{
    QVERIFY2(ChildrenLeft().isEmpty(), qPrintable(ChildrenLeft()));
    QTemporaryDir log;
    QVERIFY(log.isValid());
    EnvironmentOverride path("PATH", FAKE_APLAY_DIR);
    EnvironmentOverride logDirectory("FAKE_APLAY_LOG", QFile::encodeName(log.path()));
    EnvironmentOverride seconds("FAKE_APLAY_SECONDS", "0");

    SoundAlarm(0);
    QString left = ChildrenLeft();
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("right after the call: ") + left));

    // The player did start, or the checks around it would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(PlayerLogs(log.path()).size(), 1, 20000);
    const QString player = PlayerLogs(log.path()).first();
    QTRY_VERIFY2_WITH_TIMEOUT(Ended(player), qPrintable(QStringLiteral("player %1 still runs").arg(player)), 20000);
    left = ChildrenLeft();
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("after the player ended: ") + left));
}

QTEST_GUILESS_MAIN(tst_SoundAlarm)
#include "tst_soundalarm.moc"
