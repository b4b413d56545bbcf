/*
 * Gathers the writes of many threads into shared transactions run by one worker thread. An
 * exchange looks up its rows through a pooled reader, queues a job only if something has to be
 * written, and waits on that job's future. The worker takes jobs in batches, runs them on the
 * single writer connection and then completes each future. The lock guards the queue and the stop
 * flag, not the database work.
 */
#include "store/BatchedHiScoreStore.h"
#include "store/SqlExchange.h"

namespace {

// Exchanges in one transaction at most: a batch never keeps the first one waiting for long.
constexpr std::size_t largestBatch = 64;

} // namespace

BatchedHiScoreStore::BatchedHiScoreStore(const ConnectionPool::Factory& factory, std::size_t readers)
    : readers_(factory, readers), writer_(factory(false)), thread_([this] { work(); }) {}

BatchedHiScoreStore::~BatchedHiScoreStore() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

bool BatchedHiScoreStore::clientExists(const std::string& client) {
    const auto connection = readers_.acquire();
    return !connection->run(StoreSql::clientExists, {client}).empty();
}

HiScoreStore::Exchange BatchedHiScoreStore::exchange(const std::string& client, bool newClient,
                                                     const std::vector<HiScoreRecord>& records,
                                                     std::int32_t maxLength) {
    SqlExchange::Rows rows;
    {
        const auto reader = readers_.acquire();
        rows = SqlExchange::findKept(*reader, client, newClient, records);
    }
    if (SqlExchange::needsWrite(newClient, records, rows)) {
        auto job = std::make_unique<Job>(Job{client, newClient, records, maxLength, std::move(rows), {}});
        // The future has to be taken before the job moves into the queue, where the worker may
        // finish and destroy it.
        std::future<SqlExchange::Rows> written = job->done.get_future();
        {
            std::lock_guard guard(lock_);
            queue_.push_back(std::move(job));
        }
        queued_.notify_one();
        // Rethrows whatever runBatch stored for this job, so a failed write reaches the caller as
        // an exception.
        rows = written.get();
    }
    const auto reader = readers_.acquire();
    return SqlExchange::answer(*reader, records, rows);
}

std::vector<HiScoreStore::Entry> BatchedHiScoreStore::top(std::int32_t mode, std::int32_t count) {
    const auto connection = readers_.acquire();
    return SqlExchange::top(*connection, mode, count);
}

std::int64_t BatchedHiScoreStore::topGeneration() {
    const auto connection = readers_.acquire();
    return SqlExchange::generation(*connection);
}

void BatchedHiScoreStore::work() {
    for (;;) {
        std::vector<std::unique_ptr<Job>> jobs;
        {
            std::unique_lock guard(lock_);
            queued_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
            // Checking the queue rather than the stop flag lets jobs already queued finish before
            // the thread ends, so no caller is left waiting.
            if (queue_.empty()) {
                return;
            }
            // With 100 jobs waiting, one batch takes 64 and the next the other 36.
            while (!queue_.empty() && jobs.size() < largestBatch) {
                jobs.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        runBatch(jobs);
    }
}

void BatchedHiScoreStore::runBatch(std::vector<std::unique_ptr<Job>>& jobs) {
    std::vector<std::exception_ptr> failures(jobs.size());
    try {
        writer_->begin();
        // The bucket counts change in the same few buckets for most entries: written once for the
        // batch, with the changes of the exchanges that were kept.
        RankCountChanges batchCounts;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            // The savepoint confines a failure to its own exchange, and the rest of the batch goes
            // on.
            writer_->execute("SAVEPOINT exchange");
            try {
                RankCountChanges counts;
                Job& job = *jobs[i];
                SqlExchange::write(*writer_, job.client, job.newClient, job.records, job.maxLength, job.rows,
                                   counts);
                writer_->execute("RELEASE exchange");
                batchCounts.merge(counts);
            } catch (...) {
                failures[i] = std::current_exception();
                writer_->execute("ROLLBACK TO exchange");
                // Rolling back to a savepoint leaves it open, so it is released as well.
                writer_->execute("RELEASE exchange");
            }
        }
        batchCounts.apply(*writer_);
        writer_->commit();
    } catch (...) {
        // The transaction is lost: no exchange of the batch was kept.
        writer_->rollback();
        // Overwrites every slot, including those of exchanges that had succeeded within the
        // transaction.
        std::fill(failures.begin(), failures.end(), std::current_exception());
    }
    // Futures are completed only after the commit or rollback, so a caller that gets rows knows
    // they were committed.
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (failures[i]) {
            jobs[i]->done.set_exception(failures[i]);
        } else {
            jobs[i]->done.set_value(std::move(jobs[i]->rows));
        }
    }
}
