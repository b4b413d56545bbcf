#include "hiscores/HiScoreSync.h"
#include "base/ServiceSlot.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "io/Stream.h"

namespace {

// False when nothing could be written or the save did not keep what was written.
bool saveTo(std::unique_ptr<Stream> stream, const std::string& document) {
    if (!stream) {
        return false;
    }
    stream->write(document);
    stream->close();
    return !stream->failed();
}

// The first characters of what the stream holds; nothing without a stream.
std::string readAtMost(std::unique_ptr<Stream> stream, std::size_t count) {
    std::string text;
    for (char c = 0; stream && text.size() < count && !stream->atEnd();) {
        stream->get(c);
        text += c;
    }
    return text;
}

} // namespace

HiScoreSync::HiScoreSync(HttpClient& http, Clock& clock, HiScoreServerSettings server, std::uint32_t numModes,
                         std::uint32_t maxLength)
    : tables_(numModes, maxLength), exchange_(http, clock, std::move(server), [this] { exchangeEnded(); }) {}

HiScoreSync::~HiScoreSync() {
    // While this object is whole: the exchange's last step calls exchangeEnded.
    exchange_.stop();
}

HiScoreSync* HiScoreSync::instance() {
    return ServiceSlot<HiScoreSync>::current();
}

HiScoreSync& HiScoreSync::loadTables() {
    loadFiles();
    loadedForResult_ = true;
    return *this;
}

HiScoreSync& HiScoreSync::tablesForResult() {
    if (!loadedForResult_) {
        loadFiles();
    }
    loadedForResult_ = false;
    return *this;
}

void HiScoreSync::loadFiles() {
    loadLocal(localFile);
    loadGlobal(globalFile);
}

void HiScoreSync::writeInstalledFiles(const std::string& folder) {
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    HiScoreTables installed(hiscoreprotocol::numModes, hiscoreprotocol::maxLength);
    installed.global().reset(true);
    saveTo(FileSystem::openPath(prefix + localFile, "create"), installed.localDocument());
    saveTo(FileSystem::openPath(prefix + globalFile, "create"), installed.globalDocument());
}

std::optional<std::size_t> HiScoreSync::insertLocal(std::uint32_t mode,
                                                    std::unique_ptr<HiScoreRecord> record) {
    return tables_.local().insert(mode, std::move(record));
}

std::int32_t HiScoreSync::lowestLocalScore(std::uint32_t mode) const {
    return tables_.local().lowestScore(mode);
}

void HiScoreSync::resetLocal() {
    tables_.local().reset(false);
}

void HiScoreSync::resetGlobal() {
    tables_.global().reset(true);
}

void HiScoreSync::renumberGlobal() {
    tables_.global().renumber();
}

std::string HiScoreSync::localChecksum() const {
    return tables_.local().checksum();
}

void HiScoreSync::take(const HiScoreReader::Said& said) {
    if (said.message) {
        setStatus("ERROR: " + *said.message);
    }
    if (said.checksum) {
        storedChecksum_ = *said.checksum;
    }
}

void HiScoreSync::loadLocal(const std::string& fileName) {
    FileSystem& files = FileSystem::instance();
    resetLocal();
    localFileName_ = fileName;
    localSaved_.reset();
    backupSaved_.reset();
    const bool opened = files.contains(fileName);
    const HiScoreReader::FileRead read = reader_.readLocal(files.open(fileName, "read"), tables_);
    take(read.said);
    if (opened && !read.whole && restoreFromBackup()) {
        Logger::info() << "Hiscore file " << fileName << " was cut short; its tables come from " << backupFile
                       << "\r\n";
        saveLocal(localFileName_);
    } else if (storedChecksum_ != localChecksum()) {
        resetLocal();
        saveLocal(localFileName_);
        setStatus("CHEATER!!!");
    } else if (read.whole) {
        // As the file has them: an identity kept from before that the file lacks is not in it.
        localSaved_ = tables_.localDocument(read.said.clientGuid.value_or(""));
        keepBackup(false);
    }
}

