#include "MainFormFixture.h"

#include <QtTest>

class tst_Countdown : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(tst_Countdown)
#include "tst_countdown.moc"
