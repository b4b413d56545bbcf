#include "hiscores/HiScoreSync.h"
#include "base/Random.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "io/MemoryStream.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include "io/XmlWriter.h"
#include "platform/Clock.h"
#include <algorithm>

namespace {

std::unique_ptr<HiScoreSync>& processWide() {
    static std::unique_ptr<HiScoreSync> sync;
    return sync;
}

// Elements read into the object inside one another beyond this depth are passed through, so a
// hostile answer cannot nest the reader's recursion without bound.
constexpr int maxNesting = 8;

void writeRecords(XmlWriter& writer, const HiScoreTable& table) {
    for (std::uint32_t mode = 0; mode < table.numModes(); ++mode) {
        for (const auto& entry : table.entries(mode)) {
            entry->write(writer);
            writer.text("\r\n");
        }
    }
}

void writeLocalDocument(XmlWriter& writer, const HiScoreTable& table, const std::string& clientGuid) {
    writer.text("<HiScore");
    if (!clientGuid.empty()) {
        writer.attribute("client_guid", clientGuid);
    }
    writer.attribute("checksum", table.checksum());
    writer.text(">\r\n");
    writeRecords(writer, table);
    writer.text("</HiScore>\r\n");
}

void writeGlobalDocument(XmlWriter& writer, const HiScoreTable& table) {
    writer.text("<Top100>\r\n");
    writeRecords(writer, table);
    writer.text("</Top100>\r\n");
}

// False when nothing could be written or the save did not keep what was written.
template <typename Document> bool saveTo(std::unique_ptr<Stream> stream, Document document) {
    if (!stream) {
        return false;
    }
    XmlWriter writer(*stream);
    document(writer);
    writer.close();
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

bool isAnswerElement(const std::string& name) {
    return name == "ServerAnswer" || name == "HiScore" || name == "RegistrationInfo" || name == "Top100" ||
           name == "Error";
}

// The status for a failed exchange, or none for a stop, which says nothing.
std::optional<std::string> failureStatus(HttpFailure failure) {
    switch (failure) {
    case HttpFailure::open:
        return "CANT OPEN INTERNET CONNECTION.";
    case HttpFailure::connect:
        return "UNABLE TO CONNECT TO SERVER.";
    case HttpFailure::send:
        return "CANT SEND DATA TO SERVER.";
    case HttpFailure::receive:
        return "CONNECTION TERMINATED BY REMOTE HOST.";
    case HttpFailure::none:
    case HttpFailure::stopped:
        break;
    }
    return std::nullopt;
}

} // namespace

HiScoreSync::HiScoreSync(HttpClient& http, Clock& clock, HiScoreServerSettings server,
                         std::string requestPath, std::uint32_t numModes, std::uint32_t maxLength)
    : http_(http), clock_(clock), server_(std::move(server)), requestPath_(std::move(requestPath)),
      local_(numModes, maxLength), global_(numModes, maxLength) {}

HiScoreSync::~HiScoreSync() {
    // Wakes the transfer's wait at once, so leaving the game never waits for the network.
    stop_.request_stop();
    join();
}

HiScoreSync* HiScoreSync::instance() {
    return processWide().get();
}

HiScoreSync& HiScoreSync::create(HttpClient& http, Clock& clock) {
    auto& sync = processWide();
    if (!sync) {
        sync = std::make_unique<HiScoreSync>(http, clock, HiScoreServerSettings::load());
        sync->setProductId(hiscoreprotocol::productId);
    }
    return *sync;
}

HiScoreSync& HiScoreSync::loadTables(HttpClient& http, Clock& clock) {
    HiScoreSync& sync = create(http, clock);
    sync.loadLocal(localFile);
    sync.loadGlobal(globalFile);
    return sync;
}

void HiScoreSync::destroy() {
    processWide().reset();
}

void HiScoreSync::writeInstalledFiles(const std::string& folder) {
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    HiScoreTable table(hiscoreprotocol::numModes, hiscoreprotocol::maxLength);
    saveTo(FileSystem::openPath(prefix + localFile, "create"),
           [&](XmlWriter& writer) { writeLocalDocument(writer, table, {}); });
    table.reset(true);
    saveTo(FileSystem::openPath(prefix + globalFile, "create"),
           [&](XmlWriter& writer) { writeGlobalDocument(writer, table); });
}

void HiScoreSync::setAttribute(const std::string& name, const std::string& value) {
    if (name == "msg") {
        setStatus("ERROR: " + value);
        return;
    }
    // The global file has no checksum to protect it, so it may not name an identity either.
    if (source_ == Source::globalFile) {
        return;
    }
    if (name == "client_guid") {
        clientGuid_ = value;
    } else if (name == "checksum") {
        storedChecksum_ = value;
    }
}

int HiScoreSync::readChild(XmlReader& reader, const std::string& name) {
    if (source_ == Source::answer && nesting_ == 0) {
        readAnswerRoot(reader, name);
    } else if (name == "Record") {
        readRecord(reader);
    } else if (nesting_ >= maxNesting || !isAnswerElement(name)) {
        // Passed through: its attributes reach this object, its end ends the current element.
    } else if (!accepts(name)) {
        return Serializable::readChild(reader, name);
    } else if (name == "HiScore") {
        readTarget_ = Target::local;
        const bool closed = readInto(reader);
        localChanged_ = closed || localChanged_;
        rootClosed_ = closed || rootClosed_;
    } else if (name == "RegistrationInfo") {
        readRegistration(reader);
    } else if (name == "Top100") {
        resetGlobal();
        readTarget_ = Target::global;
        const bool closed = readInto(reader);
        globalChanged_ = closed || globalChanged_;
        rootClosed_ = closed || rootClosed_;
    } else {
        readInto(reader);
    }
    return 0;
}

// A hiscore file holds its own table and nothing else; an answer may hold any of them.
bool HiScoreSync::accepts(const std::string& element) const {
    switch (source_) {
    case Source::localFile:
        return element == "HiScore";
    case Source::globalFile:
        return element == "Top100";
    case Source::answer:
        return true;
    }
    return false;
}

// An answer is one "ServerAnswer" element; another root, or anything after the first, is
// read over without effect.
void HiScoreSync::readAnswerRoot(XmlReader& reader, const std::string& name) {
    Serializable ignored;
    if (!answerRoot_.empty()) {
        readInto(reader, ignored);
        return;
    }
    answerRoot_ = name;
    answerEnded_ = name == "ServerAnswer" ? readInto(reader, *this) : readInto(reader, ignored);
}

bool HiScoreSync::readInto(XmlReader& reader) {
    return readInto(reader, *this);
}

bool HiScoreSync::readInto(XmlReader& reader, Serializable& target) {
    ++nesting_;
    const bool read = reader.readElement(target);
    --nesting_;
    // An element ends one character after its ">", and the text being read carries a sentinel
    // after it, so input left over means the element ended rather than the input.
    return read && reading_ && !reading_->atEnd();
}

void HiScoreSync::readRecord(XmlReader& reader) {
    auto record = std::make_unique<HiScoreRecord>();
    reader.readElement(*record);
    if (readTarget_ != Target::registration) {
        target().insert(std::move(record), HiScoreTable::Ties::keepOrder);
    } else if (static_cast<std::uint32_t>(record->mode) < local_.numModes() &&
               registered_.size() < std::size_t{local_.numModes()} * local_.maxLength()) {
        registered_.push_back(std::move(record));
    }
}

// The registered versions of the request's results replace them in one step once the element
// has ended. Results the server did not register, and results added since the request, stay.
void HiScoreSync::readRegistration(XmlReader& reader) {
    auto outer = std::move(registered_);
    registered_.clear();
    readTarget_ = Target::registration;
    const bool ended = readInto(reader);
    readTarget_ = Target::local;
    auto records = std::move(registered_);
    registered_ = std::move(outer);
    if (!ended) {
        return;
    }
    for (auto& record : records) {
        const auto sent =
            std::find_if(sentUnregistered_.begin(), sentUnregistered_.end(),
                         [&](const HiScoreRecord& result) { return result.sameResult(*record); });
        if (sent != sentUnregistered_.end()) {
            local_.removeUnregistered(*record);
            sentUnregistered_.erase(sent);
        }
        local_.insert(std::move(record), HiScoreTable::Ties::keepOrder);
    }
    localChanged_ = true;
}

std::optional<std::size_t> HiScoreSync::insertLocal(std::uint32_t mode,
                                                    std::unique_ptr<HiScoreRecord> record) {
    return local_.insert(mode, std::move(record));
}

std::int32_t HiScoreSync::lowestLocalScore(std::uint32_t mode) const {
    return local_.lowestScore(mode);
}

void HiScoreSync::resetLocal() {
    local_.reset(false);
}

void HiScoreSync::resetGlobal() {
    global_.reset(true);
}

void HiScoreSync::renumberGlobal() {
    global_.renumber();
}

std::string HiScoreSync::localChecksum() const {
    return local_.checksum();
}

void HiScoreSync::loadLocal(const std::string& fileName) {
    resetLocal();
    localFileName_ = fileName;
    readTarget_ = Target::local;
    const bool opened = FileSystem::instance().contains(fileName);
    const bool whole = readFile(fileName, Source::localFile);
    if (opened && !whole && restoreFromBackup()) {
        Logger::info() << "Hiscore file " << fileName << " was cut short; its tables come from " << backupFile
                       << "\r\n";
        saveLocal(localFileName_);
    } else if (storedChecksum_ != localChecksum()) {
        resetLocal();
        saveLocal(localFileName_);
        setStatus("CHEATER!!!");
    } else if (whole) {
        keepBackup(false);
    }
}

bool HiScoreSync::restoreFromBackup() {
    if (!FileSystem::instance().keepsInPlayerFolder(backupFile)) {
        return false;
    }
    Tables before = tables();
    resetLocal();
    storedChecksum_.clear();
    clientGuid_.clear();
    readTarget_ = Target::local;
    if (readFile(backupFile, Source::localFile) && storedChecksum_ == localChecksum()) {
        // An identity the server gave after the copy was made is still the player's.
        if (clientGuid_.empty()) {
            clientGuid_ = before.clientGuid;
        }
        return true;
    }
    restore(std::move(before));
    return false;
}

void HiScoreSync::keepBackup(bool mayCreate) {
    FileSystem& files = FileSystem::instance();
    const bool exists = files.contains(backupFile);
    if (!files.keepsInPlayerFolder(backupFile) || (!mayCreate && !exists)) {
        return;
    }
    const auto document = [&](XmlWriter& writer) { writeLocalDocument(writer, local_, clientGuid_); };
    std::string expected;
    saveTo(std::make_unique<MemoryStream>(expected), document);
    const std::string kept = exists ? readAtMost(files.open(backupFile, "read"), expected.size() + 1) : "";
    if (kept != expected) {
        saveTo(files.open(backupFile, "write"), document);
    }
}

void HiScoreSync::loadGlobal(const std::string& fileName) {
    resetGlobal();
    globalFileName_ = fileName;
    readTarget_ = Target::global;
    readFile(fileName, Source::globalFile);
    renumberGlobal();
}

bool HiScoreSync::readFile(const std::string& fileName, Source source) {
    rootClosed_ = false;
    auto stream = FileSystem::instance().open(fileName, "read");
    if (!stream) {
        return false;
    }
    source_ = source;
    reading_ = stream.get();
    XmlReader reader(*stream);
    reader.readElement(*this);
    reading_ = nullptr;
    stream->close();
    return rootClosed_;
}

bool HiScoreSync::saveLocal(const std::string& fileName) {
    const bool saved = saveTo(FileSystem::instance().open(fileName, "write"),
                              [&](XmlWriter& writer) { writeLocalDocument(writer, local_, clientGuid_); });
    reportSaved(saved);
    // Only once the tables are whole on the disk: the copy must hold tables saved well.
    if (saved) {
        keepBackup(true);
    }
    return saved;
}

bool HiScoreSync::saveGlobal(const std::string& fileName) {
    const bool saved = saveTo(FileSystem::instance().open(fileName, "write"),
                              [&](XmlWriter& writer) { writeGlobalDocument(writer, global_); });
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

std::string HiScoreSync::requestText() const {
    std::string text;
    MemoryStream stream(text);
    XmlWriter writer(stream);
    writer.text("<HiScore");
    writer.attribute("product_id", values::fromInt(static_cast<std::int32_t>(productId_)));
    if (!clientGuid_.empty()) {
        writer.attribute("client_guid", clientGuid_);
    }
    writer.attribute("num_modes", values::fromInt(static_cast<std::int32_t>(local_.numModes())));
    writer.attribute("max_length", values::fromInt(static_cast<std::int32_t>(local_.maxLength())));
    writer.attribute("checksum", localChecksum());
    writer.text(">\r\n");
    writeRecords(writer, local_);
    writer.text("</HiScore>\r\n");
    return text;
}

std::string HiScoreSync::makeBoundary(std::int64_t secondsNow) {
    static constexpr std::string_view digits = "abcdef0123456789";
    Random random(static_cast<std::uint32_t>(secondsNow));
    std::string boundary = "--";
    for (int i = 0; i < 32; ++i) {
        boundary += digits[static_cast<std::size_t>(random.next() % 16)];
    }
    return boundary;
}

HttpPost HiScoreSync::makeRequest(const std::string& boundary, const std::string& text) const {
    HttpPost post;
    post.host = server_.host;
    post.port = server_.port;
    post.https = server_.https;
    post.path = requestPath_;
    post.headers = {
        {"User-Agent", "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)"},
        {"Accept", "text/*"},
        {"Pragma", "no-cache"},
        {"Content-Type", "multipart/form-data; boundary=" + boundary},
        {"Connection", "Close"},
        {"Accept-Language", "en-us"},
    };
    post.body = "--" + boundary + "\r\n" + "Content-Disposition: form-data; name=\"text\"\r\n\r\n" + text +
                "\r\n--" + boundary + "--\r\n\r\n";
    return post;
}

void HiScoreSync::startSync() {
    if (!exchangeDone_.load(std::memory_order_acquire)) {
        return;
    }
    // A worker that has published its result is returning; wait for it, and take its answer
    // before composing the next request, so an identity it brought goes along.
    join();
    applyAnswer();
    // Built here, before the worker exists: the worker only reads it.
    request_ = makeRequest(makeBoundary(clock_.secondsNow()), requestText());
    sentUnregistered_ = unregisteredResults();
    exchangeDone_.store(false, std::memory_order_relaxed);
    if (http_.postsInBackground()) {
        setStatus("OPENING INTERNET CONNECTION...");
        http_.postInBackground(request_, stop_.get_token(),
                               [this](HttpAnswer answer) { finishExchange(std::move(answer)); });
        return;
    }
    start();
}

std::vector<HiScoreRecord> HiScoreSync::unregisteredResults() const {
    std::vector<HiScoreRecord> results;
    for (std::uint32_t mode = 0; mode < local_.numModes(); ++mode) {
        for (const auto& entry : local_.entries(mode)) {
            if (entry->guid == 0 && !entry->isBlank()) {
                results.push_back(*entry);
            }
        }
    }
    return results;
}

void HiScoreSync::run() {
    setStatus("OPENING INTERNET CONNECTION...");
    finishExchange(http_.post(request_, stop_.get_token()));
}

void HiScoreSync::finishExchange(HttpAnswer answer) {
    if (answer.failure == HttpFailure::none) {
        // The answer is text: it ends at its first zero byte.
        answerText_ = std::move(answer.body);
        answerText_.resize(std::min(answerText_.size(), answerText_.find('\0')));
        setStatus("SYNCHRONIZATION COMPLETE.");
        syncComplete_.store(true, std::memory_order_release);
    } else if (const auto status = failureStatus(answer.failure)) {
        setStatus(*status);
    }
    exchangeDone_.store(true, std::memory_order_release);
    exchangeEnded();
}

void HiScoreSync::applyAnswer() {
    if (!syncComplete_.load(std::memory_order_acquire)) {
        return;
    }
    syncComplete_.store(false, std::memory_order_relaxed);
    Tables before = tables();
    if (const auto refusal = readAnswer()) {
        restore(std::move(before));
        setStatus(*refusal);
        return;
    }
    renumberGlobal();
    if (localChanged_) {
        saveLocal(localFileName_);
    }
    if (globalChanged_) {
        saveGlobal(globalFileName_);
    }
}

std::optional<std::string> HiScoreSync::readAnswer() {
    // The sentinel lets the reader see the root's last ">" complete the element.
    std::string text = answerText_ + "\n\n";
    MemoryStream stream(text);
    XmlReader reader(stream);
    source_ = Source::answer;
    reading_ = &stream;
    answerRoot_.clear();
    answerEnded_ = false;
    localChanged_ = false;
    globalChanged_ = false;
    const bool readable = reader.readElement(*this);
    reading_ = nullptr;
    if (answerEnded_ && answerRoot_ == "ServerAnswer") {
        return std::nullopt;
    }
    // Text that is not the game's XML, a whole element of another kind, or a read that stopped
    // before the text ran out is no answer; a "ServerAnswer" that never ended broke off.
    if (!readable || answerEnded_ || !stream.atEnd()) {
        return "ERROR: UNREADABLE ANSWER.";
    }
    return "CONNECTION TERMINATED BY REMOTE HOST.";
}

HiScoreSync::Tables HiScoreSync::tables() const {
    return {local_, global_, clientGuid_, storedChecksum_, sentUnregistered_};
}

void HiScoreSync::restore(Tables tables) {
    local_ = std::move(tables.local);
    global_ = std::move(tables.global);
    clientGuid_ = std::move(tables.clientGuid);
    storedChecksum_ = std::move(tables.storedChecksum);
    sentUnregistered_ = std::move(tables.sentUnregistered);
}

void HiScoreSync::setStatus(const std::string& text) {
    CriticalSection::Guard guard(statusLock_);
    statusLine_ = text;
}

std::string HiScoreSync::status() const {
    CriticalSection::Guard guard(statusLock_);
    return statusLine_;
}
