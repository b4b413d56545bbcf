#pragma once
#include "hiscores/HiScoreRecord.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One list per difficulty mode, each always holding exactly maxLength entries, best first. The
// modes run from firstMode: the exchanged tables hold modes 0 to 2, the expert table mode 3 alone.
class HiScoreTable {
public:
    using List = std::vector<std::unique_ptr<HiScoreRecord>>;

    // Every list starts with blank entries of guid 0.
    HiScoreTable(std::uint32_t numModes, std::uint32_t maxLength, std::uint32_t firstMode = 0);
    // Copies every entry, so a copy can stand in for the tables while an answer is tried.
    HiScoreTable(const HiScoreTable& other);
    HiScoreTable& operator=(const HiScoreTable& other);
    HiScoreTable(HiScoreTable&&) = default;
    HiScoreTable& operator=(HiScoreTable&&) = default;

    std::uint32_t numModes() const { return static_cast<std::uint32_t>(lists_.size()); }
    std::uint32_t firstMode() const { return firstMode_; }
    // One past the last mode with a list.
    std::uint32_t endMode() const { return firstMode_ + numModes(); }
    std::uint32_t maxLength() const { return maxLength_; }
    // The entries of one mode, front = best; an empty list for a mode without one.
    const List& entries(std::uint32_t mode) const;

    // Where a record goes among entries of its own score.
    enum class Ties {
        // Above them: a new result stands above older equal ones.
        newerAbove,
        // Below them: records read from a file or an answer, which come best first, keep their
        // order, so ties are not reversed on every load. A result still goes above blank entries
        // of its score, or a named result of score 0 would never find a place.
        keepOrder,
    };
    // Inserts above the first entry whose score is lower (or, for newerAbove, not higher; for
    // keepOrder, a blank entry of the same score when the record is not blank) and
    // drops the last entry (whose guid a record of guid 0 takes over). Returns the position, or
    // none when the mode has no list or no entry gives way.
    std::optional<std::size_t> insert(std::uint32_t mode, std::unique_ptr<HiScoreRecord> record,
                                      Ties ties = Ties::newerAbove);
    // Inserts into the list of the record's own mode; modes outside the table are refused.
    std::optional<std::size_t> insert(std::unique_ptr<HiScoreRecord> record, Ties ties = Ties::newerAbove);

    // Score of the last entry of the mode; 0 for a mode without a list.
    std::int32_t lowestScore(std::uint32_t mode) const;
    // Blank entries everywhere: guid 0, or the places 1, 2, ... when numbered.
    void reset(bool numbered);
    // Guids run on from each list's first entry's guid.
    void renumber();
    // The first unregistered entry (guid 0) holding the same result leaves its list, which is
    // refilled with a blank entry at its end; false when there is none. Blanking it in place
    // would leave a blank above a real entry, an order that insertion cannot reproduce, so the
    // saved checksum would fail on the next load.
    bool removeUnregistered(const HiScoreRecord& result);
    // MD5 of every entry's "score * (mode + offset) + n * n" followed by the separator, n counting
    // entries over all lists from 0.
    std::string checksum() const;

private:
    void fill(List& list, std::uint32_t mode, bool numbered);
    // The list of the mode, or none.
    List* listOf(std::uint32_t mode);

    std::vector<List> lists_;
    std::uint32_t maxLength_;
    std::uint32_t firstMode_;
};
