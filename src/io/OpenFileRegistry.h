#pragma once
#include <map>
#include <mutex>
#include <string>

// Which files this process holds open, so the file opener can keep the sharing rule of the
// game's files: any number of readers, and a writer only while nobody reads or writes the file.
// The hiscore loading relies on this to never rewrite a file it is still reading.
// Paths are keyed by their canonical form, so "./a/../a/x" and "a/x" are the same file.
class OpenFileRegistry {
public:
    static OpenFileRegistry& instance();
    static std::string keyFor(const std::string& path);

    void addReader(const std::string& key);
    void removeReader(const std::string& key);
    // False, and nothing registered, when the file is open for reading or writing.
    bool tryAddWriter(const std::string& key);
    void removeWriter(const std::string& key);
    bool isOpenForReading(const std::string& key) const;

private:
    struct Holders {
        int readers = 0;
        bool writer = false;
    };

    void forgetIfUnused(std::map<std::string, Holders>::iterator entry);

    std::map<std::string, Holders> files_;
    mutable std::mutex lock_;
};
