/*
 * Takes the pause screen off the engine's stack at a key or mouse press, whichever key or button
 * it was.
 */
#include "game/EnginePause.h"
#include "game/Engine.h"
#include "io/XmlReader.h"

EnginePause::EnginePause(Engine& engine) : EngineOverlay(engine, "EnginePause", "EnginePause") {
    XmlReader::load("EnginePause.xml", *this);
}

void EnginePause::keyPressed(const std::string&) {
    engine().pop();
}

void EnginePause::mousePressed(Point, const std::string&) {
    engine().pop();
}
