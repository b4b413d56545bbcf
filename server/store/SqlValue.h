#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A parameter or column value of the store's statements: every column is an integer or bytes.
using SqlValue = std::variant<std::int64_t, std::string>;
using SqlRow = std::vector<SqlValue>;
