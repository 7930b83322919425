#pragma once
// The libraries' texts, UTF-8 all of them, as Qt strings: the one
// conversion every window, picture and report page uses.

#include <QString>
#include <string>

namespace kerunda {

inline QString Q(const char* text) { return QString::fromUtf8(text); }
inline QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace kerunda
