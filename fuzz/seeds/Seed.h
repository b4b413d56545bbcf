#pragma once
#include <string>
#include <vector>

// One seed file: the target whose folder it goes to, its name there and its bytes.
struct Seed {
    std::string target;
    std::string name;
    std::string bytes;
};

// The files made by other tools that the tests decode, and pictures named far outside.
std::vector<Seed> mediaSeeds();
// The game's generated data and shipped files from its folder, for the readers of each kind.
std::vector<Seed> shippedSeeds();
// Real exchanges between the game's code and the server's: the requests on the wire, the
// answers, and the hiscore files the game saves from them.
std::vector<Seed> exchangeSeeds();
// Levels of every mode saved by the game at odd moments, and the settings files it writes.
std::vector<Seed> playerFileSeeds();
// The server's own config file and command lines with every option.
std::vector<Seed> serverOptionSeeds();

// The words libFuzzer may insert into a target's inputs ("-dict"): values at and past the edges
// of the numbers the readers keep, and the syntax of the target's format.
struct Dictionary {
    std::string target;
    std::vector<std::string> words;
};
std::vector<Dictionary> dictionaries();
