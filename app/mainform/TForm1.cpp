#include "TForm1.h"

#include "SoundAlarm.h"

#include <cstdio>

TForm1 *Form1;
int KeisokuChuu;
std::int32_t Start;

namespace {

// The countdown counts in 32-bit seconds. Differences are taken modulo 2^32,
// as the hardware does, so that they stay defined and right when the clock
// passes 2^31 - 1 seconds (2038-01-19 03:14:08 UTC).
std::int32_t Seconds32(std::time_t Seconds)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Seconds));
}

std::int32_t Difference32(std::int32_t A, std::int32_t B)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(A) - static_cast<std::uint32_t>(B));
}

// The preset at Index of the duration list, in seconds: Index + 1 minutes.
std::int32_t PresetLength(int Index)
{
    return Index * 60 + 60;
}

// Seconds as "m:ss", minutes unbounded.
void FormatTime(char (&Text)[32], std::int32_t Seconds)
{
    const std::int32_t minutes = Seconds / 60;
    const std::int32_t seconds = Seconds - minutes * 60;
    std::snprintf(Text, sizeof Text, "%d:%02d", minutes, seconds);
}

} // namespace

TForm1::TForm1(TComponent *Owner) : TForm(Owner, staticMetaObject)
{
    SetEnabled(true);
    Timer1->SetEnabled(false);
    Button1->SetTabOrder(1);
    ComboBox1->SetTabOrder(2);
    LCDNumber1->SetColor(clBlack);
    LCDNumber1->SetDigits(4);
    RadioGroup1->SetItemIndex(0);
}

void TForm1::Button1Click(TObject *)
{
    if (KeisokuChuu == 0) {
        Start = Seconds32(WallClock());
        SetColor(clBlue);
        LCDNumber1->SetColor(clGreen);
        Button1->SetCaption("STOP");
        Timer1->SetEnabled(true);
        ComboBox1->SetEnabled(false);
        KeisokuChuu = 1;
    } else {
        Timer1->SetEnabled(false);
        SetColor(clBackground);
        LCDNumber1->SetColor(clBlack);
        ComboBox1->SetEnabled(true);
        Button1->SetCaption("START");
        KeisokuChuu = 0;
    }
}

void TForm1::Timer1Timer(TObject *)
{
    Timer1->SetEnabled(false);
    const std::int32_t now = Seconds32(WallClock());
    const int index = ComboBox1->ItemIndex();
    const std::int32_t length = PresetLength(index);
    const std::int32_t elapsed = Difference32(now, Start);
    if (length > elapsed) {
        char text[32];
        FormatTime(text, Difference32(length, elapsed));
        LCDNumber1->SetValue(text);
        Timer1->SetEnabled(true);
        return;
    }
    Expire();
}

void TForm1::Expire()
{
    SetColor(clRed);
    LCDNumber1->SetColor(clTeal);
    LCDNumber1->SetValue("0:00");
    // The expired look reaches the screen before the alarm starts; a click or
    // a choice of alarm already queued is handled here too.
    Application->ProcessMessages();
    SoundAlarm(RadioGroup1->ItemIndex());
    // A second queued click has begun a new countdown: it goes on, so the
    // running state stays as that click left it.
    if (Timer1->Enabled())
        return;
    Button1->SetCaption("START");
    ComboBox1->SetEnabled(true);
    KeisokuChuu = 0;
}

void TForm1::ComboBox1Change(TObject *)
{
    if (KeisokuChuu != 0)
        return;
    SetColor(clBackground);
    LCDNumber1->SetColor(clBlack);
    const int index = ComboBox1->ItemIndex();
    const std::int32_t length = PresetLength(index);
    char text[32];
    FormatTime(text, length);
    LCDNumber1->SetDigits(length / 60 >= 10 ? 5 : 4);
    LCDNumber1->SetValue(text);
}
