// Rows kept to be read on another thread read exactly as the query's own rows, whatever a column
// holds; and the pipe hands every row over, in order, or stops when its reader gives up.
#include "row_pipe.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "column_reader.h"
#include "test_database.h"

namespace kelvork::loader {
namespace {

const QString kSelect = QStringLiteral(
    "select Userid, Checktime, Checktype, Sensorid, Checked, WorkType from Checkinout order by Userid, Checktime");
constexpr int kColumns = 6;

class RowCellsTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        tdb_ = std::make_unique<testdb::TestDatabase>(GetParam());
        if (!tdb_->available())
            GTEST_SKIP() << tdb_->skipReason().toStdString();
        ASSERT_TRUE(tdb_->ok()) << tdb_->error().toStdString();
    }
    Database& db() { return tdb_->db(); }
    void exec(const QString& sql, const Params& params = {})
    {
        const DbStatus st = db().exec(sql, params);
        ASSERT_TRUE(st.ok()) << sql.toStdString() << ": " << st.message().toStdString();
    }
    void punches(int count)
    {
        Transaction tx(db());
        for (int n = 0; n < count; ++n)
            exec("insert into Checkinout (Userid, Checktime, Checktype, Sensorid, Checked, WorkType) values "
                 "(:U, :T, 'I', '1', False, :W)",
                 {{"U", QStringLiteral("%1").arg(n / 10, 5, 10, QLatin1Char('0'))},
                  {"T", QStringLiteral("2004-01-05 08:%1:00").arg(n % 10, 2, 10, QLatin1Char('0'))},
                  {"W", n}});
        ASSERT_TRUE(tx.commit().ok());
    }

    // Everything a reader makes of every column of the current row, one line.
    static std::string readAll(ColumnReader& r)
    {
        std::string line;
        for (int c = 0; c < kColumns; ++c) {
            r.BeginRow();
            line += r.Text(c) + "|" + r.CompactText(c).str() + "|" + std::to_string(r.Integer(c, "I")) + "|" +
                std::to_string(r.Number(c, "N")) + "|" + (r.Flag(c, "F") ? "1" : "0") + "|" + r.BadValues() +
                "\n";
        }
        return line;
    }

    std::unique_ptr<testdb::TestDatabase> tdb_;
};

TEST_P(RowCellsTest, KeptRowsReadAsTheQuerysOwn)
{
    // Texts ASCII and not, empty, numbers and flags as stored, and missing values.
    exec("insert into Checkinout (Userid, Checktime, Checktype, Sensorid, Checked, WorkType) values "
         "('7', '2004-01-05 08:00:00', 'I', '甲1', True, 12)");
    exec("insert into Checkinout (Userid, Checktime, Checktype, Sensorid, Checked, WorkType) values "
         "('张三', '2004-01-05 17:00:00', '', NULL, False, -3)");
    exec("insert into Checkinout (Userid, Checktime) values ('8', '2004-01-06 08:00:00')");
    if (GetParam() == Engine::SQLite) {
        // What only a column without a strict type holds: numbers as text and texts as numbers.
        exec("insert into Checkinout (Userid, Checktime, Checktype, Sensorid, Checked, WorkType) values "
             "('9', 20040105, 4.5, ' 12 ', 'maybe', 'w7')");
        exec("insert into Checkinout (Userid, Checktime, Checktype, Sensorid, Checked, WorkType) values "
             "('9', '2004-01-07', 3000000000, 'true', 'FALSE', 7.0)");
        exec("insert into Checkinout (Userid, Checktime, Checktype, Sensorid, Checked, WorkType) values "
             "('9', '2004-01-08', x'41', 2.25, 2, 7.5)");
    }

    std::vector<std::string> direct;
    {
        Query q = db().query(kSelect);
        ColumnReader r(q, "Checkinout");
        while (q.next())
            direct.push_back(readAll(r));
        ASSERT_TRUE(q.ok()) << q.error().toStdString();
    }
    RowCells kept(kColumns);
    {
        Query q = db().query(kSelect);
        while (q.next())
            kept.Add(q);
    }
    std::vector<std::string> fromKept;
    ColumnReader r("Checkinout");
    for (std::size_t row = 0; row < kept.Rows(); ++row) {
        r.BeginRow(kept, row);
        fromKept.push_back(readAll(r));
    }
    EXPECT_EQ(fromKept, direct);
    EXPECT_EQ(direct.size(), GetParam() == Engine::SQLite ? 6u : 3u);
}

TEST_P(RowCellsTest, ThePipeHandsEveryRowOverInOrderOrStopsWhenItsReaderGivesUp)
{
    punches(1000);
    std::vector<std::string> direct;
    {
        Query q = db().query(kSelect);
        while (q.next())
            direct.push_back(q.value(0).toString().toStdString() + " " + q.value(1).toString().toStdString());
    }
    ASSERT_EQ(direct.size(), 1000u);

    // Batches of 7 rows, at most 2 waiting: the stepping side waits for the reader again and again.
    RowPipe pipe(kColumns, 7, 2);
    std::vector<std::string> handed;
    std::thread reader([&] {
        while (const RowCells* rows = pipe.Next())
            for (std::size_t row = 0; row < rows->Rows(); ++row)
                handed.push_back(std::string(rows->Text(row, 0)) + " " + std::string(rows->Text(row, 1)));
    });
    Query q = db().query(kSelect);
    while (q.next() && pipe.Add(q)) { }
    pipe.Finish();
    reader.join();
    EXPECT_EQ(handed, direct);

    // A reader that gives up after its first batch: the stepping side stops soon after.
    RowPipe abandoned(kColumns, 7, 2);
    std::thread quitter([&] {
        abandoned.Next();
        abandoned.Abandon();
    });
    Query again = db().query(kSelect);
    std::size_t added = 0;
    while (again.next() && abandoned.Add(again))
        ++added;
    abandoned.Finish();
    quitter.join();
    EXPECT_LT(added, 100u);
}

INSTANTIATE_TEST_SUITE_P(Engines, RowCellsTest, ::testing::ValuesIn(testdb::allEngines()),
                         testdb::engineName);

} // namespace
} // namespace kelvork::loader
