#include "protocol/SyncRequest.h"
#include "io/MemoryStream.h"
#include "io/XmlReader.h"
#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// A whole decimal number in the range of a 32-bit integer, as the game writes it ("%d").
std::optional<std::int32_t> wholeNumber(const std::string& text) {
    std::int32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

// A record as the game writes it: its eight attributes, numbers whole and in range, and no
// children, which are refused rather than skipped so a request cannot make the reader recurse.
class StrictRecord : public HiScoreRecord {
public:
    void setAttribute(const std::string& name, const std::string& value) override {
        if (name == "guid" || name == "score" || name == "mode") {
            const auto number = wholeNumber(value);
            valid = valid && number.has_value();
            HiScoreRecord::setAttribute(name, value);
        } else if (name == "your") {
            valid = valid && (value == "TRUE" || value == "FALSE");
            HiScoreRecord::setAttribute(name, value);
        } else if (name == "name" || name == "email" || name == "country" || name == "extended_info") {
            HiScoreRecord::setAttribute(name, value);
        } else {
            valid = false;
        }
    }
    int readChild(XmlReader&, const std::string&) override {
        valid = false;
        return 0;
    }
    bool valid = true;
};

// The game's texts are Latin-1: its fonts draw 32 .. 126 and 160 .. 255, and its name entry
// types nothing else. Control characters (DEL and Latin-1's C1 controls 128 .. 159 too) in a
// name would reach every client's tables; a NUL would cut the whole answer short there.
bool isPrintable(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || (byte >= 0x7f && byte < 0xa0);
    });
}

// Identities are 32 lowercase hexadecimal digits, as the server hands them out.
bool isIdentity(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

bool SyncRequest::parse(std::string text) {
    // An element ends one character after its ">": with a sentinel behind the text, input left
    // over after the root tells a complete document from a cut one.
    text += "\n\n";
    MemoryStream stream(text);
    stream_ = &stream;
    XmlReader reader(stream);
    if (!reader.readElement(*this) || !rootEnded_) {
        malformed_ = true;
    }
    stream_ = nullptr;
    return !malformed_;
}

void SyncRequest::setAttribute(const std::string& name, const std::string& value) {
    if (name == "product_id") {
        const auto number = wholeNumber(value);
        productIdSeen_ = number.has_value();
        productId_ = number.value_or(0);
    } else if (name == "client_guid") {
        // Anything else is an identity the server never handed out: the client gets a fresh one.
        clientGuid_ = isIdentity(value) ? value : std::string();
    } else if (name == "num_modes") {
        numModes_ = wholeNumber(value).value_or(-1);
    } else if (name == "max_length") {
        maxLength_ = wholeNumber(value).value_or(-1);
    } else if (name == "checksum") {
        checksum_ = value;
    } else {
        malformed_ = true;
    }
}

int SyncRequest::readChild(XmlReader& reader, const std::string& name) {
    if (name == "HiScore" && !rootSeen_) {
        rootSeen_ = true;
        rootEnded_ = reader.readElement(*this) && !stream_->atEnd();
    } else if (name == "Record" && rootSeen_) {
        readRecord(reader);
    } else {
        // Left unread: its attributes would land on this object, so the whole request is refused.
        malformed_ = true;
    }
    return 0;
}

void SyncRequest::readRecord(XmlReader& reader) {
    StrictRecord record;
    reader.readElement(record);
    const bool fits = record.name.size() <= maxTextLength && record.email.size() <= maxTextLength &&
                      record.country.size() <= maxTextLength &&
                      record.extendedInfo.size() <= maxExtendedInfoLength;
    const bool printable = isPrintable(record.name) && isPrintable(record.email) &&
                           isPrintable(record.country) && isPrintable(record.extendedInfo);
    if (!record.valid || !fits || !printable || record.score < 0) {
        malformed_ = true;
    }
    if (records_.size() <= maxRecords) {
        records_.push_back(static_cast<const HiScoreRecord&>(record));
    }
}

bool SyncRequest::tableShapeIs(std::int32_t numModes, std::int32_t maxLength) const {
    return numModes_ == numModes && maxLength_ == maxLength;
}

std::string SyncRequest::checksumOfTables(std::uint32_t numModes, std::uint32_t maxLength) const {
    HiScoreTable table(numModes, maxLength);
    for (const HiScoreRecord& record : records_) {
        table.insert(std::make_unique<HiScoreRecord>(record));
    }
    return table.checksum();
}
