#pragma once
#include "hiscores/HiScoreRecord.h"
#include "hiscores/HiScoreTables.h"
#include "io/Serializable.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Stream;

// Reads the three hiscore documents into tables: the local file (root "HiScore"), the global file
// ("Top100") and the server's answer ("ServerAnswer"). Each takes its own elements only, so the
// global file can touch neither the local tables nor the identity. The reader opens, saves and
// shows nothing: what a document said besides its records comes back to the caller.
// "Record" elements outside a table's element go to the kind the last "HiScore",
// "RegistrationInfo" or "Top100" element, or the last file read, sent records to, across
// documents.
class HiScoreReader : private Serializable {
public:
    // The attributes a document gave, the last of each.
    struct Said {
        std::optional<std::string> clientGuid;
        std::optional<std::string> checksum;
        // The text of a "msg" attribute, which the status line shows after "ERROR: ".
        std::optional<std::string> message;
    };
    struct FileRead {
        // Whether the root element closed: a file cut short never does.
        bool whole = false;
        Said said;
    };
    struct AnswerRead {
        // The tables with the answer in them.
        HiScoreTables tables;
        // Why the answer is not taken, as the status line says it: it broke off, or it is not
        // an answer the game reads. The tables above are then to be thrown away.
        std::optional<std::string> refusal;
        Said said;
        // Whether the answer changed what the local or the global file holds.
        bool localChanged = false;
        bool globalChanged = false;
    };

    // Reads the local file, when it opened, into the local tables and the identity; the caller
    // blanks the local tables first.
    FileRead readLocal(std::unique_ptr<Stream> file, HiScoreTables& tables);
    // Reads the global file, when it opened, into the global tables.
    FileRead readGlobal(std::unique_ptr<Stream> file, HiScoreTables& tables);
    // Reads the answer into a copy of the tables. Only the request's results the server had not
    // registered yet (sentUnregistered) may its registration replace.
    AnswerRead readAnswer(const std::string& answer, HiScoreTables tables,
                          std::vector<HiScoreRecord> sentUnregistered);

private:
    enum class Source { localFile, globalFile, answer };
    enum class Target { local, global, registration };
    // What the document being read has shown so far.
    struct Reading {
        Source source = Source::localFile;
        HiScoreTables* tables = nullptr;
        // An element ended when input is left after it (see readInto).
        Stream* stream = nullptr;
        // How many elements are being read into this object, one inside the other.
        int nesting = 0;
        // Whether a table's element of the file closed.
        bool rootClosed = false;
        // The answer's root element, and whether it ended.
        std::string answerRoot;
        bool answerEnded = false;
        bool localChanged = false;
        bool globalChanged = false;
        std::vector<std::unique_ptr<HiScoreRecord>> registered;
        std::vector<HiScoreRecord> sentUnregistered;
        Said said;
    };

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;

    FileRead readFile(std::unique_ptr<Stream> file, HiScoreTables& tables, Source source);
    // Reads the stream into the tables; false when the reader met an error.
    bool read(Stream& stream, HiScoreTables& tables, Source source);
    bool accepts(const std::string& element) const;
    void readTable(XmlReader& reader, Target target);
    void readRecord(XmlReader& reader);
    void readRegistration(XmlReader& reader);
    void readAnswerRoot(XmlReader& reader, const std::string& name);
    // Reads the element into the target; true when it ended (rather than the input).
    bool readInto(XmlReader& reader, Serializable& target);
    // The refusal of an answer read this far, or none.
    std::optional<std::string> refusal(bool readable) const;
    HiScoreTable& targetTable();

    // Lasts from one document to the next.
    Target target_ = Target::local;
    Reading reading_;
};
