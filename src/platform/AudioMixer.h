// The software mixer behind every audio backend: the voices, the 3D listener's state and the
// mixing loop (the buffers and the listener that programs see are MixerBuffer and
// MixerListener). One mutex guards all of it; the SDL callback thread takes it for one block of
// output, the caller's thread for one buffer operation, and neither allocates while holding it
// on the callback's side.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Audio.h"

namespace plat {

struct ListenerState {
    Vector3 position;
    Vector3 front{0, 0, 1};
    Vector3 top{0, 1, 0};
    Vector3 velocity;
    float distanceFactor = 1.0f;
    float dopplerFactor = 1.0f;
    float rolloffFactor = 1.0f;
};

// Fraction bits of the voices' gains: 1 << kGainBits is full volume.
constexpr int kGainBits = 15;

// How the mixer's inner loop runs; every way gives the same samples and positions.
enum class MixWay {
    Portable,  // one output frame at a time
    Wide,      // eight output frames at a time (AVX2), with the portable loop for the rest of a run
    Best,      // the widest this processor has
};

// Whether this processor runs a way itself rather than falling back to the portable loop.
bool MixWayAvailable(MixWay way);

// What the mixer needs of one buffer; lives inside the buffer, guarded by the mixer's mutex.
struct Voice {
    WaveFormat format;
    uint32_t caps = 0;
    std::shared_ptr<std::vector<uint8_t>> samples;  // shared with duplicates
    uint32_t frames = 0;                            // whole blocks in samples
    uint32_t frequency = 0;
    int32_t volume = 0;
    int32_t pan = 0;
    Vector3 position3D;
    bool playing = false;
    bool looping = false;
    uint64_t position = 0;  // frames in 32.32 fixed point
    std::vector<NotifyPosition> notifications;
    int32_t gainLeft = 1 << kGainBits, gainRight = 1 << kGainBits;  // volume, pan and 3D together
};

// Raises the voice's notifications set at offset (DSBPN_OFFSETSTOP: the ones for stopping).
inline void RaiseNotifications(const Voice& voice, uint32_t offset) {
    for (const NotifyPosition& n : voice.notifications)
        if (n.offset == offset && n.signal) n.signal->Raise();
}

// Vector arithmetic of the 3D sound.
inline Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(const Vector3& a) { return std::sqrt(Dot(a, a)); }

class Mixer {
public:
    Mixer();

    // Mixes frames of 44,100 Hz stereo into out (interleaved), or only advances the voices
    // when out is null. Takes the lock; allocates nothing.
    void Mix(int16_t* out, size_t frames);

    void AddVoice(Voice* voice);                   // lock held by the caller
    void RemoveVoice(Voice* voice);                // lock held by the caller
    void UpdateGains(Voice& voice) const;          // lock held by the caller
    void SetListener(const ListenerState& state);  // takes the lock
    void SetWay(MixWay way);                       // takes the lock; for tests and benchmarks

    // Headless devices catch up with the virtual clock before each buffer operation; called
    // on the caller's thread without the lock. Empty for the SDL device.
    void CatchUp() const {
        if (catchUp) catchUp();
    }

    std::mutex mutex;
    std::function<void()> catchUp;

private:
    // Adds frames output frames of the voice to left and right (or only moves it on when they
    // are null).
    void MixVoice(Voice& voice, int32_t* left, int32_t* right, size_t frames, bool wide);

    std::vector<Voice*> voices;
    ListenerState listener;
    MixWay way = MixWay::Best;
};

}  // namespace plat
