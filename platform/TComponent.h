#pragma once

#include "TObject.h"

#include <QList>
#include <QString>

// A component has an owner, which destroys it, and a name. While a window
// description is applied to it, it is loading; Loaded ends that.
class TComponent : public TObject
{
    Q_OBJECT
public:
    explicit TComponent(TComponent *AOwner);
    // Destroys the components it owns.
    ~TComponent() override;

    TComponent *Owner() const;
    QList<TComponent *> Components() const;
    // Destroys the components this one owns, each before anything of its own
    // is torn down, so that none raises an event into a half-destroyed owner.
    void DestroyComponents();

    QString Name() const { return objectName(); }
    void SetName(const QString &Value) { setObjectName(Value); }

    bool Loading() const { return FLoading; }
    bool Destroying() const { return FDestroying; }
    void BeginLoading() { FLoading = true; }
    // The end of loading: a component settles what depends on all its values.
    virtual void Loaded();

private:
    bool FLoading = false;
    bool FDestroying = false;
};
