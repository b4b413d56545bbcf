#pragma once
#include "store/SqlConnection.h"
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Database connections shared by the serving threads, each used by one thread at a time. Made on
// demand up to the size; the first one is made at once and creates the schema.
class ConnectionPool {
public:
    // Makes a connection; createSchema is true for the first one only.
    using Factory = std::function<std::unique_ptr<SqlConnection>(bool createSchema)>;

    // A connection taken from the pool, given back when the lease ends.
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
            : pool_(pool), connection_(std::move(connection)) {}
        ~Lease() { pool_.giveBack(std::move(connection_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        SqlConnection& operator*() const { return *connection_; }
        SqlConnection* operator->() const { return connection_.get(); }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<SqlConnection> connection_;
    };

    // Throws SqlError when the first connection cannot be made.
    ConnectionPool(Factory factory, std::size_t size);

    // Waits while every connection is in use; throws SqlError when a new one cannot be made.
    Lease acquire();

private:
    void giveBack(std::unique_ptr<SqlConnection> connection);

    Factory factory_;
    std::size_t size_;
    std::mutex lock_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    std::size_t made_ = 0;
};
