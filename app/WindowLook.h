// What the main window's parts share: the strip's height over the pages, the
// teal of the notes, the white ground, and the names a widget is found by.
#pragma once

#include <QString>
#include <QWidget>

namespace tavrin {

// The control strip lies over the top of every page.
constexpr int StripHeight = 45;
inline constexpr const char* TealStyle = "color: #008080;";

// Names a widget by its role, so tests and accessibility tools find it.
template <typename T>
T* Named(T* Object, const char* Name) {
  Object->setObjectName(QString::fromLatin1(Name));
  return Object;
}

// An input: named by its role, and read out to a screen reader by the
// caption the user sees beside it.
template <typename T>
T* NamedInput(T* Input, const char* Name, const QString& Caption) {
  Input->setAccessibleName(Caption);
  return Named(Input, Name);
}

void PaintWhite(QWidget* Widget);

}  // namespace tavrin
