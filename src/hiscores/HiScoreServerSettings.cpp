#include "hiscores/HiScoreServerSettings.h"
#include "io/PlayerFiles.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include <string_view>

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters a path segment of a URL takes as they are: letters, digits and these.
bool isPathCharacter(char c) {
    static constexpr std::string_view marks = "-._~!$&'()*+,;=:@/";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           marks.find(c) != std::string_view::npos;
}

// An absolute path as a URL carries it: "/", then path characters and whole percent escapes. No
// query, fragment, space, control or non-ASCII character, so the request line the path goes into
// stays one line to that one resource.
bool isRequestPath(std::string_view text) {
    if (text.empty() || text.front() != '/') {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return false;
            }
            i += 2;
        } else if (!isPathCharacter(text[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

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
    } else if (name == "server.path") {
        if (isRequestPath(value)) {
            path = value;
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
