/*
 * Keeps the hiscore tables in step with their files and with the server's answers. A load blanks a
 * table, reads its file and, for the local and expert tables, compares the checksum the document
 * gave with one computed from the records, falling back to the player's copy when the file was cut
 * short. The remembered documents (localSaved_, expertSaved_ and those of the copies) let later
 * saves skip files that already hold the tables. An answer goes into a copy of the tables, which
 * replaces the real ones only when it is not refused. Expert results stay in tables of their own,
 * which are never handed to the exchange.
 */
#include "hiscores/HiScoreSync.h"
#include "base/Mode.h"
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
    // Closing comes before the check, so a failure that shows only while closing counts too.
    stream->close();
    return !stream->failed();
}

// The first characters of what the stream holds; nothing without a stream.
std::string readAtMost(std::unique_ptr<Stream> stream, std::size_t count) {
    std::string text;
    // The stream is tested first on each round, so a null one ends the loop at once and gives
    // empty text.
    for (char c = 0; stream && text.size() < count && !stream->atEnd();) {
        stream->get(c);
        text += c;
    }
    return text;
}

} // namespace

// The exchange reports its end through the lambda, which makes a virtual call, so a derived class
// can override exchangeEnded. The expert tables get one list under the number of Mode::Expert, the
// number insertResult and lowestScore pass to it.
HiScoreSync::HiScoreSync(HttpClient& http, Clock& clock, HiScoreServerSettings server, std::uint32_t numModes,
                         std::uint32_t maxLength)
    : tables_(numModes, maxLength), exchange_(http, clock, std::move(server), [this] { exchangeEnded(); }),
      expert_(1, maxLength, static_cast<std::uint32_t>(modes::number(Mode::Expert))) {}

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

// The flag serves one result. After loadTables the first call finds it set and reads nothing; a
// second call without another loadTables finds it cleared and reads the files again.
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
    loadExpert();
}

void HiScoreSync::writeInstalledFiles(const std::string& folder) {
    // An empty folder adds no slash, so the plain file names are used; "data" becomes "data/" and
    // "data/" stays as it is.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    HiScoreTables installed(hiscoreprotocol::numModes, hiscoreprotocol::maxLength);
    // The same blanking that loadGlobal starts from, so the installed file holds the table the
    // game itself would begin with.
    installed.global().reset(true);
    saveTo(FileSystem::openPath(prefix + localFile, "create"), installed.localDocument());
    saveTo(FileSystem::openPath(prefix + globalFile, "create"), installed.globalDocument());
    const HiScoreTables expert(1, hiscoreprotocol::maxLength,
                               static_cast<std::uint32_t>(modes::number(Mode::Expert)));
    saveTo(FileSystem::openPath(prefix + expertFile, "create"), expert.localDocument(""));
}

std::optional<std::size_t> HiScoreSync::insertLocal(std::uint32_t mode,
                                                    std::unique_ptr<HiScoreRecord> record) {
    return tables_.local().insert(mode, std::move(record));
}

std::int32_t HiScoreSync::lowestLocalScore(std::uint32_t mode) const {
    return tables_.local().lowestScore(mode);
}

// Exchanged modes are translated to a list index by modes::table, while the expert list is
// addressed by the mode's own number. lowestScore has to choose in the same way, or a result would
// be compared with one table and put into another.
std::optional<std::size_t> HiScoreSync::insertResult(Mode mode, std::unique_ptr<HiScoreRecord> record) {
    if (!modes::exchanged(mode)) {
        return expert_.local().insert(static_cast<std::uint32_t>(modes::number(mode)), std::move(record));
    }
    return insertLocal(modes::table(mode), std::move(record));
}

std::int32_t HiScoreSync::lowestScore(Mode mode) const {
    if (!modes::exchanged(mode)) {
        return expertTable().lowestScore(static_cast<std::uint32_t>(modes::number(mode)));
    }
    return lowestLocalScore(modes::table(mode));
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

// An attribute the document did not give leaves the present status or stored checksum untouched.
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
    // Until this load proves otherwise, the contents of the file and the copy count as unknown. An
    // empty localSaved_ equals no document, so saveLocalIfChanged then writes.
    localSaved_.reset();
    backupSaved_.reset();
    const bool opened = files.contains(fileName);
    const HiScoreReader::FileRead read = reader_.readLocal(files.open(fileName, "read"), tables_);
    take(read.said);
    // The copy is tried only for a file that exists and whose root did not close. A missing file,
    // or one whose copy is refused, goes on to the checksum comparison.
    if (opened && !read.whole && restoreFromBackup()) {
        Logger::info() << "Hiscore file " << fileName << " was cut short; its tables come from " << backupFile
                       << "\r\n";
        saveLocal(localFileName_);
    } else if (storedChecksum_ != localChecksum()) {
        resetLocal();
        saveLocal(localFileName_);
        // Set after the save, so this text remains even when the save failed and put its own
        // complaint there.
        setStatus("CHEATER!!!");
    } else if (read.whole) {
        // As the file has them: an identity kept from before that the file lacks is not in it.
        localSaved_ = tables_.localDocument(read.said.clientGuid.value_or(""));
        // A load may refresh a copy that exists but does not create one; only a good save does.
        keepBackup(false);
    }
}

