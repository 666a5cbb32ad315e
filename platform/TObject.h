#pragma once

#include <QObject>

// The root of the class library's objects. Built on QObject so that published
// properties, fields and event handlers are found by name through the meta-object.
class TObject : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};
