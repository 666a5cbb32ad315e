#pragma once

#include "Events.h"
#include "TControl.h"
#include "TStrings.h"

class QComboBox;

// A drop-down list with an editable text part.
//
// OnChange comes once for every change of the edit text, a pick from the list
// and typing alike; never while the list's values are being loaded or set by
// code, nor while it is destroyed.
//
// ItemIndex is the entry whose text the edit part shows exactly, -1 when the
// text names no entry; while the drop-down part is open, the entry last
// highlighted in it. (Qt's currentIndex keeps the last picked entry after
// typing, so the index would follow a text no longer shown.)
class TComboBox : public TControl
{
    Q_OBJECT
    Q_PROPERTY(TStrings *Items READ Items)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(TNotifyEvent OnChange READ OnChange WRITE SetOnChange)
public:
    explicit TComboBox(TComponent *AOwner);

    TStrings *Items() const { return FItems; }
    int ItemIndex() const;
    void SetItemIndex(int Value);
    // The height of an owner-drawn entry; for this style it sizes nothing.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value) { FItemHeight = Value; }
    QString Text() const;
    void SetText(const QString &Value);
    TNotifyEvent OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent &Value) { FOnChange = Value; }

    // Fits the height to one line of the font plus 8 pixels.
    void Loaded() override;

    // Raises OnChange.
    void Change();

private:
    class EditPart;

    QComboBox *Box() const;
    void ItemsChanged();
    void EditTextChanged(const QString &Text);

    TStrings *FItems;
    EditPart *FEdit;
    int FItemHeight = 16;
    QString FShownText;
    bool FQuiet = false; // values being set by code
    // The index last found for FIndexText, while the entries stay the same.
    mutable QString FIndexText;
    mutable int FIndex = -1;
    mutable bool FIndexKnown = false;
    TNotifyEvent FOnChange;
};
