#pragma once
#include <cstdint>

// The page's JavaScript that the browser platform calls (gridbloom-library.js). Each takes
// plain numbers and zero-terminated UTF-8 texts, and none keeps a pointer after it returns.
extern "C" {
// Starts a fetch that ends in gridbloom_fetch_done(client, id, ...), unless aborted first.
// headers holds "Name: value" lines separated by "\n".
void gridbloom_fetch_start(void* client, int id, const char* url, const char* headers,
                           const std::uint8_t* body, int bodyLength, int connectMilliseconds,
                           int idleMilliseconds, int transferMilliseconds, int maxAnswerBytes);
// Ends the fetch at once; it never calls back afterwards.
void gridbloom_fetch_abort(int id);
// Copies the player's folders into the browser's storage (IndexedDB) soon; requests made while
// a copy runs are merged into one more copy after it.
void gridbloom_storage_store();
// Opens the address in a new tab; 0 when the browser refused (a pop-up blocker).
int gridbloom_open_tab(const char* address);
// The browser's own modal message.
void gridbloom_alert(const char* text);
// Tells the page that the game has ended and shows no more frames.
void gridbloom_game_ended(int status);
}
