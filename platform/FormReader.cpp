/*
 * Builds a form's components from a text description stored as a Qt resource. Read loads the text,
 * Parser turns it into a tree of Node and Entry, and Applier walks that tree in text order,
 * creating components, storing them in the form's fields and writing properties through Qt's
 * meta-objects. Properties that name another component wait in a queue until all components exist.
 * Errors in the description are thrown as EReadError with the resource name and line. The form may
 * still be inside its base constructor, so its class is passed in as a meta-object and never asked
 * of the form.
 */
#include "FormReader.h"

#include "Events.h"
#include "Exception.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TForm.h"
#include "TLCDNumber.h"
#include "TRadioGroup.h"
#include "TTimer.h"

#include <QFile>
#include <QMetaProperty>
#include <memory>
#include <vector>

namespace FormReader {
namespace {

// The classes a description can create.
struct ClassEntry {
    const char *Name;
    TComponent *(*Create)(TComponent *Owner);
};

// The address of a constructor cannot be taken; this gives each class a plain function with the
// one signature kClasses needs.
template <class T>
TComponent *Construct(TComponent *Owner)
{
    return new T(Owner);
}

// A class missing from this table is refused as unknown, whatever its meta-object offers. Names
// are compared exactly, including case.
const ClassEntry kClasses[] = {
    {"TButton", Construct<TButton>},
    {"TComboBox", Construct<TComboBox>},
    {"TLCDNumber", Construct<TLCDNumber>},
    {"TRadioGroup", Construct<TRadioGroup>},
    {"TTimer", Construct<TTimer>},
};

// ---- The text -------------------------------------------------------------

struct Value {
    // Kind tells which member counts: Number for Integer, String for Text and Name, Items for
    // List. A Name is an unquoted word, so true and "true" are values of different kinds.
    enum Type { Integer, Text, Name, List };
    Type Kind = Integer;
    long long Number = 0;
    QString String; // the text, or the name
    std::vector<Value> Items;
    // The line of the value's first token, which may be below the line of its property's name;
    // WrongKind reports it.
    int Line = 0;
};

// Declared ahead because the two types refer to each other: an Entry owns a Node, and a Node holds
// entries.
struct Node;

struct Entry {
    int Line = 0;
    QString Path;                // a property, when Child is null
    Value Val;
    std::unique_ptr<Node> Child; // a component
};

struct Node {
    int Line = 0;
    QString Name;
    QString ClassName;
    // In the order of the text, which is also the order in which they are applied.
    std::vector<Entry> Entries;
};

// A recursive-descent parser with one token of lookahead. FToken is the current token, not yet
// consumed: each parsing method starts with its first token current and leaves the token after its
// last one current.
class Parser
{
public:
    Parser(const QByteArray &Text, const QString &Source) : FText(Text), FSource(Source) {}

    // Meant for one call per Parser, since the position is not rewound. The line is saved first
    // because ExpectIdentifier moves on to the next token, perhaps on a later line.
    std::unique_ptr<Node> Description()
    {
        Next();
        const int line = FLine;
        auto root = Object(ExpectIdentifier("the form's name"), line);
        if (FToken != End)
            Fail(QStringLiteral("expected the end of the description, got %1").arg(Describe()));
        return root;
    }

private:
    enum Token { End, Identifier, Integer, String, Punct };

    // Reports the line of the current token: no token spans a line break, so FLine still stands
    // where that token is.
    [[noreturn]] void Fail(const QString &What) const
    {
        throw EReadError(QStringLiteral("%1:%2: %3").arg(FSource).arg(FLine).arg(What));
    }

    QString Describe() const
    {
        switch (FToken) {
        case End: return QStringLiteral("the end");
        case Identifier: return QStringLiteral("'%1'").arg(FSpelling);
        case Integer: return QStringLiteral("%1").arg(FNumber);
        case String: return QStringLiteral("a text");
        case Punct: return QStringLiteral("'%1'").arg(FSpelling);
        }
        return QString();
    }

    // Both tests are needed: the quoted text "}" has the same spelling as a closing brace and
    // differs only in FToken.
    bool IsPunct(char c) const { return FToken == Punct && FSpelling == QLatin1Char(c); }