bool HiScoreSync::restoreFromBackup() {
    FileSystem& files = FileSystem::instance();
    if (!files.keepsInPlayerFolder(backupFile)) {
        return false;
    }
    // Works on a duplicate, so a refused copy leaves tables_ alone. Starting from tables_ carries
    // the global table over, and clearing the identity shows afterwards whether the copy brought
    // one.
    HiScoreTables restored = tables_;
    restored.local().reset(false);
    restored.setClientGuid("");
    const HiScoreReader::FileRead read = reader_.readLocal(files.open(backupFile, "read"), restored);
    // Only the message is passed on. The copy's checksum must not reach storedChecksum_ before the
    // copy is accepted, because loadLocal compares that value when this returns false.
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
    keepCopy(backupFile, tables_.localDocument(), backupSaved_, mayCreate);
}

// The cheap checks come first: a copy already known to match costs no file access. The reference
// known belongs to the caller and is updated here, so the next call can rely on it.
void HiScoreSync::keepCopy(const char* copyName, const std::string& expected,
                           std::optional<std::string>& known, bool mayCreate) {
    FileSystem& files = FileSystem::instance();
    if (!files.keepsInPlayerFolder(copyName) || known == expected) {
        return;
    }
    const bool exists = files.contains(copyName);
    if (!mayCreate && !exists) {
        return;
    }
    // A copy this object has not seen is read first: one that holds the tables already stays.
    if (!known && exists && readAtMost(files.open(copyName, "read"), expected.size() + 1) == expected) {
        known = expected;
        return;
    }
    // Forgotten before writing, so after a failed write the next call looks at the file again
    // instead of trusting an old value.
    known.reset();
    if (saveTo(files.open(copyName, "write"), expected)) {
        known = expected;
    }
}

void HiScoreSync::loadExpert() {
    FileSystem& files = FileSystem::instance();
    expert_.local().reset(false);
    expertSaved_.reset();
    expertBackupSaved_.reset();
    if (!files.contains(expertFile)) {
        // Nothing to save until a result goes in.
        expertSaved_ = expert_.localDocument("");
        return;
    }
    const HiScoreReader::FileRead read = reader_.readLocal(files.open(expertFile, "read"), expert_);
    // The message is shown without take, which would also overwrite storedChecksum_, the value
    // kept for the local file.
    if (read.said.message) {
        setStatus("ERROR: " + *read.said.message);
    }
    if (!read.whole && restoreExpertFromBackup()) {
        Logger::info() << "Hiscore file " << expertFile << " was cut short; its table comes from "
                       << expertBackupFile << "\r\n";
        saveExpert();
    } else if (read.said.checksum.value_or("") != expertTable().checksum()) {
        expert_.local().reset(false);
        saveExpert();
        setStatus("CHEATER!!!");
    } else {
        expertSaved_ = expert_.localDocument("");
        keepCopy(expertBackupFile, *expertSaved_, expertBackupSaved_, false);
    }
}

bool HiScoreSync::restoreExpertFromBackup() {
    FileSystem& files = FileSystem::instance();
    if (!files.keepsInPlayerFolder(expertBackupFile)) {
        return false;
    }
    // As in restoreFromBackup, the duplicate replaces expert_ only after the copy proved whole and
    // its checksum matched; here there is no identity to carry over.
    HiScoreTables restored = expert_;
    restored.local().reset(false);
    const HiScoreReader::FileRead read = reader_.readLocal(files.open(expertBackupFile, "read"), restored);
    if (!read.whole || read.said.checksum.value_or("") != restored.local().checksum()) {
        return false;
    }
    expert_ = std::move(restored);
    return true;
}

bool HiScoreSync::saveExpert() {
    // The expert file carries no identity: the server never sees it.
    const std::string document = expert_.localDocument("");
    const bool saved = saveTo(FileSystem::instance().open(expertFile, "write"), document);
    reportSaved(saved);
    // After a failed save the file's contents are unknown, so the next saveExpertIfChanged tries
    // again.
    expertSaved_ = saved ? std::optional(document) : std::nullopt;
    if (saved) {
        keepCopy(expertBackupFile, document, expertBackupSaved_, true);
    }
    return saved;
}

bool HiScoreSync::saveExpertIfChanged() {
    return expertSaved_ == expert_.localDocument("") || saveExpert();
}

// Nothing is compared or saved here; a file that does not open leaves the blank table.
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
    // The tables may be saved under another name, which says nothing about the file they were
    // loaded from.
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

// A good save clears only its own complaint, so an "ERROR: " message or "CHEATER!!!" stays on the
// status line.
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
    // The reader gets its own copy of the tables, so returning on a refusal needs no undoing.
    HiScoreReader::AnswerRead read =
        reader_.readAnswer(received->answer, tables_, std::move(received->sentUnregistered));
    if (read.refusal) {
        setStatus(*read.refusal);
        return;
    }
    tables_ = std::move(read.tables);
    take(read.said);
    // Renumbered before saveGlobal, so the file gets the places as they are after the answer.
    renumberGlobal();
    if (read.localChanged) {
        saveLocal(localFileName_);
    }
    if (read.globalChanged) {
        saveGlobal(globalFileName_);
    }
}
