#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {
namespace {

constexpr size_t kChunkFrames = 256;     // output frames mixed per pass over the voices
constexpr float kFarEarFloor = 0.3f;     // 3D pan: gain left on the side away from the sound
constexpr float kMinDistance = 1.0f;     // 3D: no attenuation closer than this
constexpr uint32_t kWriteAheadDivisor = 100;  // write cursor leads the play cursor by 1/100 s
constexpr int kFractionBits = 15;       // interpolation weight between two frames
// A voice's sample times its Q15 gain is added shifted down by this, so a 32-bit sum holds
// 512 voices at full scale while keeping 7 bits below the output's last.
constexpr int kSumShift = 8;

// Hundredths of a decibel to an amplitude factor; the bottom of the range is silence.
float Attenuation(int32_t hundredthsDb) {
    if (hundredthsDb <= DSBVOLUME_MIN) return 0.0f;
    if (hundredthsDb >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const Vector3& a) { return std::sqrt(Dot(a, a)); }

// Sample values as 16-bit integers; 8-bit samples are unsigned and take the upper byte.
template <int Bits>
inline int32_t Sample(const uint8_t* samples, size_t index) {
    if constexpr (Bits == 8) {
        return (int32_t(samples[index]) - 128) * 256;
    } else {
        int16_t value;
        std::memcpy(&value, samples + index * 2, 2);
        return value;
    }
}

void Raise(const Voice& voice, uint32_t offset) {
    for (const NotifyPosition& n : voice.notifications)
        if (n.offset == offset && n.signal) n.signal->Raise();
}

// Raises the notifications the cursor passed moving from frame `from` to frame `to`
// (wrapped when to < from): a position counts once the cursor has reached it.
void RaisePassed(const Voice& voice, uint32_t from, uint32_t to, bool wrapped) {
    for (const NotifyPosition& n : voice.notifications) {
        if (n.offset == DSBPN_OFFSETSTOP || !n.signal) continue;
        uint32_t frame = n.offset / voice.format.blockAlign;
        bool passed = wrapped ? (frame > from || frame <= to) : (frame > from && frame <= to);
        if (passed) n.signal->Raise();
    }
}

// One output frame of a voice at position (32.32 frames): frame and next interpolated
// linearly with a 15-bit fraction, scaled by the Q15 gains and added to out[0], out[1]
// (kSumShift below the product).
template <int Bits, int Channels>
inline void MixFrame(const uint8_t* samples, uint32_t frame, uint32_t next, uint64_t position, int32_t gainLeft,
                     int32_t gainRight, int32_t* out) {
    const int32_t fraction = int32_t(uint32_t(position) >> (32 - kFractionBits));
    int32_t a = Sample<Bits>(samples, size_t(frame) * Channels);
    int32_t b = Sample<Bits>(samples, size_t(next) * Channels);
    const int32_t left = a + (((b - a) * fraction) >> kFractionBits);
    int32_t right = left;
    if constexpr (Channels == 2) {
        a = Sample<Bits>(samples, size_t(frame) * 2 + 1);
        b = Sample<Bits>(samples, size_t(next) * 2 + 1);
        right = a + (((b - a) * fraction) >> kFractionBits);
    }
    out[0] += (left * gainLeft) >> kSumShift;
    out[1] += (right * gainRight) >> kSumShift;
}

// Plays count output frames of the voice into accumulator (or only moves it on when the
// accumulator is null). Frames before the voice's last one are mixed in runs without any
// test; the last frame, whose neighbour is the first frame or none, and the end take one
// frame at a time. Notifications are raised as if the cursor were tested after each frame.
template <int Bits, int Channels>
void MixFormat(Voice& voice, int32_t* accumulator, size_t count) {
    const uint8_t* samples = voice.samples->data();
    const uint32_t frames = voice.frames;
    const uint64_t end = uint64_t(frames) << 32;
    const uint64_t runLimit = uint64_t(frames - 1) << 32;  // positions below it have a next frame
    const uint64_t step = (uint64_t(voice.frequency) << 32) / kMixRate;
    const bool notify = !voice.notifications.empty();
    const int32_t gainLeft = voice.gainLeft, gainRight = voice.gainRight;
    uint64_t position = voice.position;
    size_t i = 0;
    while (i < count) {
        uint32_t from = uint32_t(position >> 32);  // frame before this stretch
        uint32_t last;                             // frame of the stretch's last output frame
        if (position < runLimit) {
            size_t run = size_t(std::min<uint64_t>(count - i, (runLimit - position + step - 1) / step));
            if (accumulator) {
                int32_t* out = accumulator + 2 * i;
                for (size_t k = 0; k < run; ++k, out += 2, position += step) {
                    uint32_t frame = uint32_t(position >> 32);
                    MixFrame<Bits, Channels>(samples, frame, frame + 1, position, gainLeft, gainRight, out);
                }
            } else {
                position += step * run;
            }
            i += run;
            last = uint32_t((position - step) >> 32);
            if (notify && last != from) RaisePassed(voice, from, last, false);
        } else {
            last = from;
            uint32_t next = last + 1 < frames ? last + 1 : (voice.looping ? 0 : last);
            if (accumulator)
                MixFrame<Bits, Channels>(samples, last, next, position, gainLeft, gainRight, accumulator + 2 * i);
            position += step;
            ++i;
        }
        // Only the stretch's last step can have reached the end.
        bool wrapped = false;
        if (position >= end) {
            if (!voice.looping) {
                voice.playing = false;
                voice.position = 0;
                if (notify) {
                    RaisePassed(voice, last, frames - 1, false);
                    Raise(voice, DSBPN_OFFSETSTOP);
                }
                return;
            }
            position %= end;
            wrapped = true;
        }
        if (notify && (wrapped || uint32_t(position >> 32) != last))
            RaisePassed(voice, last, uint32_t(position >> 32), wrapped);
    }
    voice.position = position;
}

}  // namespace

Mixer::Mixer() { voices.reserve(64); }

void Mixer::AddVoice(Voice* voice) {
    voices.push_back(voice);
    UpdateGains(*voice);
}

void Mixer::RemoveVoice(Voice* voice) { voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end()); }

