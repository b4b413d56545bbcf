/*
 * Shows the caption above the text in one alert, and takes a nonzero result from the browser call
 * as an opened tab.
 */
#include "platform/web/WebDesktop.h"
#include "platform/web/BrowserImports.h"

void WebDesktop::showMessageBox(const std::string& text, const std::string& caption) {
    gridbloom_alert((caption + "\n\n" + text).c_str());
}

bool WebDesktop::openDocument(const std::string& text) {
    return gridbloom_open_tab(text.c_str()) != 0;
}
