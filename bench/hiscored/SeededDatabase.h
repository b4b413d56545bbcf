#pragma once
#include <cstddef>
#include <string>

// An SQLite database of the server's schema holding about that many records: players of 30
// records each (ten per mode, scores spread over 1 ... 1,000,000), written through the server's
// own store. Made once per size and copied for each run, so every run starts alike.
class SeededDatabase {
public:
    SeededDatabase(const std::string& folder, std::size_t records);
    // A fresh copy for one run.
    std::string copy(const std::string& name) const;
    double secondsToSeed() const { return seconds_; }

private:
    std::string folder_;
    std::string path_;
    double seconds_ = 0;
};
