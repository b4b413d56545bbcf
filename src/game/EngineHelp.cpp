#include "game/EngineHelp.h"
#include "game/Engine.h"
#include "io/XmlReader.h"

EngineHelp::EngineHelp(Engine& engine) : EngineOverlay(engine, "EngineHelp", "EngineHelp") {
    XmlReader::load("EngineHelp.xml", *this);
}

void EngineHelp::keyPressed(const std::string& key) {
    if (key == "Escape") {
        engine().pop();
    }
}

void EngineHelp::onAction(const std::string& action) {
    if (action == "ok") {
        engine().pop();
    }
}
