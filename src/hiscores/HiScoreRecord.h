#pragma once
#include "io/Serializable.h"
#include <cstdint>
#include <string>

// One hiscore entry, the element "Record". A blank entry has only its mode (and, in a global
// table, its place in guid) set.
class HiScoreRecord : public Serializable {
public:
    HiScoreRecord() = default;
    HiScoreRecord(std::int32_t mode, std::int32_t guid);

    void setAttribute(const std::string& name, const std::string& value) override;
    void write(XmlWriter& writer) override;

    // No score and no text: a place nobody has taken yet.
    bool isBlank() const;
    // The same result of the same player: everything but the place and the your flag, which the
    // server sets.
    bool sameResult(const HiScoreRecord& other) const;

    bool your = false;
    std::int32_t guid = 0;
    std::int32_t score = 0;
    std::int32_t mode = 0;
    std::string name;
    std::string email;
    std::string country;
    std::string extendedInfo;
};
