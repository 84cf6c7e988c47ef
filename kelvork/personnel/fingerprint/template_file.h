#pragma once
// The template files of the fingerprint tab: program folder + "Template/" + employee number +
// "_0.qvf" (first finger) or "_1.qvf" (second finger), and the framing of the simulated scanner's
// templates inside them.
//
// A framed file holds the template twice, in the terminals' frames: C0, kind (2, then 8), five
// zero bytes, the length A9, the 169 payload bytes and the two checksum bytes (kind + A9 + the
// payload bytes, high byte first) SLIP-stuffed (C0 -> DB DC, DB -> DB DD), then C0.

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelvork::fingerprint {

inline constexpr int kFramedPayloadBytes = 169;
// A framed file longer than this is refused rather than read past the read area.
inline constexpr int kFramedFileLimit = 512;

QByteArray frameTemplate(const QByteArray& payload); // payload: kFramedPayloadBytes bytes
// The payload of the first frame whose form and checksum are right; nothing for anything else.
std::optional<QByteArray> unframeTemplate(const QByteArray& file);

// The file of `finger` (0 or 1) for the employee number `userid` in `folder`. The number is
// trimmed; an empty one or one with a path separator has no file: the result is empty and `error`
// says why.
QString templateFilePath(const QString& folder, const QString& userid, int finger, QString* error = nullptr);

// Removes both template files of `userid` in `folder` (the number trimmed, as the files are named);
// a number that cannot name a file removes nothing, so no file outside the folder is ever touched.
// A file that cannot be removed is left behind.
void removeTemplateFiles(const QString& folder, const QString& userid);

// Writes `bytes` to a scratch file beside `path` and renames it over `path`: a failed write leaves
// the old file as it was. Creates the folder when missing.
bool writeTemplateFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// The file's bytes, or nothing when it is missing, unreadable or longer than `limit` bytes.
std::optional<QByteArray> readTemplateFile(const QString& path, qint64 limit);

} // namespace kelvork::fingerprint
