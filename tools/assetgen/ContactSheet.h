#pragma once

#include "DataSet.h"

#include <string>

namespace assetgen {

// One review picture: every animation's name and its frames side by side (large ones scaled down),
// transparent areas shown as a checkerboard.
class ContactSheet {
public:
    explicit ContactSheet(const DataSet& data) : data_(data) {}
    void write(const std::string& path) const;

private:
    const DataSet& data_;
};

} // namespace assetgen
