#include "hiscores/HiScoreReader.h"
#include "io/MemoryStream.h"
#include "io/Stream.h"
#include "io/XmlReader.h"
#include <algorithm>

namespace {

// Elements read into the reader inside one another beyond this depth are passed through, so a
// hostile answer cannot nest the reader's recursion without bound.
constexpr int maxNesting = 8;

bool isAnswerElement(const std::string& name) {
    return name == "ServerAnswer" || name == "HiScore" || name == "RegistrationInfo" || name == "Top100" ||
           name == "Error";
}

} // namespace

HiScoreReader::FileRead HiScoreReader::readLocal(std::unique_ptr<Stream> file, HiScoreTables& tables) {
    target_ = Target::local;
    return readFile(std::move(file), tables, Source::localFile);
}

HiScoreReader::FileRead HiScoreReader::readGlobal(std::unique_ptr<Stream> file, HiScoreTables& tables) {
    target_ = Target::global;
    return readFile(std::move(file), tables, Source::globalFile);
}

HiScoreReader::FileRead HiScoreReader::readFile(std::unique_ptr<Stream> file, HiScoreTables& tables,
                                                Source source) {
    if (!file) {
        return {};
    }
    reading_ = Reading{};
    read(*file, tables, source);
    file->close();
    return {reading_.rootClosed, reading_.said};
}

HiScoreReader::AnswerRead HiScoreReader::readAnswer(const std::string& answer, HiScoreTables tables,
                                                    std::vector<HiScoreRecord> sentUnregistered) {
    // The line breaks let the reader see the root's last ">" complete the element.
    std::string text = answer + "\n\n";
    MemoryStream stream(text);
    reading_ = Reading{};
    reading_.sentUnregistered = std::move(sentUnregistered);
    const bool readable = read(stream, tables, Source::answer);
    std::optional<std::string> refused = refusal(readable && stream.atEnd());
    return {std::move(tables), std::move(refused), reading_.said, reading_.localChanged,
            reading_.globalChanged};
}

bool HiScoreReader::read(Stream& stream, HiScoreTables& tables, Source source) {
    reading_.source = source;
    reading_.tables = &tables;
    reading_.stream = &stream;
    XmlReader reader(stream);
    const bool readable = reader.readElement(*this);
    reading_.tables = nullptr;
    reading_.stream = nullptr;
    return readable;
}

// Text that is not the game's XML, a whole element of another kind, or a read that stopped
// before the text ran out is no answer; a "ServerAnswer" that never ended broke off.
std::optional<std::string> HiScoreReader::refusal(bool readToTheEnd) const {
    if (reading_.answerEnded && reading_.answerRoot == "ServerAnswer") {
        return std::nullopt;
    }
    if (!readToTheEnd || reading_.answerEnded) {
        return "ERROR: UNREADABLE ANSWER.";
    }
    return "CONNECTION TERMINATED BY REMOTE HOST.";
}

void HiScoreReader::setAttribute(const std::string& name, const std::string& value) {
    if (name == "msg") {
        reading_.said.message = value;
        return;
    }
    // The global file has no checksum to protect it, so it may not name an identity either.
    if (reading_.source == Source::globalFile) {
        return;
    }
    if (name == "client_guid") {
        reading_.tables->setClientGuid(value);
        reading_.said.clientGuid = value;
    } else if (name == "checksum") {
        reading_.said.checksum = value;
    }
}

int HiScoreReader::readChild(XmlReader& reader, const std::string& name) {
    if (reading_.source == Source::answer && reading_.nesting == 0) {
        readAnswerRoot(reader, name);
    } else if (name == "Record") {
        readRecord(reader);
    } else if (reading_.nesting >= maxNesting || !isAnswerElement(name)) {
        // Passed through: its attributes reach this object, its end ends the current element.
    } else if (!accepts(name)) {
        return Serializable::readChild(reader, name);
    } else if (name == "HiScore") {
        readTable(reader, Target::local);
    } else if (name == "RegistrationInfo") {
        readRegistration(reader);
    } else if (name == "Top100") {
        reading_.tables->global().reset(true);
        readTable(reader, Target::global);
    } else {
        readInto(reader, *this);
    }
    return 0;
}

// A hiscore file holds its own table and nothing else; an answer may hold any of them.
bool HiScoreReader::accepts(const std::string& element) const {
    switch (reading_.source) {
    case Source::localFile:
        return element == "HiScore";
    case Source::globalFile:
        return element == "Top100";
    case Source::answer:
        return true;
    }
    return false;
}

void HiScoreReader::readTable(XmlReader& reader, Target target) {
    target_ = target;
    const bool closed = readInto(reader, *this);
    bool& changed = target == Target::global ? reading_.globalChanged : reading_.localChanged;
    changed = closed || changed;
    reading_.rootClosed = closed || reading_.rootClosed;
}

// An answer is one "ServerAnswer" element; another root, or anything after the first, is
// read over without effect.
void HiScoreReader::readAnswerRoot(XmlReader& reader, const std::string& name) {
    Serializable ignored;
    if (!reading_.answerRoot.empty()) {
        readInto(reader, ignored);
        return;
    }
    reading_.answerRoot = name;
    reading_.answerEnded =
        readInto(reader, name == "ServerAnswer" ? static_cast<Serializable&>(*this) : ignored);
}

bool HiScoreReader::readInto(XmlReader& reader, Serializable& target) {
    ++reading_.nesting;
    const bool read = reader.readElement(target);
    --reading_.nesting;
    // An element ends one character after its ">", so input left over means the element ended
    // rather than the input.
    return read && reading_.stream && !reading_.stream->atEnd();
}

void HiScoreReader::readRecord(XmlReader& reader) {
    auto record = std::make_unique<HiScoreRecord>();
    reader.readElement(*record);
    const HiScoreTable& local = reading_.tables->local();
    if (target_ != Target::registration) {
        targetTable().insert(std::move(record), HiScoreTable::Ties::keepOrder);
    } else if (static_cast<std::uint32_t>(record->mode) < local.numModes() &&
               reading_.registered.size() < std::size_t{local.numModes()} * local.maxLength()) {
        reading_.registered.push_back(std::move(record));
    }
}

// The registered versions of the request's results replace them in one step once the element
// has ended. Results the server did not register, and results added since the request, stay.
void HiScoreReader::readRegistration(XmlReader& reader) {
    auto outer = std::move(reading_.registered);
    reading_.registered.clear();
    target_ = Target::registration;
    const bool ended = readInto(reader, *this);
    target_ = Target::local;
    auto records = std::move(reading_.registered);
    reading_.registered = std::move(outer);
    if (!ended) {
        return;
    }
    HiScoreTable& local = reading_.tables->local();
    std::vector<HiScoreRecord>& sent = reading_.sentUnregistered;
    for (auto& record : records) {
        const auto result = std::find_if(sent.begin(), sent.end(), [&](const HiScoreRecord& candidate) {
            return candidate.sameResult(*record);
        });
        if (result != sent.end()) {
            local.removeUnregistered(*record);
            sent.erase(result);
        }
        local.insert(std::move(record), HiScoreTable::Ties::keepOrder);
    }
    reading_.localChanged = true;
}

HiScoreTable& HiScoreReader::targetTable() {
    return target_ == Target::global ? reading_.tables->global() : reading_.tables->local();
}
