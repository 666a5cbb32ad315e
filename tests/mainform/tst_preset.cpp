#include "MainFormFixture.h"

#include <QtTest>

class tst_Preset : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(tst_Preset)
#include "tst_preset.moc"
