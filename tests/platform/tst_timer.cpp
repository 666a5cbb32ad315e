/*
 * Checks when TTimer ticks as it is switched on and off or given a new interval. The tests record
 * tick moments while Qt's event loop runs inside the waiting macros, then compare them with the
 * earliest moment allowed. Lateness is tolerated up to a 10 s timeout, so a busy machine does not
 * fail them.
 */
#include "TTimer.h"

#include <QElapsedTimer>
#include <QtTest>
#include <memory>

namespace {

// A timer and the moments of its ticks, in milliseconds since Clock started.
struct TickLog {
    explicit TickLog(int Interval)
    {
        // A new timer is already enabled, at 1000 ms; it is switched off so that a test can start
        // Clock before the first interval begins.
        Timer->SetEnabled(false);
        Timer->SetInterval(Interval);
        // The handler holds this, so a TickLog must stay where it was built.
        Timer->SetOnTimer([this](TObject *) { Ticks.append(Clock.nsecsElapsed() / 1e6); });
    }

    QString Describe() const
    {
        QStringList moments;
        for (double tick : Ticks)
            moments.append(QString::number(tick, 'f', 1));
        return QStringLiteral("ticks at [%1] ms").arg(moments.join(QLatin1String(", ")));
    }

    std::unique_ptr<TTimer> Timer = std::make_unique<TTimer>(nullptr);
    QElapsedTimer Clock;
    QList<double> Ticks;
};

} // namespace

class tst_Timer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void newTimerRunsAtOneSecond();
    void switchingOnStartsAFullInterval();
    void switchingOnWhileRunningChangesNothing();
    void switchingOffStops();
    void newIntervalRestartsThePeriod();
    void switchedOffAndOnInItsOwnTick();
};

void tst_Timer::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void tst_Timer::newTimerRunsAtOneSecond()
{
    QElapsedTimer clock;
    clock.start();
    QList<double> ticks;
    TTimer timer(nullptr);
    timer.SetOnTimer([&](TObject *Sender) {
        // On a mismatch QCOMPARE leaves only the lambda, so that tick is not recorded.
        QCOMPARE(Sender, &timer);
        ticks.append(clock.nsecsElapsed() / 1e6);
    });
    QVERIFY(timer.Enabled());
    QCOMPARE(timer.Interval(), 1000);

    QTRY_COMPARE_WITH_TIMEOUT(ticks.size(), 2, 10000);
    QVERIFY2(ticks[0] >= 1000, qPrintable(QString::number(ticks[0])));
    QVERIFY2(ticks[1] >= 2000, qPrintable(QString::number(ticks[1])));
}

void tst_Timer::switchingOnStartsAFullInterval()
{
    TickLog log(200);
    log.Clock.start();
    log.Timer->SetEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(log.Ticks.size(), 3, 10000);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(log.Ticks[i] >= 200.0 * (i + 1), qPrintable(log.Describe()));
}

// Against a reference timer due 300 ms after the tick: Qt fires overdue timers
// in the order they are due, so however late both come, the tick comes first
// unless switching on again restarted the period (due at 1600 ms then).
void tst_Timer::switchingOnWhileRunningChangesNothing()
{
    TickLog log(1000);
    double referenceAt = -1;
    QTimer reference;
    reference.setTimerType(Qt::PreciseTimer);
    reference.setSingleShot(true);
    connect(&reference, &QTimer::timeout, [&] { referenceAt = log.Clock.nsecsElapsed() / 1e6; });
    log.Clock.start();
    log.Timer->SetEnabled(true);
    // 1300 lies between the undisturbed tick at 1000 and the 1600 that a restart at 600 would
    // give.
    reference.start(1300);

    QTest::qWait(600);
    // qWait promises at least 600 ms, not at most; past 1000 the tick may already have come, and
    // the case can no longer be tested.
    if (!log.Ticks.isEmpty())
        QSKIP("the tick came before the test could switch the timer on again");
    log.Timer->SetEnabled(true);

    QTRY_VERIFY_WITH_TIMEOUT(!log.Ticks.isEmpty() && referenceAt >= 0, 10000);
    QVERIFY2(log.Ticks[0] <= referenceAt, qPrintable(QStringLiteral("reference at %1 ms, ").arg(referenceAt) + log.Describe()));
    QVERIFY2(log.Ticks[0] >= 1000, qPrintable(log.Describe()));
}

void tst_Timer::switchingOffStops()
{
    TickLog log(100);
    log.Timer->SetEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(log.Ticks.size(), 1, 10000);
    log.Timer->SetEnabled(false);
    const qsizetype ticks = log.Ticks.size();
    // At 100 ms, a timer still running would tick about five times in this wait.
    QTest::qWait(500);
    QCOMPARE(log.Ticks.size(), ticks);
}

void tst_Timer::newIntervalRestartsThePeriod()
{
    TickLog log(1000);
    log.Clock.start();
    log.Timer->SetEnabled(true);
    QTest::qWait(600);
    // Read before SetInterval, so the bound is never later than the real restart. If changed is
    // 605, the ticks may come no earlier than 1405 and 2205; an old period left running would tick
    // at about 1000 and fail.
    const double changed = log.Clock.nsecsElapsed() / 1e6;
    log.Timer->SetInterval(800);

    QTRY_COMPARE_WITH_TIMEOUT(log.Ticks.size(), 2, 10000);
    QVERIFY2(log.Ticks[0] >= changed + 800, qPrintable(QStringLiteral("changed at %1 ms, ").arg(changed) + log.Describe()));
    QVERIFY2(log.Ticks[1] >= changed + 1600, qPrintable(QStringLiteral("changed at %1 ms, ").arg(changed) + log.Describe()));
}

// As the countdown does: off on entry, some work, on again before returning.
// Each tick then comes a full interval after the switch-on.
void tst_Timer::switchedOffAndOnInItsOwnTick()
{
    TTimer timer(nullptr);
    timer.SetEnabled(false);
    timer.SetInterval(100);
    QElapsedTimer clock;
    QList<double> ticks, switchedOn;
    timer.SetOnTimer([&](TObject *) {
        ticks.append(clock.nsecsElapsed() / 1e6);
        timer.SetEnabled(false);
        // The work separates the tick from the switch-on: a period counted from the tick would end
        // only 70 ms after switching on, below the 100 required.
        QThread::msleep(30);
        // The fourth tick leaves the timer off, which ends the run.
        if (ticks.size() < 4) {
            switchedOn.append(clock.nsecsElapsed() / 1e6);
            timer.SetEnabled(true);
        }
    });
    clock.start();
    // Entry i is the switch-on that leads to tick i: this one for the first, then three from the
    // handler.
    switchedOn.append(0);
    timer.SetEnabled(true);

    QTRY_COMPARE_WITH_TIMEOUT(ticks.size(), 4, 10000);
    // Three more intervals, to show that no fifth tick follows.
    QTest::qWait(300);
    QCOMPARE(ticks.size(), 4);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(ticks[i] >= switchedOn[i] + 100,
                 qPrintable(QStringLiteral("tick %1 at %2 ms, switched on at %3 ms").arg(i).arg(ticks[i]).arg(switchedOn[i])));
}

QTEST_MAIN(tst_Timer)
#include "tst_timer.moc"