void Mixer::UpdateGains(Voice& voice) const {
    float gain = Attenuation(voice.volume);
    float left = gain * (voice.pan > 0 ? Attenuation(-voice.pan) : 1.0f);
    float right = gain * (voice.pan < 0 ? Attenuation(voice.pan) : 1.0f);
    if (voice.caps & DSBCAPS_CTRL3D) {
        Vector3 relative = Sub(voice.position3D, listener.position);
        float distance = Length(relative);
        float distanceGain = 1.0f;
        if (distance > kMinDistance)
            distanceGain = kMinDistance / (kMinDistance + listener.rolloffFactor * (distance - kMinDistance));
        Vector3 rightAxis = Cross(listener.top, listener.front);
        float axisLength = Length(rightAxis);
        float lateral = 0.0f;
        if (distance > 0.0f && axisLength > 0.0f)
            lateral = std::clamp(Dot(relative, rightAxis) / (distance * axisLength), -1.0f, 1.0f);
        left *= distanceGain * (1.0f - (1.0f - kFarEarFloor) * std::max(0.0f, lateral));
        right *= distanceGain * (1.0f - (1.0f - kFarEarFloor) * std::max(0.0f, -lateral));
    }
    voice.gainLeft = int32_t(std::lrint(left * float(1 << kGainBits)));
    voice.gainRight = int32_t(std::lrint(right * float(1 << kGainBits)));
}

void Mixer::SetListener(const ListenerState& state) {
    std::lock_guard<std::mutex> lock(mutex);
    listener = state;
    for (Voice* voice : voices)
        if (voice->caps & DSBCAPS_CTRL3D) UpdateGains(*voice);
}

void Mixer::MixVoice(Voice& voice, int32_t* accumulator, size_t frames) {
    bool stereo = voice.format.channels == 2;
    if (voice.format.bitsPerSample == 8) {
        stereo ? MixFormat<8, 2>(voice, accumulator, frames) : MixFormat<8, 1>(voice, accumulator, frames);
    } else {
        stereo ? MixFormat<16, 2>(voice, accumulator, frames) : MixFormat<16, 1>(voice, accumulator, frames);
    }
}

