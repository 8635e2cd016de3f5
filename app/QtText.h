// The program's UTF-8 strings to and from Qt's strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tavrin {

inline QString ToQString(std::string_view Text) {
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

inline std::string ToStdString(const QString& Text) { return Text.toUtf8().toStdString(); }

}  // namespace tavrin