    void Expect(char c)
    {
        if (!IsPunct(c))
            Fail(QStringLiteral("expected '%1', got %2").arg(QLatin1Char(c)).arg(Describe()));
        Next();
    }

    QString ExpectIdentifier(const char *What)
    {
        if (FToken != Identifier)
            Fail(QStringLiteral("expected %1, got %2").arg(QLatin1String(What), Describe()));
        // Copied before Next, which overwrites FSpelling.
        QString name = FSpelling;
        Next();
        return name;
    }

    // A component, from the ':' after its name on.
    std::unique_ptr<Node> Object(const QString &Name, int Line)
    {
        auto node = std::make_unique<Node>();
        node->Line = Line;
        node->Name = Name;
        Expect(':');
        node->ClassName = ExpectIdentifier("a class name");
        Expect('{');
        // The end of the text cannot keep this loop going: it is no identifier, so
        // ExpectIdentifier throws.
        while (!IsPunct('}')) {
            Entry entry;
            entry.Line = FLine;
            const QString name = ExpectIdentifier("a property or component name");
            // The token after the name decides: "Button1: TButton {" opens a component, while
            // "Caption = " starts a property. Nesting is accepted to any depth here;
            // CreateComponent later refuses it below the form's own level.
            if (IsPunct(':')) {
                entry.Child = Object(name, entry.Line);
            } else {
                Expect('=');
                entry.Path = name;
                entry.Val = ParseValue();
            }
            node->Entries.push_back(std::move(entry));
        }
        Next();
        return node;
    }

    // Lists may contain lists as far as the grammar goes; SetValue accepts only names or texts as
    // items.
    Value ParseValue()
    {
        Value value;
        value.Line = FLine;
        switch (FToken) {
        case Integer:
            value.Kind = Value::Integer;
            value.Number = FNumber;
            break;
        case String:
            value.Kind = Value::Text;
            value.String = FSpelling;
            break;
        case Identifier:
            value.Kind = Value::Name;
            value.String = FSpelling;
            break;
        default:
            if (!IsPunct('['))
                Fail(QStringLiteral("expected a value, got %1").arg(Describe()));
            value.Kind = Value::List;
            Next();
            // [] gives an empty list, and [a, b,] is accepted, because after the last comma the
            // loop condition meets the bracket. [a b] leaves the loop at b and fails below.
            while (!IsPunct(']')) {
                value.Items.push_back(ParseValue());
                if (!IsPunct(','))
                    break;
                Next();
            }
            if (!IsPunct(']'))
                Fail(QStringLiteral("expected ',' or ']', got %1").arg(Describe()));
            break;
        }
        // Steps over the value's last token, for a list its closing bracket.
        Next();
        return value;
    }

    // Scans one token into FToken, with its content in FNumber for an integer and in FSpelling for
    // the others. At the end of the text neither is touched, and further calls stay at End.
    void Next()
    {
        SkipBlanksAndComments();
        if (FPos >= FText.size()) {
            FToken = End;
            return;
        }
        const char c = FText[FPos];
        if (IsNameStart(c)) {
            const qsizetype start = FPos;
            // A dot may follow the first character, so "Font.Height" is a single identifier, which
            // SetProperty splits.
            while (FPos < FText.size() && (IsNameStart(FText[FPos]) || IsDigit(FText[FPos]) || FText[FPos] == '.'))
                ++FPos;
            FToken = Identifier;
            FSpelling = QString::fromUtf8(FText.mid(start, FPos - start));
        } else if (IsDigit(c) || (c == '-' && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1]))) {
            // Steps over the first character, digit or minus. A minus counts only with a digit
            // right behind it: -12 is a number, "- 12" an unexpected character.
            const qsizetype start = FPos++;
            while (FPos < FText.size() && IsDigit(FText[FPos]))
                ++FPos;
            bool ok = false;
            FNumber = FText.mid(start, FPos - start).toLongLong(&ok);
            // Limits numbers to 32 bits, so the casts to int in SetValue lose nothing: -2147483648
            // passes, 2147483648 is refused. ok is false when even 64 bits overflow.
            if (!ok || FNumber < INT32_MIN || FNumber > INT32_MAX)
                Fail(QStringLiteral("the number %1 is out of range").arg(QString::fromLatin1(FText.mid(start, FPos - start))));
            FToken = Integer;
        } else if (c == '"') {
            FToken = String;
            FSpelling = ReadString();
        } else if (QByteArrayView("=:{}[],").contains(c)) {
            FToken = Punct;
            FSpelling = QString(QLatin1Char(c));
            ++FPos;
        } else {
            // Bytes outside ASCII end up here unless they stand in a quoted text or a comment.
            Fail(QStringLiteral("unexpected character '%1'").arg(QLatin1Char(c)));
        }
    }

