#include "Platform.h"
#include "WidgetProbes.h"

#include <QPushButton>
#include <QtTest>

static int gClicks = 0;

// A button whose handler throws (see TEventForm.form, shared with the
// application test; only the button's handler matters here).
class TEventForm : public TForm
{
    Q_OBJECT
    Q_PROPERTY(TButton *Button MEMBER Button)
public:
    TButton *Button;

    explicit TEventForm(TComponent *Owner) : TForm(Owner, staticMetaObject) {}

public slots:
    void Raise(TObject *)
    {
        ++gClicks;
        throw Exception("Too late");
    }
};

// Apart from the other application tests: once told to terminate, the
// application object stays so for the rest of the process.
class tst_Terminate : public QObject
{
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void nothingShownOnceTerminated();
};

void tst_Terminate::nothingShownOnceTerminated()
{
    MadeForm<TEventForm> form;
    QVERIFY(ShowActive(form.Form));
    MessageBoxWatcher watcher;

    // First see that a box does come before Terminate.
    MessageBoxWatcher::ExpectBox();
    QTest::mouseClick(form->Button->Handle(), Qt::LeftButton);
    QCOMPARE(watcher.Boxes.size(), 1);

    Application->Terminate();
    Application->ShowException(Exception("After the end"));
    QTest::mouseClick(form->Button->Handle(), Qt::LeftButton);
    QCOMPARE(gClicks, 2);
    QCoreApplication::processEvents();
    QVERIFY2(watcher.Boxes.size() == 1, qPrintable(watcher.Describe()));
}

QTEST_MAIN(tst_Terminate)
#include "tst_terminate.moc"