void Mixer::Mix(int16_t* out, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex);
    int32_t accumulator[kChunkFrames * kMixChannels];
    while (frames > 0) {
        size_t count = std::min(frames, kChunkFrames);
        if (out) std::fill(accumulator, accumulator + count * kMixChannels, 0);
        for (Voice* voice : voices)
            if (voice->playing && voice->frames > 0) MixVoice(*voice, out ? accumulator : nullptr, count);
        if (out) {
            for (size_t i = 0; i < count * kMixChannels; ++i) {
                int32_t value = (accumulator[i] + (1 << (kGainBits - kSumShift - 1))) >> (kGainBits - kSumShift);
                out[i] = int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
            }
            out += count * kMixChannels;
        }
        frames -= count;
    }
}

// ---- Buffers ------------------------------------------------------------------------------

namespace {

class MixerBuffer : public AudioBuffer {
public:
    MixerBuffer(std::shared_ptr<Mixer> mixer, const Voice& initial) : mixer(std::move(mixer)), voice(initial) {
        std::lock_guard<std::mutex> lock(this->mixer->mutex);
        this->mixer->AddVoice(&voice);
    }
    ~MixerBuffer() override {
        std::lock_guard<std::mutex> lock(mixer->mutex);
        mixer->RemoveVoice(&voice);
    }

