/*
 * Keeps a reader count and a writer mark for each file under one lock. An entry exists only while
 * its file is held. Adding and removing must use the same key, so callers keep the one keyFor gave
 * them.
 */
#include "io/OpenFileRegistry.h"
#include "base/Utf8Path.h"
#include <filesystem>
#include <system_error>

OpenFileRegistry& OpenFileRegistry::instance() {
    static OpenFileRegistry registry;
    return registry;
}

std::string OpenFileRegistry::keyFor(const std::string& path) {
    std::error_code error;
    // The weak form also accepts a path whose last parts do not exist yet, as with a file about to
    // be created.
    const auto canonical = std::filesystem::weakly_canonical(utf8Path(path), error);
    if (error) {
        return path;
    }
    return utf8Text(canonical);
}

void OpenFileRegistry::addReader(const std::string& key) {
    std::lock_guard guard(lock_);
    ++files_[key].readers;
}

void OpenFileRegistry::removeReader(const std::string& key) {
    std::lock_guard guard(lock_);
    const auto entry = files_.find(key);
    if (entry != files_.end() && entry->second.readers > 0) {
        --entry->second.readers;
        forgetIfUnused(entry);
    }
}

bool OpenFileRegistry::tryAddWriter(const std::string& key) {
    std::lock_guard guard(lock_);
    // This may insert an empty entry, but a refusal needs a holder already there, so none is left
    // behind.
    Holders& holders = files_[key];
    if (holders.readers > 0 || holders.writer) {
        return false;
    }
    holders.writer = true;
    return true;
}

void OpenFileRegistry::removeWriter(const std::string& key) {
    std::lock_guard guard(lock_);
    const auto entry = files_.find(key);
    if (entry != files_.end()) {
        entry->second.writer = false;
        forgetIfUnused(entry);
    }
}

bool OpenFileRegistry::isOpenForReading(const std::string& key) const {
    std::lock_guard guard(lock_);
    const auto entry = files_.find(key);
    return entry != files_.end() && entry->second.readers > 0;
}

// Call with the lock held; the iterator may be invalid afterwards.
void OpenFileRegistry::forgetIfUnused(std::map<std::string, Holders>::iterator entry) {
    if (entry->second.readers == 0 && !entry->second.writer) {
        files_.erase(entry);
    }
}
