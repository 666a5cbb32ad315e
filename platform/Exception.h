#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

// The class library's exception: what the application object shows in its message box.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &Msg);
    const char *what() const noexcept override;

    QString Message;

private:
    QByteArray FWhat;
};

// The silent exception: event dispatch passes over it without a message.
class EAbort : public Exception
{
public:
    using Exception::Exception;
};

// A resource (a form's window description) is not in the executable.
class EResNotFound : public Exception
{
public:
    using Exception::Exception;
};

// A window description cannot be read or applied.
class EReadError : public Exception
{
public:
    using Exception::Exception;
};
