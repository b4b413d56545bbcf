#include "hiscores/HiScoreServerSettings.h"
#include "io/PlayerFiles.h"
#include "io/Values.h"
#include "io/XmlReader.h"

HiScoreServerSettings HiScoreServerSettings::load() {
    HiScoreServerSettings settings;
    XmlReader::load(playerfiles::hiscoreServer.name, settings);
    if (settings.https && !settings.portSet_) {
        settings.port = 443;
    }
    return settings;
}

void HiScoreServerSettings::setAttribute(const std::string& name, const std::string& value) {
    if (name == "server.host") {
        host = value;
    } else if (name == "server.port") {
        const std::int32_t number = values::toInt(value);
        // A port that cannot be one keeps the default rather than wrapping into another.
        if (number > 0 && number <= 65535) {
            port = static_cast<std::uint16_t>(number);
            portSet_ = true;
        }
    } else if (name == "server.https") {
        https = values::toBool(value);
    }
}

int HiScoreServerSettings::readChild(XmlReader& reader, const std::string& name) {
    if (name == "HiScoreSync") {
        return reader.readElement(*this);
    }
    return Serializable::readChild(reader, name);
}
