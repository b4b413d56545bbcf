/*
 * Composes the game's tunes from chord tables and seeded random melodies and stores them as Ogg
 * files in the DataSet. generate holds the song table and starts one task per song; each task
 * calls render and encodes the result, and the calling thread alone does the writing. render goes
 * bar by bar, adding pad, bass, arpeggio, drums and, in chosen repeats, a line from melodyBar. It
 * keeps two buffers of equal length, the dry mix and a send that feeds the echo, and joins them
 * before setting the final level.
 */
#include "MusicComposer.h"

#include "Painter.h"
#include "VorbisEncoder.h"

#include <algorithm>
#include <cmath>
#include <future>

namespace assetgen {

namespace {

// The pad holds the chord, the pluck plays the arpeggio, the bass has two notes a bar and the lead
// carries the melody. Only pluck and lead also go to the echo send, which keeps the low end and
// the drums dry.
const Synth::Voice kPad{{1.0, 0.5, 0.33, 0.25, 0.2, 0.16, 0.12, 0.1}, 0.35, 0.0, 0.5, 0.5, 0.0, 0.003};
const Synth::Voice kPluck{{1.0, 0.55, 0.3, 0.2, 0.12, 0.08}, 0.002, 5.0, 4.0, 0.12};
const Synth::Voice kBass{{1.0, 0.35, 0.12}, 0.006, 0.6, 1.0, 0.08};
const Synth::Voice kLead{{1.0, 0.0, 0.11, 0.0, 0.04}, 0.02, 0.4, 0.0, 0.14, 0.006};

// Eighth-note rhythms of one melody bar: 1 starts a note, 0 holds or rests (2 is a rest).
const int kRhythms[][8] = {
    {1, 0, 1, 0, 1, 1, 1, 0}, {1, 0, 0, 1, 1, 0, 1, 0}, {1, 1, 1, 0, 1, 0, 2, 2},
    {1, 0, 1, 1, 0, 1, 1, 0}, {1, 0, 0, 0, 1, 0, 1, 1}, {0, 1, 1, 0, 1, 0, 1, 0},
};

struct MelodyNote {
    int slot;   // eighth within the bar
    int length; // in eighths
    int pitch;  // MIDI
};

// One bar of melody: chord tones on strong beats, scale steps between, a small random walk.
std::vector<MelodyNote> melodyBar(const MusicComposer::Song& song, const MusicComposer::Chord& chord,
                                  uint32_t seed, int& degree) {
    // Rhythm and steps come from seed alone, so bars with equal seeds and an equal starting degree
    // take the same walk. degree is read and written back, so the caller can carry it into the
    // next bar.
    Lcg rng(seed);
    const int* rhythm = kRhythms[rng.range(0, 5)];
    std::vector<MelodyNote> notes;
    const int scaleSize = static_cast<int>(song.scale.size());
    auto pitchOf = [&](int d) {
        // Floor division, so that the index stays inside the scale for a negative degree too. With
        // five notes, degree 7 is octave 1, step 2; degree -1 would be octave -1, step 4.
        const int octave = d >= 0 ? d / scaleSize : (d - scaleSize + 1) / scaleSize;
        return song.key + 12 * octave + song.scale[static_cast<size_t>(d - octave * scaleSize)];
    };
    for (int slot = 0; slot < 8; ++slot) {
        if (rhythm[slot] != 1) {
            continue;
        }
        int length = 1;
        // Following zeros lengthen the note, while a 2 or the end of the bar stops it. A zero
        // before the first note has nothing to hold and is silent.
        while (slot + length < 8 && rhythm[slot + length] == 0) {
            ++length;
        }
        degree += rng.range(-2, 2);
        // The walk spans two octaves above the key, both ends included.
        degree = std::clamp(degree, 0, 2 * scaleSize);
        int pitch = pitchOf(degree);
        if (slot % 4 == 0) {
            // Strong beat: move to the nearest chord tone.
            int best = pitch;
            int bestDistance = 99;
            for (int octave = 3; octave <= 7; ++octave) {
                for (int tone : chord.tones) {
                    const int candidate = (chord.root % 12) + tone + 12 * octave;
                    // The strict comparison keeps the first of two equally near tones, which is
                    // the lower one: pitch 69 over a major chord on 55 has 67 and 71 both two away
                    // and becomes 67. Only the pitch moves; degree stays, so the walk goes on from
                    // its own place.
                    if (std::abs(candidate - pitch) < bestDistance) {
                        bestDistance = std::abs(candidate - pitch);
                        best = candidate;
                    }
                }
            }
            pitch = best;
        }
        notes.push_back({slot, length, pitch});
    }
    return notes;
}

} // namespace

Synth MusicComposer::render(const Song& song) {
    // Positions use whole frames and are counted from the start of each bar, so the half frame an
    // eighth may lose to the division does not add up. Lengths of notes use the unrounded
    // beatSeconds.
    const size_t beat = static_cast<size_t>(std::lround(Synth::kRate * 60.0 / song.bpm));
    const size_t eighth = beat / 2;
    const size_t bar = beat * 4;
    const int bars = static_cast<int>(song.progression.size()) * song.repeats;
    const double beatSeconds = 60.0 / song.bpm;
    Synth dry(bar * static_cast<size_t>(bars));
    Synth send(dry.frames());

    int degree = static_cast<int>(song.scale.size());
    for (int b = 0; b < bars; ++b) {
        const int inProgression = b % static_cast<int>(song.progression.size());
        const int repeat = b / static_cast<int>(song.progression.size());
        const Chord& chord = song.progression[static_cast<size_t>(inProgression)];
        const size_t start = bar * static_cast<size_t>(b);
        for (int tone : chord.tones) {
            dry.note(kPad, midiToHz(chord.root + 12 + tone), start, beatSeconds * 3.8, 0.055,
                     0.3 + tone * 0.03);
        }
        dry.note(kBass, midiToHz(chord.root - 12), start, beatSeconds * 1.8, 0.34, 0.5);
        // On the third beat the bass goes to the fifth in even bars and to the octave in odd ones:
        // for root 57 it plays 45, then 52 or 57.
        dry.note(kBass, midiToHz(chord.root - 12 + (b % 2 == 0 ? 7 : 12)), start + 2 * beat,
                 beatSeconds * 1.3, 0.28, 0.5);
        // The plucked arpeggio: the steady eighth-note pulse.
        for (int e = 0; e < 8; ++e) {
            // Steps through the chord by twos. A triad gives 0 2 1 0 0 2 1 0, a four-note chord 0
            // 2 0 2 1 3 1 3; without the e / 4 shift the latter would never reach its second and
            // fourth tones. The seventh eighth is raised an octave.
            const int index = (e * 2 + (e / 4)) % static_cast<int>(chord.tones.size());
            const int pitch = chord.root + 24 + chord.tones[static_cast<size_t>(index)] + (e == 6 ? 12 : 0);
            const double accent = e % 2 == 0 ? 0.11 : 0.075;
            dry.note(kPluck, midiToHz(pitch), start + eighth * static_cast<size_t>(e), beatSeconds * 0.45,
                     accent, e % 2 == 0 ? 0.35 : 0.65);
            send.note(kPluck, midiToHz(pitch), start + eighth * static_cast<size_t>(e), beatSeconds * 0.45,
                      accent * 0.5, 0.5);
        }
        for (int q = 0; q < 4; ++q) {
            const size_t at = start + beat * static_cast<size_t>(q);
            if (q % 2 == 0 || song.snare) {
                dry.kick(at, q % 2 == 0 ? 0.5 : 0.3);
            }
            if (song.snare && q % 2 == 1) {
                // The seed follows the beat count, so successive hits do not share their noise.
                // The hats below start at 2000 to keep clear of these seeds.
                dry.noiseHit(at, 0.16, 0.16, 0.5, 0.35, 1000u + static_cast<uint32_t>(b * 4 + q));
            }
            dry.noiseHit(at + eighth, 0.05, 0.07, 0.7, 0.9, 2000u + static_cast<uint32_t>(b * 4 + q));
        }
        if (song.melodyInRepeat[static_cast<size_t>(repeat % static_cast<int>(song.melodyInRepeat.size()))]) {
            // Phrases of four bars in the form A A B A: bar seeds repeat with the form.
            const int phraseBar = b % 4;
            // Phrases are counted from the start of the song, silent repeats included. A song
            // whose melody enters in its second eight-bar repeat therefore begins with phrase 2,
            // the B.
            const int phrase = (b / 4) % 4;
            const uint32_t seed =
                song.seed * 31u + static_cast<uint32_t>((phrase == 2 ? 100 : 0) + phraseBar);
            // Each phrase restarts one octave above the key. This makes the A phrases walk alike,
            // though their strong beats still follow the chords of the moment.
            int walk = phraseBar == 0 ? static_cast<int>(song.scale.size()) : degree;
            for (const MelodyNote& n : melodyBar(song, chord, seed, walk)) {
                // Notes sound for 92% of their length, which leaves a short gap before the next
                // one.
                const double seconds = n.length * beatSeconds * 0.5 * 0.92;
                const size_t at = start + eighth * static_cast<size_t>(n.slot);
                dry.note(kLead, midiToHz(n.pitch), at, seconds, song.leadLevel, 0.55);
                send.note(kLead, midiToHz(n.pitch), at, seconds, song.leadLevel * 0.8, 0.5);
            }
            degree = walk;
        }
    }
    // The echo must be mixed in before normalising, since it can raise the peak.
    dry.echo(send, eighth * 3, 0.42);
    // -6 dBFS: the effects stay audible over the music, and music and an effect together do not
    // clip even at full volume.
    dry.normalise(0.5);
    return dry;
}

void MusicComposer::generate() {
    const std::vector<int> minorPentatonic{0, 3, 5, 7, 10};
    const std::vector<int> majorPentatonic{0, 2, 4, 7, 9};
    const std::vector<int> minor{0, 3, 7};
    const std::vector<int> major{0, 4, 7};
    const std::vector<int> minor7{0, 3, 7, 10};
    const std::vector<Song> songs = {
        {"music_menu",
         "Night Traces",
         84,
         {{57, minor},
          {53, major},
          {48, major},
          {55, major},
          {57, minor},
          {53, major},
          {50, minor},
          {52, major}},
         2,
         minorPentatonic,
         69,
         3,
         false,
         0.16,
         {true, true}},
        {"music_game",
         "Copper Current",
         104,
         {{50, minor7},
          {55, major},
          {50, minor7},
          {48, major},
          {46, major},
          {48, major},
          {50, minor},
          {57, minor}},
         3,
         minorPentatonic,
         62 + 12,
         5,
         true,
         0.11,
         {false, true, true}},
        {"music_hiscore",
         "Bloom",
         100,
         {{48, major},
          {57, minor},
          {53, major},
          {55, major},
          {48, major},
          {52, minor},
          {53, major},
          {55, major}},
         2,
         majorPentatonic,
         72,
         9,
         false,
         0.15,
         {true, true}},
    };
    // The tunes are independent: compose and encode them side by side, write them in order.
    std::vector<std::future<std::vector<uint8_t>>> encoded;
    for (const Song& song : songs) {
        // The tasks hold references into songs, which is const and so never reallocates. It is
        // declared before encoded, and futures from std::async wait in their destructors, so the
        // songs outlive the tasks even when an exception is thrown.
        encoded.push_back(std::async(std::launch::async, [&song] {
            return VorbisEncoder::encode(render(song).interleaved(), Synth::kRate, 0.4f, song.title);
        }));
    }
    for (size_t i = 0; i < songs.size(); ++i) {
        // get waits for its task and rethrows what the task threw, so a failed tune is not
        // written.
        data_.writeBytes("sound", songs[i].name + ".ogg", encoded[i].get());
    }
}

} // namespace assetgen
