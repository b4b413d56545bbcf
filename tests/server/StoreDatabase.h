#pragma once
#include "PostgresCluster.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// The stores the server's tests run against: the embedded SQLite default and PostgreSQL.
enum class StoreKind { sqlite, postgresql };

inline std::string storeName(const testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::sqlite ? "SQLite" : "PostgreSQL";
}

// A new empty database of the kind: a file in the folder, or a database of the shared cluster
// (empty when the cluster is not running, with the reason added to the test's failures).
inline std::string newDatabase(StoreKind kind, const std::filesystem::path& folder, const std::string& name) {
    if (kind == StoreKind::sqlite) {
        return (folder / (name + ".sqlite")).string();
    }
    PostgresCluster& cluster = PostgresCluster::shared();
    if (!cluster.running()) {
        ADD_FAILURE() << "no PostgreSQL: " << cluster.why();
        return {};
    }
    return cluster.newDatabase();
}
