#pragma once
#include "audio/CriticalSection.h"
#include "audio/Thread.h"
#include "hiscores/HiScoreServerSettings.h"
#include "hiscores/HiScoreTable.h"
#include "io/Serializable.h"
#include "platform/HttpClient.h"
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

class Clock;
class Stream;

// The local and global hiscore tables, their files, the client identity, and the exchange with
// the hiscore server. Tables and files belong to the main thread; the exchange runs on the
// worker, which shares only the request, the answer, the status line and the completion flag.
class HiScoreSync : public Serializable, private Thread {
public:
    enum class Kind { local, global };

    HiScoreSync(HttpClient& http, Clock& clock, HiScoreServerSettings server,
                std::string requestPath = "/hiscore/hs_sync.php", std::uint32_t numModes = 3,
                std::uint32_t maxLength = 10);
    // Stops a running exchange and waits for the worker.
    ~HiScoreSync() override;

    // The process-wide object, or none before create().
    static HiScoreSync* instance();
    // Makes the process-wide object (server from "HiScoreSync.xml", product id 2) unless it exists.
    static HiScoreSync& create(HttpClient& http, Clock& clock);
    // Ends the process-wide object (at shutdown, and between tests).
    static void destroy();
    // Writes the installed blank "hiscore.xml" (with its valid checksum) and "hiscore_global.xml"
    // into the folder, creating them.
    static void writeInstalledFiles(const std::string& folder);

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;

    std::uint32_t productId() const { return productId_; }
    void setProductId(std::uint32_t productId) { productId_ = productId; }
    const std::string& clientGuid() const { return clientGuid_; }
    const HiScoreTable& localTable() const { return local_; }
    const HiScoreTable& globalTable() const { return global_; }

    // Takes the record; its position in the local list of the mode, or none.
    std::optional<std::size_t> insertLocal(std::uint32_t mode, std::unique_ptr<HiScoreRecord> record);
    // The score a new result must beat; 0 for a mode without a table.
    std::int32_t lowestLocalScore(std::uint32_t mode) const;
    void resetLocal();
    void resetGlobal();
    void renumberGlobal();
    std::string localChecksum() const;

    // Loading never rewrites the file it reads, but a local file whose checksum fails is
    // replaced by blank tables and the status reads "CHEATER!!!".
    void loadLocal(const std::string& fileName);
    void loadGlobal(const std::string& fileName);
    // Rewrites an existing file only.
    void saveLocal(const std::string& fileName);
    void saveGlobal(const std::string& fileName);

    // Starts one exchange; a press while one runs starts nothing.
    void startSync();
    // Takes a received answer into the tables and files; nothing when none has arrived.
    void applyAnswer();
    bool syncRunning() const { return isRunning(); }
    // The status line, shared with the worker.
    void setStatus(const std::string& text);
    std::string status() const;

    // The request document of the local tables, identity and checksum.
    std::string requestText() const;
    // "--" and 32 characters of "abcdef0123456789" from the game's generator seeded with the time.
    static std::string makeBoundary(std::int64_t secondsNow);
    // The exchange's POST: headers, and the multipart body around the request text.
    HttpPost makeRequest(const std::string& boundary, const std::string& text) const;

private:
    void run() override;
    void readRecord(XmlReader& reader);
    // Reads the element into this object; true when it ended within an answer being applied.
    bool readInto(XmlReader& reader);
    HiScoreTable& target() { return readTarget_ == Kind::local ? local_ : global_; }

    HttpClient& http_;
    Clock& clock_;
    HiScoreServerSettings server_;
    std::string requestPath_;
    std::string localFileName_ = "hiscore.xml";
    std::string globalFileName_ = "hiscore_global.xml";
    std::string clientGuid_;
    HiScoreTable local_;
    HiScoreTable global_;
    std::uint32_t productId_ = 2;
    Kind readTarget_ = Kind::local;
    std::string storedChecksum_;
    // The answer being applied. Elements save their file only then, and only when they ended:
    // a hiscore file being loaded is never rewritten, and a cut answer never saves a part.
    Stream* answer_ = nullptr;
    // How many elements are being read into this object, one inside the other.
    int nesting_ = 0;

    mutable CriticalSection statusLock_;
    std::string statusLine_;
    HttpPost request_;
    std::string answerText_;
    std::atomic<bool> syncComplete_{false};
    // Ends the exchange in progress when the object goes.
    std::stop_source stop_;
};
