/*
 * Appends each request to a public list and reports every document as opened.
 */
#include "platform/headless/HeadlessDesktop.h"

void HeadlessDesktop::showMessageBox(const std::string& text, const std::string& caption) {
    messageBoxes.push_back(caption + ": " + text);
}

bool HeadlessDesktop::openDocument(const std::string& text) {
    openedDocuments.push_back(text);
    return true;
}
