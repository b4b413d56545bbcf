/*
 * Supplies audio frames in the format a channel asks for, choosing between the source's own
 * conversion, a plain read and resampling here. Resampling collects source frames in a staging
 * buffer, and a fixed-point position, counted from the first staged frame, picks the one each
 * output frame plays. Whatever removes frames from the buffer or skips them in the source must
 * lower the position by the same number, or the sound would jump.
 */
#include "audio/FormatConverter.h"
#include "audio/SoundSource.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr int FractionBits = 10;
constexpr std::int64_t FractionMask = (1 << FractionBits) - 1;

std::int32_t sample16(const std::uint8_t* data) {
    // Copied bytewise because the data need not be aligned for a 16-bit read.
    std::int16_t sample = 0;
    std::memcpy(&sample, data, sizeof sample);
    return sample;
}

std::int32_t sample8(const std::uint8_t* data) {
    return data[0];
}

void put(std::uint8_t* destination, int bits, std::int32_t value) {
    if (bits == 8) {
        // Maps the signed 16-bit range to unsigned bytes around 128: -32768 gives 0, 0 gives 128
        // and 32767 gives 255.
        destination[0] = static_cast<std::uint8_t>(value / 256 + 128);
        return;
    }
    const auto sample = static_cast<std::int16_t>(value);
    std::memcpy(destination, &sample, sizeof sample);
}

} // namespace

int FormatConverter::read(std::uint8_t* destination, const AudioFormat& destinationFormat, int frames) {
    if (source_ == nullptr || frames <= 0) {
        return 0;
    }
    const AudioFormat format = source_->format();
    // A source that states no format does the conversion itself; the staged frames and the
    // position stay untouched.
    if (format.isNone()) {
        return source_->readConverted(destination, frames, destinationFormat);
    }
    if (format == destinationFormat) {
        return source_->read(destination, frames);
    }
    // A format that cannot be converted gives 0 frames, which looks to the caller like an
    // exhausted source.
    if (!format.isPlayable() || !destinationFormat.isPlayable()) {
        return 0;
    }
    return convert(destination, destinationFormat, frames);
}

int FormatConverter::convert(std::uint8_t* destination, const AudioFormat& destinationFormat, int frames) {
    const AudioFormat format = source_->format();
    if (format != stagingFormat_) {
        // Staged frames of another layout cannot be read as this one: the position first lets go
        // of those it has passed, so that only the fraction and frames still to pass carry over.
        dropPassedFrames();
        staged_ = 0;
        // Stored after dropPassedFrames, which measures the old frames by the old format.
        stagingFormat_ = format;
    }
    // Source frames per output frame in 1/1024, rounded down: 22050 to 44100 Hz gives 512, so each
    // source frame plays twice; 44100 to 48000 gives 940.
    const std::int64_t step = (std::int64_t{format.rate} << FractionBits) / destinationFormat.rate;
    const int frameSize = format.frameSize();
    const int capacity = StagingBytes / frameSize;
    const int outputSize = destinationFormat.frameSize();
    int produced = 0;
    while (produced < frames) {
        dropPassedFrames();
        // The count is above zero just when nothing is staged, so skipping may use the buffer
        // freely.
        if (!skipSourceFrames(position_ >> FractionBits)) {
            return produced;
        }
        // Index of the last source frame this request still needs, so nothing is read ahead: at
        // position 0 with step 512, four output frames need index 1, hence two frames. A request
        // beyond the buffer's capacity takes several rounds.
        const std::int64_t lastNeeded = (position_ + (frames - produced - 1) * step) >> FractionBits;
        const int wanted =
            static_cast<int>(std::min<std::int64_t>(lastNeeded + 1 - staged_, capacity - staged_));
        int delivered = 0;
        if (wanted > 0) {
            delivered = std::clamp(source_->read(staging_.data() + staged_ * frameSize, wanted), 0, wanted);
            staged_ += delivered;
        }
        while (produced < frames && (position_ >> FractionBits) < staged_) {
            writeFrame(destination + produced * outputSize, destinationFormat,
                       static_cast<int>(position_ >> FractionBits));
            position_ += step;
            ++produced;
        }
        // A short read means the source ended; what it did deliver has already been written. When
        // the staged frames suffice, wanted is zero or less and this does not apply.
        if (delivered < wanted) {
            break;
        }
    }
    return produced;
}

// Keeps the frame the position points into, and those after it, at the front of the staging
// buffer. A position beyond everything staged is left counting the source frames still to pass.
void FormatConverter::dropPassedFrames() {
    const std::int64_t index = position_ >> FractionBits;
    if (index >= staged_) {
        // With 3 frames staged, position 5000 (index 4) becomes 1928: one whole frame still to
        // pass, and the same fraction.
        position_ -= std::int64_t{staged_} << FractionBits;
        staged_ = 0;
        return;
    }
    if (index > 0) {
        const int frameSize = stagingFormat_.frameSize();
        // The ranges can overlap, which memcpy does not allow.
        std::memmove(staging_.data(), staging_.data() + index * frameSize,
                     static_cast<std::size_t>((staged_ - index) * frameSize));
        staged_ -= static_cast<int>(index);
        position_ &= FractionMask;
    }
}

// Reads and drops frames the position has stepped over without staging them (rates higher than
// the destination's); false when the source ends first.
bool FormatConverter::skipSourceFrames(std::int64_t count) {
    const int capacity = StagingBytes / stagingFormat_.frameSize();
    while (count > 0) {
        const int wanted = static_cast<int>(std::min<std::int64_t>(count, capacity));
        const int delivered = std::clamp(source_->read(staging_.data(), wanted), 0, wanted);
        // Lowered by what actually arrived, so after a short read the rest is skipped in the next
        // source.
        position_ -= std::int64_t{delivered} << FractionBits;
        count -= delivered;
        if (delivered < wanted) {
            return false;
        }
    }
    return true;
}

void FormatConverter::writeFrame(std::uint8_t* destination, const AudioFormat& destinationFormat,
                                 int index) const {
    const std::uint8_t* frame = staging_.data() + index * stagingFormat_.frameSize();
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t mono = 0;
    if (stagingFormat_.bits == 8) {
        if (stagingFormat_.channels == 1) {
            mono = (sample8(frame) - 128) * 256;
            // Mono is split at half strength to each side: byte 200 gives 9216 left and right,
            // against 18432 for a mono destination.
            left = right = ((sample8(frame) - 128) / 2) * 256;
        } else {
            mono = ((sample8(frame) + sample8(frame + 1)) / 2 - 128) * 256;
            left = (sample8(frame) - 128) * 256;
            right = (sample8(frame + 1) - 128) * 256;
        }
    } else if (stagingFormat_.channels == 1) {
        mono = sample16(frame);
        left = right = sample16(frame) / 2;
    } else {
        // The sum is formed in 32 bits, so two loud samples cannot overflow before halving.
        mono = (sample16(frame) + sample16(frame + 2)) / 2;
        left = sample16(frame);
        right = sample16(frame + 2);
    }
    const int bytes = destinationFormat.bits / 8;
    if (destinationFormat.channels == 1) {
        put(destination, destinationFormat.bits, mono);
    } else {
        put(destination, destinationFormat.bits, left);
        put(destination + bytes, destinationFormat.bits, right);
    }
}
