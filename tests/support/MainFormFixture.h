#pragma once

#include "TForm1.h"

// The main form as main() makes it: created by Application->CreateForm into
// Form1, with the countdown state at its starting values. Show() shows it and
// waits until it is the active window. The destructor destroys it.
class MainFormFixture
{
public:
    MainFormFixture();
    ~MainFormFixture();
    MainFormFixture(const MainFormFixture &) = delete;
    MainFormFixture &operator=(const MainFormFixture &) = delete;

    TForm1 *operator->() const { return Form; }
    // Shows the form and waits until it is active; false if it never became so.
    bool Show();

    TForm1 *Form;
};
