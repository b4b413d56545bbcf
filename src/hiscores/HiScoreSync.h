#pragma once
#include "hiscores/HiScoreExchange.h"
#include "hiscores/HiScoreProtocol.h"
#include "hiscores/HiScoreReader.h"
#include "hiscores/HiScoreServerSettings.h"
#include "hiscores/HiScoreTables.h"
#include "io/PlayerFiles.h"
#include "platform/HttpClient.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class Clock;
enum class Mode;

// The hiscores as the game sees them: the local and global tables with the client identity
// (HiScoreTables), their files (read by HiScoreReader, which also reads the server's answers),
// and the exchange with the hiscore server (HiScoreExchange). Tables and files belong to the main
// thread; the exchange runs on its worker and shares only the request, the answer and the status.
class HiScoreSync {
public:
    static constexpr const char* localFile = playerfiles::localHiscores.name;
    static constexpr const char* globalFile = playerfiles::globalHiscores.name;
    // The last local tables saved well, kept beside them in the player's folder.
    static constexpr const char* backupFile = playerfiles::hiscoreBackup.name;
    // The expert table, in a file of its own that no exchange sends, and its copy.
    static constexpr const char* expertFile = playerfiles::expertHiscores.name;
    static constexpr const char* expertBackupFile = playerfiles::expertBackup.name;

    HiScoreSync(HttpClient& http, Clock& clock, HiScoreServerSettings server,
                std::uint32_t numModes = hiscoreprotocol::numModes,
                std::uint32_t maxLength = hiscoreprotocol::maxLength);
    // Stops a running exchange and waits for the worker.
    virtual ~HiScoreSync();
    HiScoreSync(const HiScoreSync&) = delete;
    HiScoreSync& operator=(const HiScoreSync&) = delete;

    // The game's hiscores, or none before their first use: the running set of services makes them
    // then (the server from "HiScoreSync.xml").
    static HiScoreSync* instance();
    // Loads the hiscore files (local, global, expert): the end of a level does so before it
    // compares, a hiscore screen opened from the menu when it is built.
    HiScoreSync& loadTables();
    // The tables a finished game's result goes into: those the end of its level loaded, not read
    // again; loaded now when nothing has loaded them since the last result went in.
    HiScoreSync& tablesForResult();
    // Writes the installed blank "hiscore.xml" (with its valid checksum), "hiscore_global.xml" and
    // "hiscore_expert.xml" (with its valid checksum) into the folder, creating them.
    static void writeInstalledFiles(const std::string& folder);

    std::uint32_t productId() const { return productId_; }
    HiScoreTables& tables() { return tables_; }
    const HiScoreTables& tables() const { return tables_; }
    const std::string& clientGuid() const { return tables_.clientGuid(); }
    const HiScoreTable& localTable() const { return tables_.local(); }
    const HiScoreTable& globalTable() const { return tables_.global(); }
    // The expert table: one list, of mode 3, kept on this computer only.
    const HiScoreTable& expertTable() const { return expert_.local(); }

    // Takes the record; its position in the local list of the mode, or none.
    std::optional<std::size_t> insertLocal(std::uint32_t mode, std::unique_ptr<HiScoreRecord> record);
    // The score a new result must beat; 0 for a mode without a table.
    std::int32_t lowestLocalScore(std::uint32_t mode) const;
    // A finished game's result: into the local table of its mode, an expert result into the
    // expert table; its position there, or none.
    std::optional<std::size_t> insertResult(Mode mode, std::unique_ptr<HiScoreRecord> record);
    // The score a result of the mode must beat to enter its table.
    std::int32_t lowestScore(Mode mode) const;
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
    // Saves the local tables unless the local file holds them already (as loaded, or as saved
    // last); false when a save failed.
    bool saveLocalIfChanged();
    // The expert file as the local file is: a checksum of the same kind guards it (one that fails
    // blanks the table, rewrites the file and the status reads "CHEATER!!!"), a file cut short
    // takes the table of its copy, "hiscore_expert_backup.xml", when that is whole. A missing file
    // is an empty table and no complaint: the table is new to older installations.
    void loadExpert();
    // Saves the expert table unless its file holds it already; false when a save failed.
    bool saveExpertIfChanged();

    // Starts one exchange; a press while one runs starts nothing. An answer that has arrived
    // but is not applied yet is applied first, so its identity goes with the new request.
    void startSync();
    // Takes a received answer into the tables and files; nothing when none has arrived. Only a
    // whole answer is applied: one that broke off or that the game does not understand changes
    // no table and no file and says so on the status line.
    void applyAnswer();
    bool syncRunning() const { return exchange_.running(); }
    // The status line, shared with the worker.
    void setStatus(const std::string& text) { exchange_.setStatus(text); }
    std::string status() const { return exchange_.status(); }

    // The request document of the local tables, identity and checksum.
    std::string requestText() const { return HiScoreExchange::requestText(tables_, productId_); }
    static std::string makeBoundary(std::int64_t secondsNow) {
        return HiScoreExchange::makeBoundary(secondsNow);
    }
    // The exchange's POST: headers, and the multipart body around the request text.
    HttpPost makeRequest(const std::string& boundary, const std::string& text) const {
        return exchange_.makeRequest(boundary, text);
    }

protected:
    // Called as the last thing an exchange does, after its result is published: on the worker,
    // or on the main thread for a client that posts in the background.
    virtual void exchangeEnded() {}

private:
    void loadFiles();
    // Shows a document's message, and keeps its checksum for the comparison of the next load.
    void take(const HiScoreReader::Said& said);
    // Takes the tables of the player's copy when it is whole and passes its checksum; otherwise
    // leaves everything as it was.
    bool restoreFromBackup();
    bool restoreExpertFromBackup();
    // Makes the player's copy hold the tables as saved, unless it does already; a copy that
    // does not exist is made only when mayCreate.
    void keepBackup(bool mayCreate);
    // The same for one copy: its name, what it must hold, and what it is known to hold.
    static void keepCopy(const char* copyName, const std::string& expected, std::optional<std::string>& known,
                         bool mayCreate);
    bool saveExpert();
    void reportSaved(bool saved);

    HiScoreTables tables_;
    HiScoreReader reader_;
    HiScoreExchange exchange_;
    std::string localFileName_ = localFile;
    std::string globalFileName_ = globalFile;
    std::uint32_t productId_ = hiscoreprotocol::productId;
    // The value of the last "checksum" attribute read.
    std::string storedChecksum_;
    // What the local file and the copy are known to hold: as loaded or saved last by this object;
    // none when that is not known.
    std::optional<std::string> localSaved_;
    std::optional<std::string> backupSaved_;
    // Set by loadTables, taken by the result that follows.
    bool loadedForResult_ = false;
    // The expert table (its local kind; it has no global one and no identity), and what its file
    // and copy are known to hold.
    HiScoreTables expert_;
    std::optional<std::string> expertSaved_;
    std::optional<std::string> expertBackupSaved_;
};
