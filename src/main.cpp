#include <cstdio>

// The game's spine arrives with the application issue; until then the program only says so.
int main() {
    std::puts("Gridbloom: the game itself is not assembled yet; `make test` exercises what exists.");
    return 0;
}
