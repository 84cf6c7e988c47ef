#pragma once
// Reads a PDF's text back with pdftotext (poppler-utils), as clerks' and payroll tools would.

#include <QProcess>
#include <QString>

namespace kelvork::report::testing {

// The text of every page of `path`, or an empty string when pdftotext fails (the tests then fail
// on the missing texts).
inline QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// `text` without blanks and line breaks.
inline QString withoutBlanks(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

} // namespace kelvork::report::testing
