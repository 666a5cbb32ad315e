#pragma once

#include <QMetaType>
#include <functional>

class TObject;

// An event handler: one argument, the object that raised the event.
using TNotifyEvent = std::function<void(TObject *Sender)>;

// Runs Event, if one is bound, as every event of the layer is run: an exception
// never unwinds into Qt's event loop; it goes to Application->HandleException
// and the loop goes on.
void DispatchEvent(const TNotifyEvent &Event, TObject *Sender);

Q_DECLARE_METATYPE(TNotifyEvent)
