#include "hiscores/HiScoreSync.h"
#include "game/Random.h"
#include "io/FileSystem.h"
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

template <typename Document> void saveTo(std::unique_ptr<Stream> stream, Document document) {
    if (!stream) {
        return;
    }
    XmlWriter writer(*stream);
    document(writer);
    writer.close();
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
        sync->setProductId(2);
    }
    return *sync;
}

void HiScoreSync::destroy() {
    processWide().reset();
}

void HiScoreSync::writeInstalledFiles(const std::string& folder) {
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    HiScoreTable table(3, 10);
    saveTo(FileSystem::openPath(prefix + "hiscore.xml", "create"),
           [&](XmlWriter& writer) { writeLocalDocument(writer, table, {}); });
    table.reset(true);
    saveTo(FileSystem::openPath(prefix + "hiscore_global.xml", "create"),
           [&](XmlWriter& writer) { writeGlobalDocument(writer, table); });
}

void HiScoreSync::setAttribute(const std::string& name, const std::string& value) {
    if (name == "client_guid") {
        clientGuid_ = value;
    } else if (name == "msg") {
        setStatus("ERROR: " + value);
    } else if (name == "checksum") {
        storedChecksum_ = value;
    }
}

int HiScoreSync::readChild(XmlReader& reader, const std::string& name) {
    if (name == "Record") {
        readRecord(reader);
    } else if (nesting_ >= maxNesting) {
        // Passed through, like an unknown element.
    } else if (name == "HiScore") {
        readTarget_ = Kind::local;
        if (readInto(reader)) {
            saveLocal(localFileName_);
        }
    } else if (name == "RegistrationInfo") {
        readTarget_ = Kind::local;
        local_.blankUnregistered();
        if (readInto(reader)) {
            saveLocal(localFileName_);
        }
    } else if (name == "Top100") {
        resetGlobal();
        readTarget_ = Kind::global;
        if (readInto(reader)) {
            saveGlobal(globalFileName_);
        }
    } else if (name == "ServerAnswer" || name == "Error") {
        readInto(reader);
    }
    return 0;
}

bool HiScoreSync::readInto(XmlReader& reader) {
    ++nesting_;
    const bool read = reader.readElement(*this);
    --nesting_;
    // An element ends one character after its ">", and the answer carries a sentinel after its
    // text, so input left over means the element ended rather than the answer.
    return read && answer_ && !answer_->atEnd();
}

void HiScoreSync::readRecord(XmlReader& reader) {
    auto record = std::make_unique<HiScoreRecord>();
    reader.readElement(*record);
    target().insert(std::move(record), HiScoreTable::Ties::keepOrder);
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
    readTarget_ = Kind::local;
    if (auto stream = FileSystem::instance().open(fileName, "read")) {
        XmlReader reader(*stream);
        reader.readElement(*this);
        stream->close();
    }
    if (storedChecksum_ != localChecksum()) {
        resetLocal();
        saveLocal(localFileName_);
        setStatus("CHEATER!!!");
    }
}

void HiScoreSync::loadGlobal(const std::string& fileName) {
    resetGlobal();
    globalFileName_ = fileName;
    readTarget_ = Kind::global;
    if (auto stream = FileSystem::instance().open(fileName, "read")) {
        XmlReader reader(*stream);
        reader.readElement(*this);
        stream->close();
    }
    renumberGlobal();
}

void HiScoreSync::saveLocal(const std::string& fileName) {
    saveTo(FileSystem::instance().open(fileName, "write"),
           [&](XmlWriter& writer) { writeLocalDocument(writer, local_, clientGuid_); });
}

void HiScoreSync::saveGlobal(const std::string& fileName) {
    saveTo(FileSystem::instance().open(fileName, "write"),
           [&](XmlWriter& writer) { writeGlobalDocument(writer, global_); });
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
    syncComplete_.store(false, std::memory_order_release);
    if (isRunning()) {
        return;
    }
    // Built here, before the worker exists: the worker only reads it.
    request_ = makeRequest(makeBoundary(clock_.secondsNow()), requestText());
    start();
}

void HiScoreSync::run() {
    setStatus("OPENING INTERNET CONNECTION...");
    HttpAnswer answer = http_.post(request_, stop_.get_token());
    switch (answer.failure) {
    case HttpFailure::none:
        break;
    case HttpFailure::open:
        setStatus("CANT OPEN INTERNET CONNECTION.");
        return;
    case HttpFailure::connect:
        setStatus("UNABLE TO CONNECT TO SERVER.");
        return;
    case HttpFailure::send:
        setStatus("CANT SEND DATA TO SERVER.");
        return;
    case HttpFailure::receive:
        setStatus("CONNECTION TERMINATED BY REMOTE HOST.");
        return;
    case HttpFailure::stopped:
        return;
    }
    // The answer is text: it ends at its first zero byte.
    answerText_ = std::move(answer.body);
    answerText_.resize(std::min(answerText_.size(), answerText_.find('\0')));
    setStatus("SYNCHRONIZATION COMPLETE.");
    syncComplete_.store(true, std::memory_order_release);
}

void HiScoreSync::applyAnswer() {
    if (!syncComplete_.load(std::memory_order_acquire)) {
        return;
    }
    std::string text = answerText_ + "\n\n";
    MemoryStream stream(text);
    answer_ = &stream;
    XmlReader reader(stream);
    reader.readElement(*this);
    answer_ = nullptr;
    renumberGlobal();
    syncComplete_.store(false, std::memory_order_relaxed);
}

void HiScoreSync::setStatus(const std::string& text) {
    CriticalSection::Guard guard(statusLock_);
    statusLine_ = text;
}

std::string HiScoreSync::status() const {
    CriticalSection::Guard guard(statusLock_);
    return statusLine_;
}
