/*
 * Turns the cells of one result row, from a live query or from kept RowCells, into C++ text,
 * compact text, integers, doubles and flags. Kept cells whose kind is already known are read
 * directly, and everything else goes through the QVariant. SQL NULL reads as empty, 0 or false
 * without complaint. Each value that cannot be read adds "name=stored value" to bad_ and returns 0
 * or false. BeginRow must clear that list before each row, and ReportRow files one problem per
 * unusable row.
 */
#include "column_reader.h"

#include <cmath>

namespace kelvork::loader {

std::string ValueText(const QVariant& v)
{
    if (v.isNull())
        return "NULL";
    return v.toString().toStdString();
}

namespace {

// Copies `text` into `out` (text.size() bytes) when it is all ASCII, as most values are (numbers,
// times, codes); false at the first other character.
bool AsciiInto(const QString& text, char* out)
{
    // QString stores UTF-16 code units, so any unit at or above 0x80, including surrogate halves,
    // ends the ASCII path; `out` may then be partly written.
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (in[i] >= 0x80)
            return false;
        out[i] = static_cast<char>(in[i]);
    }
    return true;
}

} // namespace

std::string Utf8Of(const QString& text)
{
    // One byte per code unit suffices for ASCII, e.g. "0830" fills 4 bytes; otherwise this buffer
    // is discarded for Qt's UTF-8 conversion.
    std::string out(static_cast<std::size_t>(text.size()), '\0');
    if (AsciiInto(text, out.data()))
        return out;
    return text.toStdString();
}

std::string ColumnReader::Text(int column) const
{
    // A kept Text cell is returned from its stored bytes, while kept Integer or Other cells fall
    // through to the QVariant path below.
    switch (keptKind(column)) {
    case RowCells::Kind::Null:
        return {};
    case RowCells::Kind::Text:
        return std::string(cells_->Text(row_, column));
    default:
        break;
    }
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    // Strings take the ASCII shortcut; other types such as numbers or dates use Qt's own text
    // form.
    if (v.typeId() == QMetaType::QString)
        return Utf8Of(*static_cast<const QString*>(v.constData()));
    return v.toString().toStdString();
}

engine::CompactText ColumnReader::CompactText(int column) const
{
    switch (keptKind(column)) {
    case RowCells::Kind::Null:
        return {};
    case RowCells::Kind::Text:
        return engine::CompactText(cells_->Text(row_, column));
    default:
        break;
    }
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    if (v.typeId() != QMetaType::QString)
        return engine::CompactText(v.toString().toStdString());
    // Short texts go through a buffer on the stack.
    const QString& text = *static_cast<const QString*>(v.constData());
    // Texts longer than 64 units or containing non-ASCII fall back to Utf8Of.
    char buffer[64];
    if (text.size() <= static_cast<qsizetype>(sizeof buffer) && AsciiInto(text, buffer))
        return engine::CompactText(std::string_view(buffer, static_cast<std::size_t>(text.size())));
    return engine::CompactText(Utf8Of(text));
}

void ColumnReader::NoteBad(const char* name, const QVariant& v)
{
    // Records e.g. "Minutes=abc", or "Minutes=NULL" for a null value.
    bad_.push_back(std::string(name) + "=" + ValueText(v));
}

int ColumnReader::Integer(int column, const char* name)
{
    // A kept integer outside the int range is not noted here but falls through to the general
    // reading below.
    if (keptKind(column) == RowCells::Kind::Integer) {
        const std::int64_t n = cells_->Integer(row_, column);
        if (n >= INT32_MIN && n <= INT32_MAX)
            return static_cast<int>(n);
    }
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (ok && n >= INT32_MIN && n <= INT32_MAX)
            return static_cast<int>(n);
        break;
    }
    // Only finite whole values in range pass: 3.0 gives 3, while 3.5 is noted as unreadable.
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX)
            return static_cast<int>(d);
        break;
    }
    // Other types are read as trimmed text, so " 42 " gives 42, and "4.2" fails toInt and is
    // noted.
    default: {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        if (ok)
            return n;
        break;
    }
    }
    NoteBad(name, v);
    return 0;
}

double ColumnReader::Number(int column, const char* name)
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    bool ok = false;
    double d = 0;
    // Strings are trimmed first; a non-finite result such as inf is noted like a failed parse.
    if (v.typeId() == QMetaType::QString)
        d = v.toString().trimmed().toDouble(&ok);
    else
        d = v.toDouble(&ok);
    if (ok && std::isfinite(d))
        return d;
    NoteBad(name, v);
    return 0;
}

bool ColumnReader::Flag(int column, const char* name)
{
    // A kept integer is never noted: any nonzero value, e.g. 2, is true.
    if (keptKind(column) == RowCells::Kind::Integer)
        return cells_->Integer(row_, column) != 0;
    const QVariant v = value(column);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Matching ignores case, so "TRUE" counts; an integer text like "2" is true, and any other
        // text is noted.
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        if (ok)
            return n != 0;
        NoteBad(name, v);
        return false;
    }
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok)
        return n != 0;
    NoteBad(name, v);
    return false;
}

std::string ColumnReader::BadValues() const
{
    std::string text;
    // Joined by single spaces, e.g. "Minutes=abc Late=x".
    for (const std::string& b : bad_) {
        if (!text.empty())
            text += ' ';
        text += b;
    }
    return text;
}

void ColumnReader::ReportRow(std::vector<engine::RunProblem>& problems, const std::string& userid,
                             const std::string& what) const
{
    // Usable rows file nothing, so callers may call this after every row.
    if (Usable())
        return;
    problems.push_back({userid, table_, BadValues(), what});
}

} // namespace kelvork::loader
