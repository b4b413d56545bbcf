/*
 * Carries one hiscore entry between its fields and the attributes of a "Record" element, and
 * answers the two questions HiScoreSync asks before sending and after registration. The names in
 * write must match those in setAttribute, or a saved value is lost on the next load.
 */
#include "hiscores/HiScoreRecord.h"
#include "io/Values.h"
#include "io/XmlWriter.h"

HiScoreRecord::HiScoreRecord(std::int32_t mode, std::int32_t guid) : guid(guid), mode(mode) {}

void HiScoreRecord::setAttribute(const std::string& name, const std::string& value) {
    if (name == "your") {
        your = values::toBool(value);
    } else if (name == "guid") {
        guid = values::toInt(value);
    } else if (name == "score") {
        score = values::toInt(value);
    } else if (name == "mode") {
        mode = values::toInt(value);
    } else if (name == "name") {
        // The parameter hides the field, hence this->.
        this->name = value;
    } else if (name == "email") {
        email = value;
    } else if (name == "country") {
        country = value;
    } else if (name == "extended_info") {
        extendedInfo = value;
    }
}

void HiScoreRecord::write(XmlWriter& writer) {
    writer.beginElement("Record");
    writer.attribute("your", values::fromBool(your));
    writer.attribute("guid", values::fromInt(guid));
    writer.attribute("score", values::fromInt(score));
    writer.attribute("mode", values::fromInt(mode));
    writer.attribute("name", name);
    writer.attribute("email", email);
    writer.attribute("country", country);
    writer.attribute("extended_info", extendedInfo);
    writer.endEmptyElement();
}

// Mode, guid and your are left out because an empty place may have them set. HiScoreSync skips
// blank entries when it collects unregistered results.
bool HiScoreRecord::isBlank() const {
    return score == 0 && name.empty() && email.empty() && country.empty() && extendedInfo.empty();
}

// Lets a registered record find the result that was sent: guid 0 with score 500 matches guid 31
// with score 500 if the texts and mode agree.
bool HiScoreRecord::sameResult(const HiScoreRecord& other) const {
    return score == other.score && mode == other.mode && name == other.name && email == other.email &&
           country == other.country && extendedInfo == other.extendedInfo;
}
