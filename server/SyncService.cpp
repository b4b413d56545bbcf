/*
 * Turns one request text into one XML answer. handle() parses and checks the request without the
 * lock, then runs registerAndAnswer() under the lock and inside one store transaction, so that a
 * failure midway is rolled back as a whole. Refusals and store failures share the Error answer
 * that refusal() builds.
 */
#include "SyncService.h"
#include "ClientIdentity.h"
#include "SyncRequest.h"
#include "io/MemoryStream.h"
#include "io/XmlWriter.h"
#include <cstdint>
#include <stdexcept>

namespace {

// Other players' e-mail addresses are not handed out: a player sees only his own.
HiScoreRecord publicView(const HiScoreStore::Entry& entry, const std::string& client) {
    HiScoreRecord record = entry.record;
    record.your = entry.client == client;
    if (!record.your) {
        record.email.clear();
    }
    return record;
}

bool modesInRange(const SyncRequest& request) {
    for (const HiScoreRecord& record : request.records()) {
        // With numModes 3, modes 0 to 2 pass.
        if (record.mode < 0 || record.mode >= SyncService::numModes) {
            return false;
        }
    }
    return true;
}

// The first check that fails gives the reason, and an empty string lets the request through. Mode
// ranges are tested before checksumOfTables() puts the records into tables of numModes modes.
std::string refusalReason(const SyncRequest& request) {
    if (request.tooManyRecords()) {
        return "TOO MANY RECORDS";
    }
    if (request.malformed() || !modesInRange(request)) {
        return "MALFORMED REQUEST";
    }
    if (!request.productIdIs(SyncService::productId)) {
        return "UNKNOWN PRODUCT";
    }
    if (!request.tableShapeIs(SyncService::numModes, SyncService::maxLength)) {
        return "UNSUPPORTED TABLE SIZE";
    }
    if (request.checksum() != request.checksumOfTables(SyncService::numModes, SyncService::maxLength)) {
        return "CHECKSUM MISMATCH";
    }
    return {};
}

} // namespace

SyncService::Outcome SyncService::refusal(const std::string& message) {
    std::string answer;
    MemoryStream stream(answer);
    XmlWriter writer(stream);
    writer.text("<ServerAnswer>\r\n");
    writer.beginElement("Error");
    writer.attribute("msg", message);
    writer.endEmptyElement();
    writer.text("</ServerAnswer>\r\n");
    return {answer, "refused: " + message};
}

SyncService::Outcome SyncService::handle(const std::string& requestText) {
    SyncRequest request;
    request.parse(requestText);
    const std::string reason = refusalReason(request);
    if (!reason.empty()) {
        return refusal(reason);
    }
    // Taken after the checks, so a refused request does not wait for the one being served.
    std::lock_guard guard(lock_);
    try {
        store_.begin();
        Outcome outcome = registerAndAnswer(request);
        store_.commit();
        return outcome;
    } catch (const std::exception& error) {
        try {
            store_.rollback();
        } catch (const std::exception&) {
            // The transaction never began; nothing to undo.
        }
        // The client reads only SERVER ERROR; the exception's text goes into the summary.
        return {refusal("SERVER ERROR").answer, std::string("store failed: ") + error.what()};
    }
}

std::string SyncService::identityFor(const std::string& sent) {
    // Identities are only ever handed out here; one the store does not know is replaced.
    if (!sent.empty() && store_.clientExists(sent)) {
        return sent;
    }
    const auto fresh = freshClientIdentity();
    // The throw ends in handle()'s catch, so the client gets an error answer and the transaction
    // is rolled back.
    if (!fresh) {
        throw std::runtime_error("no random source");
    }
    store_.addClient(*fresh);
    return *fresh;
}

SyncService::Outcome SyncService::registerAndAnswer(const SyncRequest& request) {
    const std::string client = identityFor(request.clientGuid());
    // Keeping, trimming and finding have to run in this order: find() then sees the tables as they
    // will stand, and a record that the trim dropped has no row.
    for (const HiScoreRecord& record : request.records()) {
        if (record.score > 0) {
            store_.keep(client, record);
        }
    }
    for (std::int32_t mode = 0; mode < numModes; ++mode) {
        store_.trim(client, mode, maxLength);
    }

    std::string answer;
    MemoryStream stream(answer);
    XmlWriter writer(stream);
    writer.text("<ServerAnswer");
    writer.attribute("client_guid", client);
    writer.text(">\r\n<RegistrationInfo>\r\n");
    int registered = 0;
    for (const HiScoreRecord& sent : request.records()) {
        // Records with another guid than 0 were still kept above, but only those sent with 0 are
        // listed as newly registered.
        if (sent.guid != 0 || sent.score <= 0) {
            continue;
        }
        // A record beyond the client's best is not kept: it stays unregistered in the game.
        const auto row = store_.find(client, sent);
        if (!row) {
            continue;
        }
        HiScoreRecord record = sent;
        record.your = false;
        record.guid = store_.placeOf(sent.mode, sent.score, *row);
        record.write(writer);
        ++registered;
    }
    writer.text("</RegistrationInfo>\r\n<Top100>\r\n");
    for (std::int32_t mode = 0; mode < numModes; ++mode) {
        // Read after this client's entries were kept and trimmed, so the lists already show them
        // where they rank.
        for (const HiScoreStore::Entry& entry : store_.top(mode, maxLength)) {
            publicView(entry, client).write(writer);
        }
    }
    writer.text("</Top100>\r\n</ServerAnswer>\r\n");
    const std::string summary =
        "client " + client.substr(0, 8) + "... registered " + std::to_string(registered);
    return {answer, summary};
}
