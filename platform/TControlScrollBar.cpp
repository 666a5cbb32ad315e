/*
 * Keeps a scroll range at zero or above and reports real changes through OnChange.
 */
#include "TControlScrollBar.h"

void TControlScrollBar::SetRange(int Value)
{
    if (Value < 0)
        Value = 0;
    if (Value == FRange)
        return;
    FRange = Value;
    if (OnChange)
        OnChange();
}
