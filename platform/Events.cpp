/*
 * Calls handlers inside a catch-all, so exceptions of any type reach HandleException.
 */
#include "Events.h"

#include "TApplication.h"

void DispatchEvent(const TNotifyEvent &Event, TObject *Sender)
{
    if (!Event)
        return;
    try {
        Event(Sender);
    } catch (...) {
        Application->HandleException(Sender);
    }
}
