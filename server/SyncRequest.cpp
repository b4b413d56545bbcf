#include "SyncRequest.h"
#include "io/MemoryStream.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include <algorithm>

namespace {

// A record that refuses children instead of skipping them, so a request cannot make the reader
// recurse through nested elements.
class FlatRecord : public HiScoreRecord {
public:
    int readChild(XmlReader&, const std::string&) override {
        hasChild = true;
        return 0;
    }
    bool hasChild = false;
};

bool isDecimal(const std::string& text) {
    return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

// Control characters in a name would reach every client's tables; a NUL would cut the whole answer
// short there.
bool isPrintable(const std::string& text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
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
        productIdSeen_ = isDecimal(value);
        productId_ = values::toInt(value);
    } else if (name == "client_guid") {
        clientGuid_ = value;
    } else if (name == "num_modes") {
        numModes_ = isDecimal(value) ? values::toInt(value) : -1;
    } else if (name == "max_length") {
        maxLength_ = isDecimal(value) ? values::toInt(value) : -1;
    } else if (name == "checksum") {
        checksum_ = value;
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
    FlatRecord record;
    reader.readElement(record);
    const bool fits = record.name.size() <= maxTextLength && record.email.size() <= maxTextLength &&
                      record.country.size() <= maxTextLength &&
                      record.extendedInfo.size() <= maxExtendedInfoLength;
    const bool printable = isPrintable(record.name) && isPrintable(record.email) &&
                           isPrintable(record.country) && isPrintable(record.extendedInfo);
    if (record.hasChild || !fits || !printable || record.score < 0) {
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
