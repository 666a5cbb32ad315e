/*
 * Keeps ownership in Qt's parent-child tree: the owner is the parent, and the owned components are
 * the direct children.
 */
#include "TComponent.h"

TComponent::TComponent(TComponent *AOwner) : TObject(AOwner) {}

TComponent::~TComponent()
{
    DestroyComponents();
}

TComponent *TComponent::Owner() const
{
    return static_cast<TComponent *>(parent());
}

QList<TComponent *> TComponent::Components() const
{
    return findChildren<TComponent *>(QString(), Qt::FindDirectChildrenOnly);
}

void TComponent::DestroyComponents()
{
    const QList<TComponent *> owned = Components();
    // All are marked before the first is deleted, so a destructor that reaches a sibling finds it
    // Destroying too.
    for (TComponent *component : owned)
        component->FDestroying = true;
    for (TComponent *component : owned)
        delete component;
}

void TComponent::Loaded()
{
    FLoading = false;
}