    // Gathers raw bytes and decodes them together at the end, so a UTF-8 character of several
    // bytes is never split.
    QString ReadString()
    {
        QByteArray bytes;
        ++FPos; // the opening quote
        for (;;) {
            // A text must close on its own line. This keeps the line count right, as line breaks
            // are counted only in SkipBlanksAndComments; a break inside a text is written \n.
            if (FPos >= FText.size() || FText[FPos] == '\n')
                Fail(QStringLiteral("unterminated text"));
            const char c = FText[FPos++];
            if (c == '"')
                break;
            if (c != '\\') {
                bytes += c;
                continue;
            }
            if (FPos >= FText.size())
                Fail(QStringLiteral("unterminated text"));
            const char escaped = FText[FPos++];
            switch (escaped) {
            case '"': bytes += '"'; break;
            case '\\': bytes += '\\'; break;
            case 'n': bytes += '\n'; break;
            case 't': bytes += '\t'; break;
            default: Fail(QStringLiteral("unknown escape '\\%1' in a text").arg(QLatin1Char(escaped)));
            }
        }
        return QString::fromUtf8(bytes);
    }

    void SkipBlanksAndComments()
    {
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\n') {
                ++FLine;
                ++FPos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++FPos;
            } else if (c == '#') {
                // Stops in front of the line break, so that the next pass counts it.
                while (FPos < FText.size() && FText[FPos] != '\n')
                    ++FPos;
            } else {
                break;
            }
        }
    }

    static bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    QByteArray FText;
    QString FSource;
    // The first byte not yet scanned, just behind the current token.
    qsizetype FPos = 0;
    int FLine = 1;
    Token FToken = End;
    QString FSpelling;
    long long FNumber = 0;
};

// ---- Applying it ----------------------------------------------------------

class Applier
{
public:
    // FormClass is kept by reference and must outlive the Applier, as a class's static meta-object
    // does.
    Applier(TForm *Form, const QMetaObject &FormClass, const QString &Source)
        : FForm(Form), FFormClass(FormClass), FSource(Source)
    {
    }

    // Nothing is rolled back: when an entry fails, what earlier entries created and set stays, and
    // the exception ends the reading.
    void Apply(const Node &Root)
    {
        if (Root.ClassName != QLatin1String(FFormClass.className()))
            Fail(Root.Line, QStringLiteral("the description is of %1, not of %2")
                                .arg(Root.ClassName, QLatin1String(FFormClass.className())));
        FForm->SetName(Root.Name);
        for (const Entry &entry : Root.Entries) {
            if (entry.Child)
                CreateComponent(*entry.Child);
            else
                SetProperty(FForm, FFormClass, entry);
        }
        // Comes last, so a property may name a component that is described further down.
        ResolveReferences();
    }

private:
    // A property naming a component that may not exist yet.
    struct Reference {
        // The object whose property is to be written; Name is the component to look for, Path and
        // Line serve the error messages.
        QObject *Object;
        QMetaProperty Property;
        QString Name;
        QString Path;
        int Line;
    };

    [[noreturn]] void Fail(int Line, const QString &What) const
    {
        throw EReadError(QStringLiteral("%1:%2: %3").arg(FSource).arg(Line).arg(What));
    }

