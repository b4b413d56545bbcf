/*
 * Turns the local and global tables into their XML text and collects the results still waiting for
 * a guid. The document methods build a string through a memory stream and share writeRecords,
 * which goes mode by mode from best to last. HiScoreTable::checksum visits the entries in that
 * same order, so the written order and the checksum belong together.
 */
#include "hiscores/HiScoreTables.h"
#include "io/MemoryStream.h"
#include "io/XmlWriter.h"

namespace {

void writeRecords(XmlWriter& writer, const HiScoreTable& table) {
    for (std::uint32_t mode = table.firstMode(); mode < table.endMode(); ++mode) {
        for (const auto& entry : table.entries(mode)) {
            entry->write(writer);
            writer.text("\r\n");
        }
    }
}

} // namespace

HiScoreTables::HiScoreTables(std::uint32_t numModes, std::uint32_t maxLength, std::uint32_t firstMode)
    : local_(numModes, maxLength, firstMode), global_(numModes, maxLength, firstMode) {}

std::string HiScoreTables::localDocument() const {
    return localDocument(clientGuid_);
}

std::string HiScoreTables::localDocument(const std::string& clientGuid) const {
    std::string text;
    MemoryStream stream(text);
    XmlWriter writer(stream);
    writer.text("<HiScore");
    if (!clientGuid.empty()) {
        writer.attribute("client_guid", clientGuid);
    }
    // Covers scores and places only; the client guid written before it does not enter the sum.
    writer.attribute("checksum", local_.checksum());
    writer.text(">\r\n");
    writeRecords(writer, local_);
    writer.text("</HiScore>\r\n");
    return text;
}

std::string HiScoreTables::globalDocument() const {
    std::string text;
    MemoryStream stream(text);
    XmlWriter writer(stream);
    writer.text("<Top100>\r\n");
    writeRecords(writer, global_);
    writer.text("</Top100>\r\n");
    return text;
}

void HiScoreTables::writeLocalRecords(XmlWriter& writer) const {
    writeRecords(writer, local_);
}

std::vector<HiScoreRecord> HiScoreTables::unregisteredResults() const {
    std::vector<HiScoreRecord> results;
    for (std::uint32_t mode = local_.firstMode(); mode < local_.endMode(); ++mode) {
        for (const auto& entry : local_.entries(mode)) {
            // Blank filler entries can carry guid 0 too, so the guid alone does not mark a result.
            // Copies are returned, independent of later table changes.
            if (entry->guid == 0 && !entry->isBlank()) {
                results.push_back(*entry);
            }
        }
    }
    return results;
}
