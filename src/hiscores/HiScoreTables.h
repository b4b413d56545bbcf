#pragma once
#include "hiscores/HiScoreRecord.h"
#include "hiscores/HiScoreTable.h"
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class XmlWriter;

// Everything the hiscore files and the server's answers fill: the player's own tables (local),
// the part of the server's table the last exchange brought (global), and the identity the server
// gave this client. A value: a copy stands in for the tables while an answer is tried.
class HiScoreTables {
public:
    // Blank entries of guid 0 in both kinds, and no identity.
    HiScoreTables(std::uint32_t numModes, std::uint32_t maxLength, std::uint32_t firstMode = 0);

    HiScoreTable& local() { return local_; }
    const HiScoreTable& local() const { return local_; }
    HiScoreTable& global() { return global_; }
    const HiScoreTable& global() const { return global_; }
    const std::string& clientGuid() const { return clientGuid_; }
    void setClientGuid(std::string clientGuid) { clientGuid_ = std::move(clientGuid); }

    // The local file: "<HiScore", the identity only when there is one, the checksum, then every
    // local entry followed by an empty line, then "</HiScore>"; lines end in CR LF.
    std::string localDocument() const;
    // The same with another identity in its root.
    std::string localDocument(const std::string& clientGuid) const;
    // The global file: every global entry between "<Top100>" and "</Top100>".
    std::string globalDocument() const;
    // Every local entry as the local file has it, each followed by an empty line.
    void writeLocalRecords(XmlWriter& writer) const;
    // The local results the server has not registered yet (guid 0, not blank), list by list.
    std::vector<HiScoreRecord> unregisteredResults() const;

private:
    HiScoreTable local_;
    HiScoreTable global_;
    std::string clientGuid_;
};