    // The order matters: BeginLoading is the first call on the new component, ahead of its name,
    // its parent and the properties described for it.
    void CreateComponent(const Node &Node)
    {
        const ClassEntry *entry = nullptr;
        for (const ClassEntry &candidate : kClasses) {
            if (Node.ClassName == QLatin1String(candidate.Name))
                entry = &candidate;
        }
        if (!entry)
            Fail(Node.Line, QStringLiteral("unknown class '%1'").arg(Node.ClassName));

        TComponent *component = entry->Create(FForm);
        component->BeginLoading();
        component->SetName(Node.Name);
        // A component that is no TControl gets no parent and is tied to the form only as its
        // owner.
        if (auto *control = qobject_cast<TControl *>(component))
            control->SetParent(FForm);
        // Done before the properties are set, so the form's field already points to the component
        // while they are written.
        StoreInField(component, Node);

        for (const Entry &item : Node.Entries) {
            if (item.Child)
                Fail(item.Line, QStringLiteral("%1 cannot hold components").arg(Node.ClassName));
            // The component is fully constructed, so its own metaObject() can be trusted to give
            // the created class, unlike the form's.
            SetProperty(component, *component->metaObject(), item);
        }
    }

    // Finds the field by the component's name: "Button1: TButton" goes into the form property
    // Button1.
    void StoreInField(TComponent *Component, const Node &Node)
    {
        const int index = FFormClass.indexOfProperty(Node.Name.toUtf8().constData());
        if (index < 0)
            return; // created all the same; nothing refers to it
        const QMetaProperty field = FFormClass.property(index);
        const QMetaObject *fieldClass = field.metaType().metaObject();
        // Must hold before the write below, which copies a bare pointer as the field's type with
        // no check of its own. The field may be of the component's class or one of its bases.
        if (!(field.metaType().flags() & QMetaType::PointerToQObject) || !fieldClass
            || !Component->metaObject()->inherits(fieldClass))
            Fail(Node.Line, QStringLiteral("the field %1 of %2 is of type %3, not %4")
                                .arg(Node.Name, QLatin1String(FFormClass.className()),
                                     QLatin1String(field.typeName()), Node.ClassName + QLatin1Char('*')));
        Write(FForm, field, QVariant(field.metaType(), &Component), Node.Line, Node.Name);
    }