bool HiScoreSync::restoreFromBackup() {
    FileSystem& files = FileSystem::instance();
    if (!files.keepsInPlayerFolder(backupFile)) {
        return false;
    }
    HiScoreTables restored = tables_;
    restored.local().reset(false);
    restored.setClientGuid("");
    const HiScoreReader::FileRead read = reader_.readLocal(files.open(backupFile, "read"), restored);
    take({std::nullopt, std::nullopt, read.said.message});
    if (!read.whole || read.said.checksum.value_or("") != restored.local().checksum()) {
        return false;
    }
    // An identity the server gave after the copy was made is still the player's.
    if (restored.clientGuid().empty()) {
        restored.setClientGuid(tables_.clientGuid());
    }
    tables_ = std::move(restored);
    storedChecksum_ = *read.said.checksum;
    return true;
}

void HiScoreSync::keepBackup(bool mayCreate) {
    FileSystem& files = FileSystem::instance();
    const std::string expected = tables_.localDocument();
    if (!files.keepsInPlayerFolder(backupFile) || backupSaved_ == expected) {
        return;
    }
    const bool exists = files.contains(backupFile);
    if (!mayCreate && !exists) {
        return;
    }
    // A copy this object has not seen is read first: one that holds the tables already stays.
    if (!backupSaved_ && exists &&
        readAtMost(files.open(backupFile, "read"), expected.size() + 1) == expected) {
        backupSaved_ = expected;
        return;
    }
    backupSaved_.reset();
    if (saveTo(files.open(backupFile, "write"), expected)) {
        backupSaved_ = expected;
    }
}

void HiScoreSync::loadGlobal(const std::string& fileName) {
    resetGlobal();
    globalFileName_ = fileName;
    take(reader_.readGlobal(FileSystem::instance().open(fileName, "read"), tables_).said);
    renumberGlobal();
}

bool HiScoreSync::saveLocal(const std::string& fileName) {
    const std::string document = tables_.localDocument();
    const bool saved = saveTo(FileSystem::instance().open(fileName, "write"), document);
    reportSaved(saved);
    if (fileName == localFileName_) {
        localSaved_ = saved ? std::optional(document) : std::nullopt;
    }
    // Only once the tables are whole on the disk: the copy must hold tables saved well.
    if (saved) {
        keepBackup(true);
    }
    return saved;
}

bool HiScoreSync::saveLocalIfChanged() {
    return localSaved_ == tables_.localDocument() || saveLocal(localFileName_);
}

bool HiScoreSync::saveGlobal(const std::string& fileName) {
    const bool saved = saveTo(FileSystem::instance().open(fileName, "write"), tables_.globalDocument());
    reportSaved(saved);
    return saved;
}

void HiScoreSync::reportSaved(bool saved) {
    static constexpr const char* complaint = "CANT SAVE HISCORES.";
    if (!saved) {
        setStatus(complaint);
    } else if (status() == complaint) {
        setStatus("");
    }
}

void HiScoreSync::startSync() {
    if (exchange_.running()) {
        return;
    }
    // An answer that has arrived goes into the tables before they make the next request, so an
    // identity it brought goes along.
    applyAnswer();
    exchange_.post(tables_, productId_);
}

void HiScoreSync::applyAnswer() {
    std::optional<HiScoreExchange::Received> received = exchange_.takeAnswer();
    if (!received) {
        return;
    }
    HiScoreReader::AnswerRead read =
        reader_.readAnswer(received->answer, tables_, std::move(received->sentUnregistered));
    if (read.refusal) {
        setStatus(*read.refusal);
        return;
    }
    tables_ = std::move(read.tables);
    take(read.said);
    renumberGlobal();
    if (read.localChanged) {
        saveLocal(localFileName_);
    }
    if (read.globalChanged) {
        saveGlobal(globalFileName_);
    }
}
