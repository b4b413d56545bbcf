#pragma once
#include "hiscores/HiScoreTable.h"
#include "io/Serializable.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Stream;

// A client's "HiScore" document as the server reads it: the root's attributes and the records,
// both as sent and as the client's tables hold them. Anything the game would not send marks the
// request as malformed; nested elements are never descended into.
class SyncRequest : public Serializable {
public:
    static constexpr std::size_t maxRecords = 30;
    static constexpr std::size_t maxTextLength = 64;
    static constexpr std::size_t maxExtendedInfoLength = 256;

    // Reads the document; false when it is not one the game sends.
    bool parse(std::string text);

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;

    bool malformed() const { return malformed_; }
    bool tooManyRecords() const { return records_.size() > maxRecords; }
    bool productIdIs(std::int32_t id) const { return productIdSeen_ && productId_ == id; }
    bool tableShapeIs(std::int32_t numModes, std::int32_t maxLength) const;
    const std::string& clientGuid() const { return clientGuid_; }
    const std::string& checksum() const { return checksum_; }
    // The records in the order sent.
    const std::vector<HiScoreRecord>& records() const { return records_; }
    // The checksum the records give in tables of the given shape.
    std::string checksumOfTables(std::uint32_t numModes, std::uint32_t maxLength) const;

private:
    void readRecord(XmlReader& reader);

    Stream* stream_ = nullptr;
    bool rootSeen_ = false;
    bool rootEnded_ = false;
    bool malformed_ = false;
    bool productIdSeen_ = false;
    std::int32_t productId_ = 0;
    std::int32_t numModes_ = -1;
    std::int32_t maxLength_ = -1;
    std::string clientGuid_;
    std::string checksum_;
    std::vector<HiScoreRecord> records_;
};
