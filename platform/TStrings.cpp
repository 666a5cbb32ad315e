/*
 * Replaces the whole list, calling OnChange only if texts or their order differ.
 */
#include "TStrings.h"

void TStrings::SetStrings(const QStringList &Value)
{
    if (Value == FStrings)
        return;
    FStrings = Value;
    if (OnChange)
        OnChange();
}
