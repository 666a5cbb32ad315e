#pragma once

#include <QMetaObject>

class TForm;

namespace FormReader {

// Builds Form from the window description of FormClass: the resource
// ":/forms/<class name in lower case>", as a form's constructor does.
//
// The description is one object, the form, holding its values and then its
// components, each in stream order:
//
//     Form1: TForm1 {
//       Caption = "Ploxa Timer"        # a text
//       Font.Height = 13               # an integer; dotted names reach sub-objects
//       Font.Style = []                # a set of names
//       ActiveControl = Button1        # a name: of a component, colour, enum key or handler
//       Button1: TButton {
//         OnClick = Button1Click
//       }
//     }
//
// Components are created by class name with Form as their owner and window,
// stored in the FormClass field of the same name, and given their values in
// order. Events are bound to FormClass methods of that name taking a
// TObject *; references to components are resolved once all exist.
//
// Throws EResNotFound naming the class when there is no such resource, and
// EReadError "<resource>:<line>: <what>" for anything in it that cannot be
// read or applied: an unknown class, property, enum key, component or handler.
void Read(TForm *Form, const QMetaObject &FormClass);

} // namespace FormReader
