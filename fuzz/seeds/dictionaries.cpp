// The words of each text format's dictionary. Numbers sit at and just past the edges of 32-bit
// integers and floats, where a count read from a file meets arithmetic.
#include "Seed.h"
#include <initializer_list>

namespace {

// The shared number words come first and the caller's own words follow; nothing is sorted or
// checked for duplicates.
std::vector<std::string> with(std::initializer_list<const char*> words) {
    // Pairs straddle a limit: 2147483647 is the largest signed 32-bit integer and 2147483648 is
    // one past it; 3.4e38 still fits a float, while 1e39 overflows it.
    std::vector<std::string> all = {"2147483647",  "2147483648", "-2147483648", "-2147483649", "4294967295",
                                    "99999999999", "-1",         "0x1p+127",    "3.4e38",      "1e39",
                                    "inf",         "-inf",       "nan",         "-0",          "1e-45"};
    all.insert(all.end(), words.begin(), words.end());
    return all;
}

// Built on the first call and kept, so the entries for XML targets all copy one list.
const std::vector<std::string>& xml() {
    static const std::vector<std::string> words = with({"<", ">", "</", "/>", "=\"", "\"", "TRUE", "FALSE"});
    return words;
}

} // namespace

// Words are raw bytes here; main() escapes them as it writes, so "\r\n" becomes \x0D\x0A. Each
// target must be spelled as in the seeds, because it names the .dict file beside that target's
// folder.
std::vector<Dictionary> dictionaries() {
    return {
        {"fuzz_xml_reader", xml()},
        {"fuzz_saved_level", xml()},
        {"fuzz_hiscore_files", xml()},
        {"fuzz_settings_files", xml()},
        {"fuzz_layout", xml()},
        {"fuzz_sync_answer", xml()},
        {"fuzz_server_request",
         with({"\r\n", "\r\n\r\n", "Content-Length: ", "Transfer-Encoding: chunked\r\n", "0\r\n\r\n",
               ";ext=1", "Trailer: ", "Expect: 100-continue\r\n", "X-Forwarded-For: ", "HTTP/1.0",
               "boundary=", "--", "Content-Disposition: form-data; name=\"text\"", "<Record ", "score=\"",
               "client_guid=\""})},
        {"fuzz_server_options",
         with({"--", "=", "#", "\n", "@config", "--config", "--port", "--threads", "--max-request-bytes",
               "--request-timeout", "--new-clients-per-hour", "--allow-origin", "http://", "https://"})},
    };
}
