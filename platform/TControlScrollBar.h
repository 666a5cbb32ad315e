#pragma once

#include "TObject.h"

#include <functional>

// One of a form's scroll bars: Range is the extent of the window's contents
// along it, beyond which the window scrolls.
class TControlScrollBar : public TObject
{
    Q_OBJECT
    Q_PROPERTY(int Range READ Range WRITE SetRange)
public:
    using TObject::TObject;

    int Range() const { return FRange; }
    void SetRange(int Value);

    std::function<void()> OnChange;

private:
    int FRange = 0;
};
