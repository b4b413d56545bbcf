#pragma once
#include "support/FolderTest.h"
#include <cstddef>
#include <string>

// Each test in a fresh folder of its own (see FolderTest), with no search folder set up.
class IoFolderTest : public FolderTest {
protected:
    // Distinct bytes at every position, so a byte delivered twice or skipped shows.
    static std::string pattern(std::size_t size) {
        std::string text(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            text[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
        }
        return text;
    }
};
