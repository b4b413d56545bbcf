#include "hiscores/HiScoreTable.h"
#include "hiscores/HiScoreChecksum.h"
#include "hiscores/Md5.h"

HiScoreTable::HiScoreTable(std::uint32_t numModes, std::uint32_t maxLength)
    : lists_(numModes), maxLength_(maxLength) {
    reset(false);
}

const HiScoreTable::List& HiScoreTable::entries(std::uint32_t mode) const {
    static const List none;
    return mode < numModes() ? lists_[mode] : none;
}

std::optional<std::size_t> HiScoreTable::insert(std::uint32_t mode, std::unique_ptr<HiScoreRecord> record,
                                                Ties ties) {
    if (mode >= numModes() || !record) {
        return std::nullopt;
    }
    List& list = lists_[mode];
    for (std::size_t position = 0; position < list.size(); ++position) {
        const std::int32_t score = list[position]->score;
        if (score < record->score || (ties == Ties::newerAbove && score == record->score)) {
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
    const auto mode = static_cast<std::uint32_t>(record->mode);
    return insert(mode, std::move(record), ties);
}

std::int32_t HiScoreTable::lowestScore(std::uint32_t mode) const {
    const List& list = entries(mode);
    return list.empty() ? 0 : list.back()->score;
}

void HiScoreTable::reset(bool numbered) {
    for (std::uint32_t mode = 0; mode < numModes(); ++mode) {
        fill(lists_[mode], mode, numbered);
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
        const auto first = static_cast<std::uint32_t>(list.front()->guid);
        for (std::size_t k = 0; k < list.size(); ++k) {
            list[k]->guid = static_cast<std::int32_t>(first + static_cast<std::uint32_t>(k));
        }
    }
}

void HiScoreTable::blankUnregistered() {
    for (std::uint32_t mode = 0; mode < numModes(); ++mode) {
        List& list = lists_[mode];
        std::erase_if(list, [](const auto& entry) { return entry->guid == 0; });
        while (list.size() < maxLength_) {
            list.push_back(std::make_unique<HiScoreRecord>(static_cast<std::int32_t>(mode), 0));
        }
    }
}

std::string HiScoreTable::checksum() const {
    std::string text;
    std::uint32_t n = 0;
    for (std::uint32_t list = 0; list < numModes(); ++list) {
        const auto factor = list + static_cast<std::uint32_t>(hiscorechecksum::listOffset);
        for (const auto& entry : lists_[list]) {
            // Unsigned arithmetic wraps like the 32-bit signed arithmetic it stands for.
            const std::uint32_t value = static_cast<std::uint32_t>(entry->score) * factor + n * n;
            text += std::to_string(static_cast<std::int32_t>(value));
            text += hiscorechecksum::separator;
            ++n;
        }
    }
    return md5Hex(text);
}
