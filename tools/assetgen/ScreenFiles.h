#pragma once

#include "DataSet.h"
#include "Geometry.h"

#include <string>
#include <utility>
#include <vector>

namespace assetgen {

// The hiscore server the shipped "HiScoreSync.xml" names, as its texts: the build's setting.
struct HiScoreServer {
    std::string host;
    std::string port;
    std::string path;
    std::string https;
};

// The screen descriptions (config/*.xml) and layouts (data/*.lay). The game's reader wants a line
// break after every ">", values in double quotes and nothing but elements and attributes.
class ScreenFiles {
public:
    ScreenFiles(DataSet& data, HiScoreServer server) : data_(data), server_(std::move(server)) {}
    void generate();

private:
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    static std::string empty(const std::string& name, const Attributes& attributes);
    static std::string open(const std::string& name, const Attributes& attributes);
    static std::string close(const std::string& name) { return "</" + name + ">\n"; }
    static std::string button(const geometry::ButtonSpec& spec, const std::string& element = "Button");
    void layout(const std::string& name, const std::vector<geometry::ButtonSpec>& buttons);

    void engine();
    void inGameScreens();
    void frontEnd();
    void settings();

    DataSet& data_;
    HiScoreServer server_;
};

} // namespace assetgen
