/*
 * Keeps fixed variable answers keyed by lower-cased name and expands "[Name]" placeholders in one
 * left-to-right pass, asking the lookup once for each well-formed name. The table and the expander
 * meet only through VariableLookup, so expandTemplate accepts any callable that answers names, not
 * only a table.
 */
#include "report_variables.h"

namespace kelvork::report {

void VariableTable::set(const QString& name, const QString& value) { values_.insert(name.toLower(), value); }

std::optional<QString> VariableTable::value(const QString& name) const
{
    const auto it = values_.constFind(name.toLower());
    if (it == values_.constEnd())
        return std::nullopt;
    return *it;
}

VariableLookup VariableTable::lookup() const
{
    // The lambda captures `this`, not a copy of values_, so values set later are seen, and the
    // table must still exist when the lookup runs.
    return [this](const QString& name) { return value(name); };
}

namespace {

bool isNameCharacter(QChar c) { return c == u'_' || (c.unicode() < 128 && c.isLetterOrNumber()); }

} // namespace

QString expandTemplate(const QString& text, const VariableLookup& lookup)
{
    if (!text.contains(u'['))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'[', i);
        if (open < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        qsizetype end = open + 1;
        while (end < text.size() && isNameCharacter(text[end]))
            ++end;
        // Three rejections: no name characters ("[]"), text ending before ']' ("[Cell1"), or a
        // stop on some other character ("[not a name]"). Only the '[' is emitted, and scanning
        // resumes just after it, so a later '[' in the same span is still tried.
        if (end == open + 1 || end >= text.size() || text[end] != u']') {
            out += u'['; // not a variable: keep the bracket and go on after it
            i = open + 1;
            continue;
        }
        // An empty lookup or a nullopt answer drops the whole "[Name]". The value is appended as
        // it is and never rescanned, because i jumps past the ']'.
        if (lookup)
            if (const std::optional<QString> value = lookup(text.mid(open + 1, end - open - 1)))
                out += *value;
        i = end + 1;
    }
    return out;
}

} // namespace kelvork::report