    AudioResult GetStatus(uint32_t& status) override {
        auto lock = Sync();
        status = voice.playing ? (DSBSTATUS_PLAYING | (voice.looping ? DSBSTATUS_LOOPING : 0)) : 0;
        return DS_OK;
    }
    AudioResult Play(uint32_t flags) override {
        auto lock = Sync();
        voice.playing = voice.frames > 0;
        voice.looping = (flags & DSBPLAY_LOOPING) != 0;
        return DS_OK;
    }
    AudioResult Stop() override {
        auto lock = Sync();
        if (voice.playing) {
            voice.playing = false;
            Raise(voice, DSBPN_OFFSETSTOP);
        }
        return DS_OK;
    }
    AudioResult GetCurrentPosition(uint32_t* play, uint32_t* write) override {
        auto lock = Sync();
        uint32_t cursor = uint32_t(voice.position >> 32) * voice.format.blockAlign;
        if (play) *play = cursor;
        if (write) {
            uint32_t ahead = voice.playing ? voice.frequency / kWriteAheadDivisor * voice.format.blockAlign : 0;
            *write = Size() ? uint32_t((uint64_t(cursor) + ahead) % Size()) : 0;
        }
        return DS_OK;
    }
    AudioResult SetCurrentPosition(uint32_t bytes) override {
        auto lock = Sync();
        if (bytes >= Size()) return DSERR_INVALIDPARAM;
        voice.position = uint64_t(bytes / voice.format.blockAlign) << 32;
        return DS_OK;
    }
    AudioResult SetFrequency(uint32_t hz) override {
        auto lock = Sync();
        if (!(voice.caps & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
        if (hz == DSBFREQUENCY_ORIGINAL) hz = voice.format.samplesPerSec;
        if (hz < DSBFREQUENCY_MIN || hz > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
        voice.frequency = hz;
        return DS_OK;
    }
    AudioResult GetFrequency(uint32_t& hz) override {
        auto lock = Sync();
        hz = voice.frequency;
        return DS_OK;
    }
    AudioResult SetVolume(int32_t volume) override {
        auto lock = Sync();
        if (!(voice.caps & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
        voice.volume = volume;
        mixer->UpdateGains(voice);
        return DS_OK;
    }
    AudioResult GetVolume(int32_t& volume) override {
        auto lock = Sync();
        volume = voice.volume;
        return DS_OK;
    }
    AudioResult SetPan(int32_t pan) override {
        auto lock = Sync();
        if (!(voice.caps & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
        voice.pan = pan;
        mixer->UpdateGains(voice);
        return DS_OK;
    }
    AudioResult GetPan(int32_t& pan) override {
        auto lock = Sync();
        pan = voice.pan;
        return DS_OK;
    }

    AudioResult Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* length1, void** region2,
                     uint32_t* length2, uint32_t flags) override {
        if (!region1 || !length1) return DSERR_INVALIDPARAM;
        auto lock = Sync();
        uint32_t size = Size();
        if (locked) return DSERR_INVALIDCALL;
        if (flags & DSBLOCK_ENTIREBUFFER) {
            offset = 0;
            bytes = size;
        } else if (flags & DSBLOCK_FROMWRITECURSOR) {
            uint32_t ahead = voice.playing ? voice.frequency / kWriteAheadDivisor * voice.format.blockAlign : 0;
            offset = uint32_t((uint64_t(voice.position >> 32) * voice.format.blockAlign + ahead) % size);
        }
        if (bytes == 0 || bytes > size || offset >= size) return DSERR_INVALIDPARAM;
        lockOffset = offset;
        lockFirst = std::min(bytes, size - offset);
        lockSecond = bytes - lockFirst;
        if (lockSecond && (!region2 || !length2)) return DSERR_INVALIDPARAM;
        // The caller writes into a copy, so the mixer never reads bytes another thread is writing.
        staging.assign(voice.samples->begin() + offset, voice.samples->begin() + offset + lockFirst);
        staging.insert(staging.end(), voice.samples->begin(), voice.samples->begin() + lockSecond);
        locked = true;
        *region1 = staging.data();
        *length1 = lockFirst;
        if (region2) *region2 = lockSecond ? staging.data() + lockFirst : nullptr;
        if (length2) *length2 = lockSecond;
        return DS_OK;
    }
    AudioResult Unlock(void* region1, uint32_t length1, void* region2, uint32_t length2) override {
        auto lock = Sync();
        if (!locked || region1 != staging.data() || length1 > lockFirst || length2 > lockSecond ||
            (length2 && region2 != staging.data() + lockFirst))
            return DSERR_INVALIDPARAM;
        std::copy(staging.begin(), staging.begin() + length1, voice.samples->begin() + lockOffset);
        std::copy(staging.begin() + lockFirst, staging.begin() + lockFirst + length2, voice.samples->begin());
        locked = false;
        std::vector<uint8_t>().swap(staging);
        return DS_OK;
    }

    AudioResult SetNotificationPositions(const NotifyPosition* positions, size_t count) override {
        auto lock = Sync();
        if (!(voice.caps & DSBCAPS_CTRLPOSITIONNOTIFY)) return DSERR_CONTROLUNAVAIL;
        if (voice.playing) return DSERR_INVALIDCALL;
        for (size_t i = 0; i < count; ++i)
            if (!positions[i].signal || (positions[i].offset != DSBPN_OFFSETSTOP && positions[i].offset >= Size()))
                return DSERR_INVALIDPARAM;
        voice.notifications.assign(positions, positions + count);
        return DS_OK;
    }
    AudioResult Set3DPosition(const Vector3& position) override {
        auto lock = Sync();
        if (!(voice.caps & DSBCAPS_CTRL3D)) return DSERR_CONTROLUNAVAIL;
        if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
            return DSERR_INVALIDPARAM;
        voice.position3D = position;
        mixer->UpdateGains(voice);
        return DS_OK;
    }
    AudioResult Get3DPosition(Vector3& position) override {
        auto lock = Sync();
        if (!(voice.caps & DSBCAPS_CTRL3D)) return DSERR_CONTROLUNAVAIL;
        position = voice.position3D;
        return DS_OK;
    }

    // Copy of the voice for a duplicate: same samples and settings, stopped at the start.
    Voice DuplicateVoice() {
        auto lock = Sync();
        Voice copy = voice;
        copy.playing = copy.looping = false;
        copy.position = 0;
        copy.notifications.clear();
        return copy;
    }

private:
    uint32_t Size() const { return uint32_t(voice.samples->size()); }
    std::unique_lock<std::mutex> Sync() {
        mixer->CatchUp();
        return std::unique_lock<std::mutex>(mixer->mutex);
    }

    std::shared_ptr<Mixer> mixer;  // kept alive by its buffers, so a device may go first
    Voice voice;
    bool locked = false;
    uint32_t lockOffset = 0, lockFirst = 0, lockSecond = 0;
    std::vector<uint8_t> staging;
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class MixerListener : public AudioListener {
public:
    explicit MixerListener(std::shared_ptr<Mixer> mixer) : mixer(std::move(mixer)) {}

    AudioResult SetPosition(const Vector3& position, bool deferred) override {
        if (!Finite(position)) return DSERR_INVALIDPARAM;
        pending.position = position;
        return Apply(deferred);
    }
    AudioResult SetOrientation(const Vector3& front, const Vector3& top, bool deferred) override {
        if (!Finite(front) || !Finite(top) || Length(Cross(top, front)) <= 0.0f) return DSERR_INVALIDPARAM;
        pending.front = front;
        pending.top = top;
        return Apply(deferred);
    }
    AudioResult SetVelocity(const Vector3& velocity, bool deferred) override {
        if (!Finite(velocity)) return DSERR_INVALIDPARAM;
        pending.velocity = velocity;
        return Apply(deferred);
    }
    AudioResult SetDistanceFactor(float factor, bool deferred) override {
        if (!(factor > 0.0f) || !std::isfinite(factor)) return DSERR_INVALIDPARAM;
        pending.distanceFactor = factor;
        return Apply(deferred);
    }
    AudioResult SetDopplerFactor(float factor, bool deferred) override {
        if (!(factor >= 0.0f && factor <= 10.0f)) return DSERR_INVALIDPARAM;
        pending.dopplerFactor = factor;
        return Apply(deferred);
    }
    AudioResult SetRolloffFactor(float factor, bool deferred) override {
        if (!(factor >= 0.0f && factor <= 10.0f)) return DSERR_INVALIDPARAM;
        pending.rolloffFactor = factor;
        return Apply(deferred);
    }
    AudioResult CommitDeferredSettings() override {
        mixer->CatchUp();
        mixer->SetListener(pending);
        return DS_OK;
    }

private:
    AudioResult Apply(bool deferred) { return deferred ? DS_OK : CommitDeferredSettings(); }

    std::shared_ptr<Mixer> mixer;
    ListenerState pending;
};

bool Playable(const BufferDesc& desc) {
    const WaveFormat& f = desc.format;
    if (f.channels != 1 && f.channels != 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
    if (f.samplesPerSec < DSBFREQUENCY_MIN || f.samplesPerSec > DSBFREQUENCY_MAX) return false;
    // Whole frames only: the mixer reads a frame wherever a position may point.
    return desc.bytes >= f.blockAlign && desc.bytes % f.blockAlign == 0 && desc.bytes <= kMaxBufferBytes;
}

}  // namespace

AudioResult CreateMixerBuffer(const std::shared_ptr<Mixer>& mixer, const BufferDesc& desc,
                              std::unique_ptr<AudioBuffer>& buffer) {
    buffer.reset();
    if (desc.flags & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDPARAM;
    if (!Playable(desc)) return DSERR_INVALIDPARAM;
    Voice voice;
    voice.format = desc.format;
    voice.caps = desc.flags;
    voice.samples = std::make_shared<std::vector<uint8_t>>(desc.bytes, uint8_t(desc.format.bitsPerSample == 8 ? 0x80 : 0));
    voice.frames = desc.bytes / desc.format.blockAlign;
    voice.frequency = desc.format.samplesPerSec;
    mixer->CatchUp();
    buffer = std::make_unique<MixerBuffer>(mixer, voice);
    return DS_OK;
}

AudioResult DuplicateMixerBuffer(const std::shared_ptr<Mixer>& mixer, AudioBuffer& original,
                                 std::unique_ptr<AudioBuffer>& copy) {
    copy.reset();
    auto* source = dynamic_cast<MixerBuffer*>(&original);
    if (!source) return DSERR_INVALIDPARAM;
    Voice voice = source->DuplicateVoice();
    copy = std::make_unique<MixerBuffer>(mixer, voice);
    return DS_OK;
}

std::unique_ptr<AudioListener> CreateMixerListener(const std::shared_ptr<Mixer>& mixer) {
    return std::make_unique<MixerListener>(mixer);
}

}  // namespace plat
