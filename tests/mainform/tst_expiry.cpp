#include "MainFormFixture.h"

#include <QtTest>

class tst_Expiry : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(tst_Expiry)
#include "tst_expiry.moc"
