#pragma once

#include "Platform.h"

#include <cstdint>

// The main window: the duration list, the START/STOP button, the display and
// the choice of alarm, built from the window description "tform1".
class TForm1 : public TForm
{
    Q_OBJECT
    // The components, filled in by name from the window description. No
    // initialisers: the base constructor fills them before this class's
    // members would be initialised, into memory that CreateForm zeroed.
    Q_PROPERTY(TLCDNumber *LCDNumber1 MEMBER LCDNumber1)
    Q_PROPERTY(TComboBox *ComboBox1 MEMBER ComboBox1)
    Q_PROPERTY(TButton *Button1 MEMBER Button1)
    Q_PROPERTY(TTimer *Timer1 MEMBER Timer1)
    Q_PROPERTY(TRadioGroup *RadioGroup1 MEMBER RadioGroup1)
public:
    TLCDNumber *LCDNumber1;
    TComboBox *ComboBox1;
    TButton *Button1;
    TTimer *Timer1;
    TRadioGroup *RadioGroup1;

    explicit TForm1(TComponent *Owner);

    // The event handlers, bound by name from the window description.
public slots:
    void Button1Click(TObject *Sender);
    void Timer1Timer(TObject *Sender);
    void ComboBox1Change(TObject *Sender);

private:
    // The end of a countdown whose time is used up: the expired look with
    // "0:00", the alarm, and the form ready for the next start.
    void Expire();
};

extern TForm1 *Form1;
// 1 while a countdown runs, 0 otherwise.
extern int KeisokuChuu;
// The wall-clock second at which the running countdown was started.
extern std::int32_t Start;