    void SetProperty(QObject *Target, const QMetaObject &TargetClass, const Entry &Entry)
    {
        // "Font.Height": every part but the last names a sub-object.
        const QStringList parts = Entry.Path.split(QLatin1Char('.'));
        QObject *object = Target;
        const QMetaObject *objectClass = &TargetClass;
        // For "Font.Height" this runs once: it reads Font from the target and moves on to that
        // object, and Height is then looked up in its class. A path without a dot skips the loop.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const QMetaProperty part = Find(*objectClass, parts[i], Entry);
            // A sub-object pointer that is null is treated like a property that is no object at
            // all.
            QObject *next = part.metaType().flags() & QMetaType::PointerToQObject
                                ? qvariant_cast<QObject *>(part.read(object))
                                : nullptr;
            if (!next)
                Fail(Entry.Line, QStringLiteral("%1 of %2 has no properties of its own")
                                     .arg(parts[i], QLatin1String(objectClass->className())));
            object = next;
            objectClass = next->metaObject();
        }
        const QMetaProperty property = Find(*objectClass, parts.last(), Entry);
        if (!property.isWritable() && !IsReference(property))
            Fail(Entry.Line, QStringLiteral("%1 cannot be set").arg(Entry.Path));
        SetValue(object, property, Entry);
    }

    QMetaProperty Find(const QMetaObject &Class, const QString &Name, const Entry &Entry) const
    {
        // Inherited properties are found too. A missing one throws, so callers always receive a
        // valid property.
        const int index = Class.indexOfProperty(Name.toUtf8().constData());
        if (index < 0)
            Fail(Entry.Line, QStringLiteral("%1 has no property '%2'").arg(QLatin1String(Class.className()), Name));
        return Class.property(index);
    }

    static bool IsReference(const QMetaProperty &Property)
    {
        return Property.metaType().flags() & QMetaType::PointerToQObject;
    }

    // The property's type picks the branch, and the value must be of the kind that branch expects;
    // nothing is converted, so 5 is refused for a text property. Each branch hands Write a variant
    // of exactly the property's type.
    void SetValue(QObject *Object, const QMetaProperty &Property, const Entry &Entry)
    {
        const Value &value = Entry.Val;
        const QMetaType type = Property.metaType();

        if (type == QMetaType::fromType<TNotifyEvent>()) {
            ExpectKind(value, Value::Name, "a handler name", Entry);
            Write(Object, Property, QVariant::fromValue(Handler(value.String, Entry)), Entry.Line, Entry.Path);
        } else if (IsReference(Property)) {
            ExpectKind(value, Value::Name, "a component name", Entry);
            // Only noted here, since the component named may not have been created yet.
            FReferences.push_back({Object, Property, value.String, Entry.Path, Entry.Line});
        } else if (Property.isFlagType()) {
            // Flags must be tested before enums, because Qt counts a flag type as an enum type
            // too. The names are combined with OR: values 1 and 4 give 5, and [] gives 0.
            ExpectKind(value, Value::List, "a set of names in [ ]", Entry);
            int flags = 0;
            for (const Value &item : value.Items) {
                ExpectKind(item, Value::Name, "a name", Entry);
                flags |= EnumValue(Property, item.String, Entry);
            }
            Write(Object, Property, QVariant(type, &flags), Entry.Line, Entry.Path);
        } else if (Property.isEnumType()) {
            int number = 0;
            // An integer is passed on without being compared with the enum's values; a name must
            // be one of its keys.
            if (value.Kind == Value::Integer)
                number = int(value.Number);
            else if (value.Kind == Value::Name)
                number = EnumValue(Property, value.String, Entry);
            else
                WrongKind("a name or an integer", Entry);
            Write(Object, Property, QVariant(type, &number), Entry.Line, Entry.Path);
        } else if (type == QMetaType::fromType<bool>()) {
            // The parser has no token for booleans: true and false arrive as names, and 1 or 0 is
            // refused.
            ExpectKind(value, Value::Name, "true or false", Entry);
            if (value.String != QLatin1String("true") && value.String != QLatin1String("false"))
                WrongKind("true or false", Entry);
            Write(Object, Property, value.String == QLatin1String("true"), Entry.Line, Entry.Path);
        } else if (type == QMetaType::fromType<int>()) {
            ExpectKind(value, Value::Integer, "an integer", Entry);
            Write(Object, Property, int(value.Number), Entry.Line, Entry.Path);
        } else if (type == QMetaType::fromType<QString>()) {
            ExpectKind(value, Value::Text, "a text in double quotes", Entry);
            Write(Object, Property, value.String, Entry.Line, Entry.Path);
        } else if (type == QMetaType::fromType<QStringList>()) {
            ExpectKind(value, Value::List, "a list of texts in [ ]", Entry);
            QStringList texts;
            for (const Value &item : value.Items) {
                ExpectKind(item, Value::Text, "a text in double quotes", Entry);
                texts.append(item.String);
            }
            Write(Object, Property, texts, Entry.Line, Entry.Path);
        } else {
            Fail(Entry.Line, QStringLiteral("%1 is of type %2, which a description cannot set")
                                 .arg(Entry.Path, QLatin1String(Property.typeName())));
        }
    }

    int EnumValue(const QMetaProperty &Property, const QString &Key, const Entry &Entry) const
    {
        const QMetaEnum enumerator = Property.enumerator();
        bool ok = false;
        // Success is read from ok, not from the result: keyToValue returns -1 for an unknown key,
        // which could also be a real value. Without a valid enumerator ok stays false, so that
        // case fails as well.
        const int number = enumerator.isValid() ? enumerator.keyToValue(Key.toUtf8().constData(), &ok) : 0;
        if (!ok)
            Fail(Entry.Line, QStringLiteral("'%1' is not a value of %2 for %3")
                                 .arg(Key, QLatin1String(Property.typeName()), Entry.Path));
        return number;
    }

    TNotifyEvent Handler(const QString &Name, const Entry &Entry) const
    {
        // Handlers are looked up by full signature: Timer1Timer becomes "Timer1Timer(TObject*)".
        // Qt lists only signals, slots and invokable methods, so a handler must be declared as one
        // of these.
        const QByteArray signature = QMetaObject::normalizedSignature((Name + QLatin1String("(TObject*)")).toUtf8().constData());
        const int index = FFormClass.indexOfMethod(signature.constData());
        if (index < 0)
            Fail(Entry.Line, QStringLiteral("%1 has no handler %2(TObject *Sender) for %3")
                                 .arg(QLatin1String(FFormClass.className()), Name, Entry.Path));
        // Called through the form's own qt_metacall, which the handler's class
        // generated: by the time an event comes, the form is wholly built.
        TForm *form = FForm;
        // Holds the bare form pointer, so the event must not be raised once the form is gone.
        return [form, index](TObject *Sender) {
            // Qt's calling convention: slot 0 is for the return value, unused here, and slot 1
            // holds the address of the first argument.
            void *arguments[] = {nullptr, &Sender};
            form->qt_metacall(QMetaObject::InvokeMetaMethod, index, arguments);
        };
    }

    void ResolveReferences()
    {
        for (const Reference &reference : FReferences) {
            QObject *target = nullptr;
            // The search does not stop at a match; if two components had the same name, the later
            // one in Components() would be taken.
            for (TComponent *component : FForm->Components()) {
                if (component->Name() == reference.Name)
                    target = component;
            }
            const QMetaObject *expected = reference.Property.metaType().metaObject();
            if (!target)
                Fail(reference.Line, QStringLiteral("no component named '%1' for %2").arg(reference.Name, reference.Path));
            // The type is checked here because the variant below takes the pointer as the
            // property's type without looking at the object.
            if (!expected || !target->metaObject()->inherits(expected))
                Fail(reference.Line, QStringLiteral("%1 is no %2 for %3")
                                         .arg(reference.Name, QLatin1String(reference.Property.typeName()), reference.Path));
            Write(reference.Object, reference.Property, QVariant(reference.Property.metaType(), &target),
                  reference.Line, reference.Path);
        }
    }

    // REQUIRES: Value holds exactly the property's type.
    void Write(QObject *Object, const QMetaProperty &Property, QVariant Value, int Line, const QString &Path) const
    {
        // Components and sub-objects such as a font are complete and take the ordinary route,
        // which reports failure. Only the form itself needs the one below.
        if (Object != FForm) {
            if (!Property.write(Object, Value))
                Fail(Line, QStringLiteral("%1 could not be set").arg(Path));
            return;
        }
        // QMetaProperty::write calls the object's virtual qt_metacall, which
        // while the base constructor runs is still TForm's: a field of the
        // derived class would silently stay unset. The static metacall moc
        // generates for the class that declares the property writes it.
        const QMetaObject *declaring = Property.enclosingMetaObject();
        // Slot 0 points straight at the variant's data and no conversion takes place, hence the
        // requirement on its type.
        void *arguments[] = {Value.data(), nullptr};
        // The static metacall counts from the first property of the declaring class, so the
        // inherited ones are subtracted: Button1, the third property of TForm1, becomes index 2
        // however many its bases have.
        declaring->d.static_metacall(Object, QMetaObject::WriteProperty,
                                     Property.propertyIndex() - declaring->propertyOffset(), arguments);
    }

    void ExpectKind(const Value &Given, Value::Type Kind, const char *What, const Entry &Entry) const
    {
        if (Given.Kind != Kind)
            WrongKind(What, Entry);
    }

    [[noreturn]] void WrongKind(const char *What, const Entry &Entry) const
    {
        // For a wrong item in a list this is the line of the opening bracket, not that of the
        // item.
        Fail(Entry.Val.Line, QStringLiteral("%1 takes %2").arg(Entry.Path, QLatin1String(What)));
    }

    TForm *FForm;
    const QMetaObject &FFormClass;
    QString FSource;
    // Filled by SetValue during the walk and read once at its end; it is not cleared, so an
    // Applier serves a single description.
    std::vector<Reference> FReferences;
};

} // namespace

// FormClass must be the meta-object of the form's final class: its name also selects the resource,
// TForm1 giving ":/forms/tform1".
void Read(TForm *Form, const QMetaObject &FormClass)
{
    const QString className = QLatin1String(FormClass.className());
    const QString resource = className.toLower();
    QFile file(QStringLiteral(":/forms/") + resource);
    if (!file.open(QIODevice::ReadOnly))
        throw EResNotFound(QStringLiteral("No window description for the form class %1 (resource \"%2\")")
                               .arg(className, resource));
    // The whole text is parsed before anything is applied, so a syntax error leaves the form
    // untouched.
    const std::unique_ptr<Node> root = Parser(file.readAll(), resource).Description();
    Applier(Form, FormClass, resource).Apply(*root);
}

} // namespace FormReader
