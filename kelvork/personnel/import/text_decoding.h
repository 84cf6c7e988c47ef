#pragma once
// The code page of an import file: UTF-8 (with or without its byte-order mark) when the bytes are
// valid UTF-8, else the Chinese national code page GB18030 that older files were written in.

#include <QByteArray>
#include <QString>

namespace kelvork::personnel {

// Decodes `bytes` as described above; a UTF-8 byte-order mark is dropped.
QString decodeImportText(const QByteArray& bytes);

} // namespace kelvork::personnel
