/*
 * Keeps one score-ordered list per mode. The lists get their length in reset; after that insert
 * and removeUnregistered each add one entry and drop one, so the length stays maxLength_. Mode
 * numbers from callers go through entries or listOf, which turn them into an index into lists_ or
 * refuse them, while reset and checksum walk the lists by index. The checksum depends on each
 * entry's place as well as its score, so an insertion changes what the entries below it
 * contribute.
 */
#include "hiscores/HiScoreTable.h"
#include "checksum/HiScoreChecksum.h"
#include "checksum/Md5.h"
#include <algorithm>

HiScoreTable::HiScoreTable(std::uint32_t numModes, std::uint32_t maxLength, std::uint32_t firstMode)
    : lists_(numModes), maxLength_(maxLength), firstMode_(firstMode) {
    // lists_ already holds numModes empty lists here, and reset takes its count of modes from
    // lists_.size().
    reset(false);
}

HiScoreTable::HiScoreTable(const HiScoreTable& other)
    : lists_(other.lists_.size()), maxLength_(other.maxLength_), firstMode_(other.firstMode_) {
    for (std::size_t mode = 0; mode < lists_.size(); ++mode) {
        for (const auto& entry : other.lists_[mode]) {
            lists_[mode].push_back(std::make_unique<HiScoreRecord>(*entry));
        }
    }
}

HiScoreTable& HiScoreTable::operator=(const HiScoreTable& other) {
    // Assigning from a temporary picks the move assignment, not this operator again, and a copy
    // that throws leaves the table as it was.
    if (this != &other) {
        *this = HiScoreTable(other);
    }
    return *this;
}

namespace {

// Does the record go in front of the entry at this place.
bool goesAbove(const HiScoreRecord& entry, const HiScoreRecord& record, HiScoreTable::Ties ties) {
    if (entry.score != record.score) {
        return entry.score < record.score;
    }
    // For non-blank entries 50, 30, 30, 10 and a record of 30, newerAbove gives way at position 1
    // and keepOrder at position 3.
    return ties == HiScoreTable::Ties::newerAbove || (entry.isBlank() && !record.isBlank());
}

} // namespace

const HiScoreTable::List& HiScoreTable::entries(std::uint32_t mode) const {
    static const List none;
    // With firstMode_ 3 and one list, mode 3 gives index 0. The lower bound is tested before the
    // subtraction because 2 - 3 would wrap to a huge index.
    return mode >= firstMode_ && mode < endMode() ? lists_[mode - firstMode_] : none;
}

HiScoreTable::List* HiScoreTable::listOf(std::uint32_t mode) {
    return mode >= firstMode_ && mode < endMode() ? &lists_[mode - firstMode_] : nullptr;
}

std::optional<std::size_t> HiScoreTable::insert(std::uint32_t mode, std::unique_ptr<HiScoreRecord> record,
                                                Ties ties) {
    List* found = listOf(mode);
    if (!found || !record) {
        return std::nullopt;
    }
    List& list = *found;
    for (std::size_t position = 0; position < list.size(); ++position) {
        if (goesAbove(*list[position], *record, ties)) {
            // Has to come before the insertion and pop_back, since the guid is read from the entry
            // about to drop out.
            if (record->guid == 0) {
                record->guid = list.back()->guid;
            }
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), std::move(record));
            list.pop_back();
            return position;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> HiScoreTable::insert(std::unique_ptr<HiScoreRecord> record, Ties ties) {
    if (!record) {
        return std::nullopt;
    }
    // Read before the move, which leaves record empty.
    const auto mode = static_cast<std::uint32_t>(record->mode);
    return insert(mode, std::move(record), ties);
}

std::int32_t HiScoreTable::lowestScore(std::uint32_t mode) const {
    const List& list = entries(mode);
    return list.empty() ? 0 : list.back()->score;
}

void HiScoreTable::reset(bool numbered) {
    for (std::uint32_t index = 0; index < numModes(); ++index) {
        fill(lists_[index], firstMode_ + index, numbered);
    }
}

void HiScoreTable::fill(List& list, std::uint32_t mode, bool numbered) {
    list.clear();
    for (std::uint32_t place = 1; place <= maxLength_; ++place) {
        list.push_back(std::make_unique<HiScoreRecord>(static_cast<std::int32_t>(mode),
                                                       numbered ? static_cast<std::int32_t>(place) : 0));
    }
}

void HiScoreTable::renumber() {
    for (List& list : lists_) {
        if (list.empty()) {
            continue;
        }
        // Unsigned, so that counting past the largest signed value wraps instead of overflowing. A
        // first guid of 7 gives 7, 8, 9.
        const auto first = static_cast<std::uint32_t>(list.front()->guid);
        for (std::size_t k = 0; k < list.size(); ++k) {
            list[k]->guid = static_cast<std::int32_t>(first + static_cast<std::uint32_t>(k));
        }
    }
}

bool HiScoreTable::removeUnregistered(const HiScoreRecord& result) {
    const auto mode = static_cast<std::uint32_t>(result.mode);
    List* found = listOf(mode);
    if (!found) {
        return false;
    }
    List& list = *found;
    const auto entry = std::find_if(list.begin(), list.end(), [&](const auto& candidate) {
        return candidate->guid == 0 && candidate->sameResult(result);
    });
    if (entry == list.end()) {
        return false;
    }
    list.erase(entry);
    list.push_back(std::make_unique<HiScoreRecord>(static_cast<std::int32_t>(mode), 0));
    return true;
}

std::string HiScoreTable::checksum() const {
    std::string text;
    // Not restarted per list: with maxLength_ 10 the second list begins at n = 10, which adds 100
    // to its first value.
    std::uint32_t n = 0;
    for (std::uint32_t index = 0; index < numModes(); ++index) {
        const auto factor = firstMode_ + index + static_cast<std::uint32_t>(hiscorechecksum::listOffset);
        for (const auto& entry : lists_[index]) {
            // Unsigned arithmetic wraps like the 32-bit signed arithmetic it stands for.
            const std::uint32_t value = static_cast<std::uint32_t>(entry->score) * factor + n * n;
            text += std::to_string(static_cast<std::int32_t>(value));
            text += hiscorechecksum::separator;
            ++n;
        }
    }
    return md5Hex(text);
}
