/*
 * Turns one posted form into an XML answer. The form's field "text" is parsed and checked, and
 * only a request with no reason for refusal goes on to settle the client's identity and exchange
 * its records with the store. The answer lists the registered records, then the top lists of each
 * mode. Most of the work for those lists is shared through a cache of ready text, while the
 * client's own entries are written for it alone.
 */
#include "protocol/SyncService.h"
#include "io/MemoryStream.h"
#include "io/XmlWriter.h"
#include "protocol/ClientIdentity.h"
#include "protocol/MultipartForm.h"
#include "protocol/SyncRequest.h"
#include <cstdint>
#include <stdexcept>

namespace {

// Other players' e-mail addresses are not handed out: a player sees only his own.
HiScoreRecord publicView(const HiScoreStore::Entry& entry, const std::string& client) {
    // Works on a copy, since the entry belongs to cached lists that other requests may be reading
    // at the same time.
    HiScoreRecord record = entry.record;
    record.your = entry.client == client;
    if (!record.your) {
        record.email.clear();
    }
    return record;
}

// The entry's record element as every other player gets it.
std::string othersView(const HiScoreStore::Entry& entry) {
    std::string text;
    MemoryStream stream(text);
    XmlWriter writer(stream);
    HiScoreRecord record = entry.record;
    record.your = false;
    record.email.clear();
    record.write(writer);
    return text;
}

bool modesInRange(const SyncRequest& request) {
    for (const HiScoreRecord& record : request.records()) {
        if (record.mode < 0 || record.mode >= SyncService::numModes) {
            return false;
        }
    }
    return true;
}

// The first test that fails gives the reason, and an empty text means the request is accepted. The
// order counts: the modes are checked before the checksum, which sorts the records into tables.
// The request keeps at most 31 records, one above the limit of 30, which is enough for the first
// test to notice the excess.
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
    return {answer, "refused: " + message, Result::refused};
}

// The cache renders entries through othersView, so the text shared between clients carries no
// e-mail address.
SyncService::SyncService(HiScoreStore& store, std::size_t newClientsPerHour)
    : store_(store), top_(store, numModes, maxLength, othersView), newClients_(newClientsPerHour) {}

SyncService::Outcome SyncService::handleForm(std::string_view contentType, std::string_view body,
                                             const std::string& clientAddress) {
    const auto text = MultipartForm(contentType, body).field("text");
    if (!text) {
        return refusal("NO DATA");
    }
    return handle(*text, clientAddress);
}

SyncService::Outcome SyncService::handle(const std::string& requestText, const std::string& clientAddress) {
    SyncRequest request;
    // The result can be ignored here: a failed parse leaves the request marked as malformed, and
    // refusalReason reports that.
    request.parse(requestText);
    const std::string reason = refusalReason(request);
    if (!reason.empty()) {
        return refusal(reason);
    }
    try {
        Outcome outcome = registerAndAnswer(request, clientAddress);
        ++exchanges_;
        return outcome;
    } catch (const std::exception& error) {
        // Only the answer is taken from the refusal. The exception's text goes into the log
        // summary, and the player sees just the general message.
        return {refusal("SERVER ERROR").answer, std::string("store failed: ") + error.what(), Result::failed};
    }
}

SyncService::Outcome SyncService::registerAndAnswer(const SyncRequest& request,
                                                    const std::string& clientAddress) {
    // Identities are only ever handed out here; one the store does not know is replaced.
    std::string client = request.clientGuid();
    // An empty identity, which is also what a badly formed one becomes, counts as new without
    // asking the store.
    const bool newClient = client.empty() || !store_.clientExists(client);
    if (newClient) {
        if (!newClients_.allow(clientAddress, NewClientLimiter::Clock::now())) {
            return refusal("TOO MANY NEW CLIENTS");
        }
        const auto fresh = freshClientIdentity();
        if (!fresh) {
            // Caught in handle(), which answers it like a failure of the store.
            throw std::runtime_error("no random source");
        }
        client = *fresh;
    }
    const HiScoreStore::Exchange stored = store_.exchange(client, newClient, request.records(), maxLength);
    // The exchange has to come first: the generation it returns sets how new the lists must be, so
    // older cached lists are not used to answer this request.
    const auto top = top_.atLeast(stored.topGeneration);

    std::string answer;
    // Room for the usual answer: the top lists and a few registered records.
    answer.reserve(4096);
    MemoryStream stream(answer);
    XmlWriter writer(stream);
    writer.text("<ServerAnswer");
    writer.attribute("client_guid", client);
    writer.text(">\r\n<RegistrationInfo>\r\n");
    for (HiScoreRecord record : stored.registered) {
        record.write(writer);
    }
    writer.text("</RegistrationInfo>\r\n<Top100>\r\n");
    for (std::size_t mode = 0; mode < top->modes.size(); ++mode) {
        const auto& entries = top->modes[mode];
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The cached text is made for other players, without the e-mail address and with
            // "your" false. The client's own entries need both, so they are written from the
            // record.
            if (entries[i].client == client) {
                publicView(entries[i], client).write(writer);
            } else {
                writer.text(top->rendered[mode][i]);
            }
        }
    }
    writer.text("</Top100>\r\n</ServerAnswer>\r\n");
    // The log gets the first 8 of the identity's 32 digits.
    const std::string summary =
        "client " + client.substr(0, 8) + "... registered " + std::to_string(stored.registered.size());
    return {answer, summary, Result::exchanged};
}
