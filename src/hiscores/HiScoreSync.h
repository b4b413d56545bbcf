#pragma once
#include "base/CriticalSection.h"
#include "base/Thread.h"
#include "hiscores/HiScoreProtocol.h"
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
#include <vector>

class Clock;
class Stream;

// The local and global hiscore tables, their files, the client identity, and the exchange with
// the hiscore server. Tables and files belong to the main thread; the exchange runs on the
// worker, which shares only the request, the answer, the status line and the completion flag.
class HiScoreSync : public Serializable, private Thread {
public:
    static constexpr const char* localFile = "hiscore.xml";
    static constexpr const char* globalFile = "hiscore_global.xml";
    // The last local tables saved well, kept beside them in the player's folder.
    static constexpr const char* backupFile = "hiscore_backup.xml";

    HiScoreSync(HttpClient& http, Clock& clock, HiScoreServerSettings server,
                std::string requestPath = hiscoreprotocol::requestPath,
                std::uint32_t numModes = hiscoreprotocol::numModes,
                std::uint32_t maxLength = hiscoreprotocol::maxLength);
    // Stops a running exchange and waits for the worker.
    ~HiScoreSync() override;

    // The process-wide object, or none before create().
    static HiScoreSync* instance();
    // Makes the process-wide object (server from "HiScoreSync.xml", product id 2) unless it exists.
    static HiScoreSync& create(HttpClient& http, Clock& clock);
    // Makes the process-wide object if needed and loads both hiscore files into it, as every
    // hiscore screen does when it is built and the end of a level does before it compares.
    static HiScoreSync& loadTables(HttpClient& http, Clock& clock);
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
    // replaced by blank tables and the status reads "CHEATER!!!". A local file cut short (its
    // root never closes: a save killed or out of disk while rewriting it in place) takes the
    // tables of the player's copy instead, when that copy is whole and passes its checksum, and
    // is saved whole again. Each file fills its own kind of table only: the global file cannot
    // touch the local tables or the identity.
    void loadLocal(const std::string& fileName);
    void loadGlobal(const std::string& fileName);
    // Rewrites an existing file only. A save that fails is logged and the status reads
    // "CANT SAVE HISCORES."; false then. A save that succeeds clears that complaint, and a good
    // save of the local tables is copied to "hiscore_backup.xml" when the player's folder keeps
    // one.
    bool saveLocal(const std::string& fileName);
    bool saveGlobal(const std::string& fileName);

    // Starts one exchange; a press while one runs starts nothing. An answer that has arrived
    // but is not applied yet is applied first, so its identity goes with the new request.
    void startSync();
    // Takes a received answer into the tables and files; nothing when none has arrived. Only a
    // whole answer is applied: one that broke off or that the game does not understand changes
    // no table and no file and says so on the status line.
    void applyAnswer();
    bool syncRunning() const { return !exchangeDone_.load(std::memory_order_acquire); }
    // The status line, shared with the worker.
    void setStatus(const std::string& text);
    std::string status() const;

    // The request document of the local tables, identity and checksum.
    std::string requestText() const;
    // "--" and 32 characters of "abcdef0123456789" from the game's generator seeded with the time.
    static std::string makeBoundary(std::int64_t secondsNow);
    // The exchange's POST: headers, and the multipart body around the request text.
    HttpPost makeRequest(const std::string& boundary, const std::string& text) const;

protected:
    // Called as the last thing an exchange does, after its result is published: on the worker,
    // or on the main thread for a client that posts in the background.
    virtual void exchangeEnded() {}

private:
    // What is being read: each accepts its own elements.
    enum class Source { localFile, globalFile, answer };
    // Where "Record" elements go.
    enum class Target { local, global, registration };
    // Everything an answer may change, kept while it is read so a broken one can be undone.
    struct Tables {
        HiScoreTable local;
        HiScoreTable global;
        std::string clientGuid;
        std::string storedChecksum;
        std::vector<HiScoreRecord> sentUnregistered;
    };

    void run() override;
    // Publishes the result of the post: the answer text, the status line, the completion flag.
    void finishExchange(HttpAnswer answer);
    // Whether the file opened and its root element closed.
    bool readFile(const std::string& fileName, Source source);
    // Takes the tables of the player's copy when it is whole and passes its checksum; otherwise
    // leaves everything as it was.
    bool restoreFromBackup();
    // Makes the player's copy hold the tables as saved, unless it does already; a copy that
    // does not exist is made only when mayCreate.
    void keepBackup(bool mayCreate);
    void reportSaved(bool saved);
    bool accepts(const std::string& element) const;
    void readRecord(XmlReader& reader);
    void readRegistration(XmlReader& reader);
    void readAnswerRoot(XmlReader& reader, const std::string& name);
    // Reads the element into this object (or the target); true when it ended (rather than the
    // input).
    bool readInto(XmlReader& reader);
    bool readInto(XmlReader& reader, Serializable& target);
    // Reads the answer text into the tables; the status text of a refusal, or none.
    std::optional<std::string> readAnswer();
    Tables tables() const;
    void restore(Tables tables);
    // The request's unregistered results: only these may an answer's registration replace.
    std::vector<HiScoreRecord> unregisteredResults() const;
    HiScoreTable& target() { return readTarget_ == Target::global ? global_ : local_; }

    HttpClient& http_;
    Clock& clock_;
    HiScoreServerSettings server_;
    std::string requestPath_;
    std::string localFileName_ = localFile;
    std::string globalFileName_ = globalFile;
    std::string clientGuid_;
    HiScoreTable local_;
    HiScoreTable global_;
    std::uint32_t productId_ = hiscoreprotocol::productId;
    Source source_ = Source::localFile;
    Target readTarget_ = Target::local;
    std::string storedChecksum_;
    // The stream being read; an element ended when input is left after it (see readInto).
    Stream* reading_ = nullptr;
    // How many elements are being read into this object, one inside the other.
    int nesting_ = 0;
    // While an answer is read: its root element, and whether the root ended.
    std::string answerRoot_;
    bool answerEnded_ = false;
    // Whether the root element of the file being read has closed.
    bool rootClosed_ = false;
    // Files the answer read so far will save once it is known to be whole.
    bool localChanged_ = false;
    bool globalChanged_ = false;
    std::vector<std::unique_ptr<HiScoreRecord>> registered_;
    std::vector<HiScoreRecord> sentUnregistered_;

    mutable CriticalSection statusLock_;
    std::string statusLine_;
    HttpPost request_;
    std::string answerText_;
    std::atomic<bool> syncComplete_{false};
    // Set by the worker as its last step: a worker that has ended may be joined at once.
    std::atomic<bool> exchangeDone_{true};
    // Ends the exchange in progress when the object goes.
    std::stop_source stop_;
};
