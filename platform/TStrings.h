#pragma once

#include "TObject.h"

#include <QStringList>
#include <functional>

// The list of texts of a combo box or radio group (Items.Strings).
class TStrings : public TObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList Strings READ Strings WRITE SetStrings)
public:
    using TObject::TObject;

    QStringList Strings() const { return FStrings; }
    void SetStrings(const QStringList &Value);
    int Count() const { return int(FStrings.size()); }
    QString operator[](int Index) const { return FStrings.value(Index); }

    // Called after the texts have changed.
    std::function<void()> OnChange;

private:
    QStringList FStrings;
};
