#include "calc_command.h"

#include <QFileInfo>
#include <QSaveFile>

#include <streambuf>
#include <vector>

#include "calc_run.h"
#include "schema.h"
#include "startup_rows.h"

namespace kelvork::calc {

namespace {

// A stream buffer that writes into a QIODevice in large pieces.
class DeviceBuffer : public std::streambuf {
public:
    explicit DeviceBuffer(QIODevice& device)
        : device_(device)
        , buffer_(1 << 16)
    {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    ~DeviceBuffer() override { sync(); }
    bool failed() const { return failed_; }

protected:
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
    if (!IsFileDatabase(o.db)) {
        err << "kelvork-calc: --init makes a database file; give a file, not a connection string\n";
        return kExitArguments;
    }
    const QString path = QString::fromStdString(o.db);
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
        db.close();
    }
    if (!st.ok()) {
        QFile::remove(path);
        for (const char* suffix : {"-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        err << "kelvork-calc: cannot make the database " << o.db << ": " << OneLine(st.message()) << "\n";
        return kExitDatabase;
    }
    return kExitOk;
}

} // namespace

int RunCalcCommand(const CalcOptions& o, std::ostream& out, std::ostream& err)
{
    if (o.init)
        return Init(o, err);

    engine::WorkingTables tables;
    engine::AttendanceParameters parameters;
    if (const int status = RunOnDatabase(o, engine::CalcTexts {}, "kelvork-calc", tables, parameters, err);
        status != kExitOk)
        return status;

    if (!o.out) {
        WriteTable(tables, o.table, o.format, out);
        out.flush();
        if (!out) {
            err << "kelvork-calc: the table could not be written to standard output\n";
            return kExitDatabase;
        }
        return kExitOk;
    }
    QSaveFile file(QString::fromStdString(*o.out));
    if (!file.open(QIODevice::WriteOnly)) {
        err << "kelvork-calc: cannot write " << *o.out << ": " << OneLine(file.errorString()) << "\n";
        return kExitArguments;
    }
    bool written = false;
    {
        DeviceBuffer buffer(file);
        std::ostream stream(&buffer);
        WriteTable(tables, o.table, o.format, stream);
        stream.flush();
        written = stream.good() && !buffer.failed();
    }
    if (!written || !file.commit()) {
        err << "kelvork-calc: cannot write " << *o.out << ": " << OneLine(file.errorString()) << "\n";
        return kExitArguments;
    }
    return kExitOk;
}

} // namespace kelvork::calc
