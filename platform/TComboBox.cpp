#include "TComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>

namespace {

// Runs a change made by code, without OnChange.
class Quietly
{
public:
    explicit Quietly(bool &Flag) : FFlag(Flag), FWas(Flag) { FFlag = true; }
    ~Quietly() { FFlag = FWas; }

private:
    bool &FFlag;
    bool FWas;
};

} // namespace

// The edit part. Qt's inline completer changes the text twice for one key:
// to the text typed, then to its completion ("1", then "1min"; "4m", then
// "4min" again). The list takes the text as it stands once the key is handled.
class TComboBox::EditPart : public QLineEdit
{
public:
    explicit EditPart(TComboBox *Owner) : FOwner(Owner) {}

    bool HandlingInput() const { return FDepth > 0; }

protected:
    void keyPressEvent(QKeyEvent *Event) override
    {
        HandleInput([&] { QLineEdit::keyPressEvent(Event); });
    }
    void inputMethodEvent(QInputMethodEvent *Event) override
    {
        HandleInput([&] { QLineEdit::inputMethodEvent(Event); });
    }

private:
    template <class Step>
    void HandleInput(Step Input)
    {
        ++FDepth;
        Input();
        --FDepth;
        if (FDepth == 0)
            FOwner->EditTextChanged(text());
    }

    TComboBox *FOwner;
    int FDepth = 0;
};

TComboBox::TComboBox(TComponent *AOwner) : TControl(AOwner, new QComboBox), FItems(new TStrings(this))
{
    QComboBox *box = Box();
    box->setEditable(true);
    FEdit = new EditPart(this);
    box->setLineEdit(FEdit); // with Qt's inline completer, as the default edit part has
    // Enter on a typed text would otherwise append it to the list as a new entry.
    box->setInsertPolicy(QComboBox::NoInsert);
    FItems->OnChange = [this] { ItemsChanged(); };
    // editTextChanged alone: Qt's index signals fire too, and loading fires them all.
    connect(box, &QComboBox::editTextChanged, this, &TComboBox::EditTextChanged);
}

QComboBox *TComboBox::Box() const
{
    return static_cast<QComboBox *>(Handle());
}

int TComboBox::ItemIndex() const
{
    const QComboBox *box = Box();
    if (box->view()->isVisible())
        return box->view()->currentIndex().row();
    // The countdown reads the index ten times a second; the entries are
    // searched only when the text has changed since the last search.
    const QString text = box->currentText();
    if (!FIndexKnown || text != FIndexText) {
        FIndexText = text;
        FIndex = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        FIndexKnown = true;
    }
    return FIndex;
}

void TComboBox::SetItemIndex(int Value)
{
    if (Value < -1 || Value >= FItems->Count())
        Value = -1;
    if (Value == ItemIndex())
        return;
    Quietly quiet(FQuiet);
    QComboBox *box = Box();
    box->setCurrentIndex(Value);
    if (Value < 0)
        box->setEditText(QString());
    FShownText = box->currentText();
}

QString TComboBox::Text() const
{
    return Box()->currentText();
}

void TComboBox::SetText(const QString &Value)
{
    if (Value == Text())
        return;
    Quietly quiet(FQuiet);
    Box()->setEditText(Value);
    FShownText = Value;
}

void TComboBox::ItemsChanged()
{
    // The edit text stays what it was; only the entries change.
    Quietly quiet(FQuiet);
    QComboBox *box = Box();
    const QString text = box->currentText();
    box->clear();
    box->addItems(FItems->Strings());
    box->setEditText(text);
    FShownText = text;
    FIndexKnown = false;
}

void TComboBox::EditTextChanged(const QString &Text)
{
    if (FEdit->HandlingInput())
        return; // taken when the key has been handled
    // The inline completer reports some texts twice.
    if (Text == FShownText)
        return;
    FShownText = Text;
    if (FQuiet || Loading() || Destroying())
        return;
    Change();
}

void TComboBox::Change()
{
    DispatchEvent(FOnChange, this);
}

void TComboBox::Loaded()
{
    TControl::Loaded();
    SetHeight(QFontMetrics(Handle()->font()).height() + 8);
}
