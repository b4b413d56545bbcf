#pragma once
#include "store/ConnectionPool.h"
#include "store/HiScoreStore.h"
#include "store/SqlExchange.h"
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// The store on a database with one writer at a time (SQLite). The reads of an exchange run on a
// pool of connections, which WAL lets read beside the writer; only its writes are handed to one
// thread that owns the writing connection and runs the writes waiting in one transaction, each
// inside a savepoint of its own, so a failing one undoes only itself. An exchange returns only
// after its writes are committed.
class BatchedHiScoreStore : public HiScoreStore {
public:
    BatchedHiScoreStore(const ConnectionPool::Factory& factory, std::size_t readers);
    ~BatchedHiScoreStore() override;

    bool clientExists(const std::string& client) override;
    Exchange exchange(const std::string& client, bool newClient, const std::vector<HiScoreRecord>& records,
                      std::int32_t maxLength) override;
    std::vector<Entry> top(std::int32_t mode, std::int32_t count) override;
    std::int64_t topGeneration() override;

private:
    // The writes of one exchange, handed to the writer's thread. It owns what it writes (copies of
    // the client and its few records; the rows moved in, and handed back through done), so nothing
    // the writer touches lives in the caller's frame: the caller waits for done, but the job would
    // stay sound if it ever stopped waiting.
    struct Job {
        std::string client;
        bool newClient;
        std::vector<HiScoreRecord> records;
        std::int32_t maxLength;
        SqlExchange::Rows rows;
        // The rows after the write, or why it failed.
        std::promise<SqlExchange::Rows> done;
    };

    void work();
    void runBatch(std::vector<std::unique_ptr<Job>>& jobs);

    ConnectionPool readers_;
    std::unique_ptr<SqlConnection> writer_;
    std::mutex lock_;
    std::condition_variable queued_;
    std::deque<std::unique_ptr<Job>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};
