/*
 * Encodes the message once, so what() returns bytes the object owns.
 */
#include "Exception.h"

Exception::Exception(const QString &Msg) : Message(Msg), FWhat(Msg.toUtf8()) {}

const char *Exception::what() const noexcept
{
    return FWhat.constData();
}
