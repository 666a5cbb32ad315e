/*
 * Builds a fresh main form for each fixture, first resetting the globals, which outlive any one
 * form.
 */
#include "MainFormFixture.h"

#include <QtTest>

MainFormFixture::MainFormFixture()
{
    KeisokuChuu = 0;
    Start = 0;
    Form1 = nullptr;
    Application->CreateForm(&Form1);
    Form = Form1;
}

MainFormFixture::~MainFormFixture()
{
    delete Form;
    Form1 = nullptr;
}

bool MainFormFixture::Show()
{
    Form->Show();
    Form->Handle()->activateWindow();
    return QTest::qWaitForWindowActive(Form->Handle());
}
