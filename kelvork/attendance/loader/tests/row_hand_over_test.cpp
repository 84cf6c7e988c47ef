// Rows stepped on one thread and read on another arrive whole, once, and in the order read, also
// when the reading side is held back; a reading side that gives up stops the stepping.
#include "row_hand_over.h"

#include <gtest/gtest.h>

#include <thread>

#include "test_database.h"

namespace kelvork::loader {
namespace {

class RowHandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tdb_ = std::make_unique<testdb::TestDatabase>(Engine::SQLite);
        ASSERT_TRUE(tdb_->ok()) << tdb_->error().toStdString();
        Database& db = tdb_->db();
        ASSERT_TRUE(db.exec("create table Numbers (N integer, Word text)").ok());
        Transaction tx(db);
        for (int n = 0; n < kRows; ++n)
            ASSERT_TRUE(
                db.exec("insert into Numbers values (:N, :W)", {{"N", n}, {"W", QString("w%1").arg(n)}})
                    .ok());
        ASSERT_TRUE(tx.commit().ok());
    }

    static constexpr int kRows = 1000; // not a whole number of batches of 7
    std::unique_ptr<testdb::TestDatabase> tdb_;
};

TEST_F(RowHandOverTest, EveryRowArrivesOnceInOrder)
{
    for (const std::size_t batchesAhead : {std::size_t {1}, std::size_t {8}}) {
        Query q = tdb_->db().query("select N, Word from Numbers order by N");
        RowHandOver rows(2, 7, batchesAhead);
        std::vector<int> seen;
        bool wordsMatch = true;
        std::thread reading([&] {
            std::vector<QVariant> batch;
            while (rows.Next(batch)) {
                for (std::size_t at = 0; at < batch.size(); at += 2) {
                    seen.push_back(batch[at].toInt());
                    wordsMatch =
                        wordsMatch && batch[at + 1].toString() == QString("w%1").arg(batch[at].toInt());
                }
                if (batchesAhead == 1)
                    std::this_thread::yield(); // the stepping side waits for room
            }
        });
        while (q.next() && rows.Add(q)) { }
        rows.Finish();
        reading.join();
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(kRows)) << "batches ahead " << batchesAhead;
        for (int n = 0; n < kRows; ++n)
            EXPECT_EQ(seen[static_cast<std::size_t>(n)], n);
        EXPECT_TRUE(wordsMatch);
    }
}

TEST_F(RowHandOverTest, AGivenUpReaderStopsTheStepping)
{
    Query q = tdb_->db().query("select N, Word from Numbers order by N");
    RowHandOver rows(2, 10, 1);
    std::thread reading([&] {
        std::vector<QVariant> batch;
        ASSERT_TRUE(rows.Next(batch));
        rows.Abandon();
    });
    int stepped = 0;
    while (q.next() && rows.Add(q))
        ++stepped;
    rows.Finish();
    reading.join();
    EXPECT_LT(stepped, kRows - 1);
}

} // namespace
} // namespace kelvork::loader
