#pragma once
// Texts and lists of texts print as their texts in failures (not as bytes).

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
