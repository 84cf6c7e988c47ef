/*
 * Carries out a parsed kelvork-calc command. With --init, Init makes a new database file and its
 * startup rows. Otherwise RunOnDatabase calculates, and the result is written: either one
 * employee's trace, using words from a language file, or one working table. WriteOutput writes
 * either to the given stream or, through a DeviceBuffer, into a QSaveFile. A file is therefore
 * replaced only when every byte was written.
 */
#include "calc_command.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <functional>
#include <streambuf>
#include <vector>

#include "calc_run.h"
#include "install_layout.h"
#include "language_section.h"
#include "schema.h"
#include "startup_rows.h"
#include "trace_format.h"

namespace kelvork::calc {

namespace {

// A stream buffer that writes into a QIODevice in large pieces.
class DeviceBuffer : public std::streambuf {
public:
    // The 65,536-byte vector (1 << 16) is the whole put area; characters collect there until it
    // fills or the stream is flushed.
    explicit DeviceBuffer(QIODevice& device)
        : device_(device)
        , buffer_(1 << 16)
    {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    // The destructor writes out whatever is left, so the buffer must be destroyed before its
    // device is committed.
    ~DeviceBuffer() override { sync(); }
    bool failed() const { return failed_; }

protected:
    // Runs when the put area is full. The buffered bytes go to the device first, then ch, unless
    // it is eof, becomes the first byte of the emptied buffer. A failed write returns eof, which
    // sets badbit on the stream.
    int_type overflow(int_type ch) override
    {
        if (sync() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override
    {
        // A short or failed write sets failed_ and it is never cleared: every later sync returns
        // -1. The buffer is reset either way, so the unwritten bytes are dropped.
        const auto n = pptr() - pbase();
        if (n > 0 && device_.write(pbase(), n) != n)
            failed_ = true;
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return failed_ ? -1 : 0;
    }

private:
    QIODevice& device_;
    std::vector<char> buffer_;
    bool failed_ = false;
};

int Init(const CalcOptions& o, std::ostream& err)
{
    // --init only makes a new file; a connection string to some other database is refused as an
    // argument error.
    if (!IsFileDatabase(o.db)) {
        err << "kelvork-calc: --init makes a database file; give a file, not a connection string\n";
        return kExitArguments;
    }
    const QString path = QString::fromStdString(o.db);
    // An existing file is never overwritten, not even an empty one.
    if (QFileInfo::exists(path)) {
        err << "kelvork-calc: " << o.db << " already exists; --init makes a new database\n";
        return kExitDatabase;
    }
    DbStatus st = writePristineDatabase(path);
    if (st.ok()) {
        Database db;
        st = db.open(ConnectionString(o.db));
        if (st.ok())
            st = loader::EnsureStartupRows(db);
        // The connection is closed before any removal below, so the files are not deleted while
        // still open.
        db.close();
    }
    if (!st.ok()) {
        QFile::remove(path);
        // SQLite can leave -wal and -shm files beside the database; they are removed as well, so a
        // later --init finds nothing left over.
        for (const char* suffix : {"-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        err << "kelvork-calc: cannot make the database " << o.db << ": " << OneLine(st.message()) << "\n";
        return kExitDatabase;
    }
    return kExitOk;
}

// The language file of `lang` an installed program ships (share/kelvork/languages/), else the one
// beside the program (a build tree).
std::string LanguageFileOf(const std::string& lang)
{
    // For example lang "en" gives the name Kelvork.en, looked for first in the installed languages
    // folder and otherwise beside the program.
    const QString name = QStringLiteral("Kelvork.") + QString::fromStdString(lang);
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString installed = config::installedDataFolder(beside) + QStringLiteral("languages/") + name;
    return (QFileInfo(installed).isFile() ? installed : beside + name).toStdString();
}

// The words of a trace from the language file of `lang`; a key the file lacks or leaves empty keeps
// its built-in text.
results::TraceTexts TraceTextsOf(const std::string& lang)
{
    const std::string path = LanguageFileOf(lang);
    const auto values = ReadLanguageSection(path, "CalcTrace");
    return results::TraceTexts::FromLookup([&](std::string_view section, std::string_view key, std::string_view builtIn) {
        if (section == "CalcTrace") {
            auto it = values.find(std::string(key));
            // Only the CalcTrace section is consulted. An empty value counts as absent, so a blank
            // entry cannot blank out a built-in word.
            if (it != values.end() && !it->second.empty())
                return it->second;
        }
        return std::string(builtIn);
    });
}

// Writes through `write` to standard output, or to the file `path` (replaced only when all is written).
int WriteOutput(const std::optional<std::string>& path, const std::function<void(std::ostream&)>& write,
                std::ostream& out, std::ostream& err)
{
    if (!path) {
        write(out);
        out.flush();
        // Checked after flush, so failures of buffered output are caught too. A broken standard
        // output gives kExitDatabase, while a file that cannot be written gives kExitArguments.
        if (!out) {
            err << "kelvork-calc: the table could not be written to standard output\n";
            return kExitDatabase;
        }
        return kExitOk;
    }
    QSaveFile file(QString::fromStdString(*path));
    if (!file.open(QIODevice::WriteOnly)) {
        err << "kelvork-calc: cannot write " << *path << ": " << OneLine(file.errorString()) << "\n";
        return kExitArguments;
    }
    bool written = false;
    {
        DeviceBuffer buffer(file);
        std::ostream stream(&buffer);
        write(stream);
        stream.flush();
        // written is true only when the stream kept its good state and no device write came up
        // short.
        written = stream.good() && !buffer.failed();
    }
    // An uncommitted QSaveFile discards its temporary file, so on any failure the file at path
    // keeps its old content.
    if (!written || !file.commit()) {
        err << "kelvork-calc: cannot write " << *path << ": " << OneLine(file.errorString()) << "\n";
        return kExitArguments;
    }
    return kExitOk;
}

} // namespace

int RunCalcCommand(const CalcOptions& o, std::ostream& out, std::ostream& err)
{
    // The parser accepts no option but --db with --init, so nothing else is consulted here.
    if (o.init)
        return Init(o, err);

    engine::WorkingTables tables;
    engine::AttendanceParameters parameters;
    engine::CalcTrace trace;
    // A trace is collected only with --explain; otherwise a null pointer is passed. Any status but
    // kExitOk is returned before anything is written.
    if (const int status = RunOnDatabase(o, engine::CalcTexts {}, "kelvork-calc", tables, parameters, err,
                                         o.explain ? &trace : nullptr);
        status != kExitOk)
        return status;

    if (o.explain) {
        // The language file is read only for a trace, and only after the run succeeded; the table
        // output does not use it.
        const results::TraceTexts texts = TraceTextsOf(o.lang);
        return WriteOutput(
            o.out,
            [&](std::ostream& stream) {
                if (o.explainJson)
                    results::WriteTraceJson(trace, stream);
                else
                    results::WriteTraceText(trace, texts, stream);
            },
            out, err);
    }
    return WriteOutput(
        o.out, [&](std::ostream& stream) { WriteTable(tables, o.table, o.format, stream); }, out, err);
}

} // namespace kelvork::calc
