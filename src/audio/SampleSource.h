#pragma once
#include "audio/Sample.h"
#include "audio/SoundSource.h"
#include "media/ResourceHandle.h"
#include <string>

// One playing copy of a shared sample, with its own read position.
class SampleSource : public SoundSource {
public:
    // Acquires the sample of that name (loading name + ".wav" on first use).
    explicit SampleSource(const std::string& name) : sample_(name) {}

    int read(std::uint8_t* destination, int frames) override;
    AudioFormat format() const override;
    void rewind() override { position_ = 0; }

    bool hasData() const;

private:
    ResourceHandle<Sample> sample_;
    std::int64_t position_ = 0;
};
