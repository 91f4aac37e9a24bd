// SQLite's one writer per file: connections of this process to one file, however the path is spelt,
// queue on one lock, and writers on many threads lose no update and meet no busy error.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ServerHarness.h"
#include "Storage/Database.h"
#include "Storage/SqliteConnection.h"
#include "Storage/SqliteWriter.h"

namespace Match3::Server::Testing {
namespace {

TEST(SqliteWriterTest, SpellingsOfOneFileShareOneWriterAndOtherFilesHaveTheirOwn) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "sub");
    const auto plain = SqliteWriter::For((dir.path() / "a.db").string());
    EXPECT_EQ(SqliteWriter::For((dir.path() / "sub" / ".." / "a.db").string()), plain);
    EXPECT_EQ(SqliteWriter::For((dir.path() / "." / "a.db").string()), plain);
    EXPECT_NE(SqliteWriter::For((dir.path() / "b.db").string()), plain);
}

// Read, then write back one more, in transactions and in single statements: a lost update or a
// busy error would show in the count.
TEST(SqliteWriterTest, WritersOnManyThreadsApplyEveryUpdateWithoutABusyError) {
    TempDir dir;
    const std::string path = (dir.path() / "count.db").string();
    {
        SqliteConnection setup(path);
        setup.Script("CREATE TABLE counter (n BIGINT NOT NULL); INSERT INTO counter VALUES (0);");
    }
    constexpr int Threads = 8;
    constexpr int Rounds = 40;
    std::vector<std::thread> writers;
    std::vector<std::string> failures(Threads);
    for (int t = 0; t < Threads; ++t) {
        writers.emplace_back([&, t] {
            try {
                SqliteConnection db(path);
                for (int round = 0; round < Rounds; ++round) {
                    if (round % 2 == 0) {
                        Transaction transaction(db);
                        const std::int64_t n = db.QueryOne("SELECT n FROM counter")->Int(0);
                        db.Execute("UPDATE counter SET n = $1", {n + 1});
                        transaction.Commit();
                    } else {
                        db.Execute("UPDATE counter SET n = n + 1", {});
                    }
                }
            } catch (const std::exception& e) {
                failures[static_cast<std::size_t>(t)] = e.what();
            }
        });
    }
    for (auto& writer : writers) writer.join();
    for (const auto& failure : failures) EXPECT_EQ(failure, "");
    SqliteConnection reader(path);
    EXPECT_EQ(reader.QueryOne("SELECT n FROM counter")->Int(0), Threads * Rounds);
}

}  // namespace
}  // namespace Match3::Server::Testing
