// Audio output shaped like DirectSound. A device makes sound buffers of PCM data (8 or 16 bit,
// mono or stereo, any rate); a software mixer plays every buffer into one 44,100 Hz stereo
// 16-bit stream. Results are the DirectSound HRESULT values, so callers can log them with %x.
// Backends: SDL feeds an audio device from its callback thread; headless mixes on the
// caller's thread as the virtual clock moves, into nothing (null device) or into a WAV file
// (capturing device). Every hook is safe to call while the mixer plays.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/WindowSystem.h"

namespace plat {

using AudioResult = uint32_t;
constexpr AudioResult DS_OK = 0;
constexpr AudioResult DSERR_ALLOCATED = 0x8878000A;       // the device belongs to another program
constexpr AudioResult DSERR_CONTROLUNAVAIL = 0x8878001E;  // the buffer was made without that control
constexpr AudioResult DSERR_INVALIDCALL = 0x88780032;
constexpr AudioResult DSERR_BADFORMAT = 0x88780064;
constexpr AudioResult DSERR_NODRIVER = 0x88780078;  // no audio device at all
constexpr AudioResult DSERR_INVALIDPARAM = 0x80070057;
constexpr AudioResult DSERR_OUTOFMEMORY = 0x8007000E;

// Buffer capabilities.
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr uint32_t DSBCAPS_STATIC = 0x00000002;
constexpr uint32_t DSBCAPS_CTRL3D = 0x00000010;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x00000040;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr uint32_t DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr uint32_t DSBCAPS_STICKYFOCUS = 0x00004000;  // focus flags mean nothing to the mixer
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

constexpr uint32_t DSBSTATUS_PLAYING = 1;
constexpr uint32_t DSBSTATUS_LOOPING = 4;
constexpr uint32_t DSBPLAY_LOOPING = 1;
constexpr uint32_t DSBLOCK_FROMWRITECURSOR = 1;
constexpr uint32_t DSBLOCK_ENTIREBUFFER = 2;
constexpr uint32_t DSSCL_NORMAL = 1, DSSCL_PRIORITY = 2, DSSCL_EXCLUSIVE = 3;
constexpr int32_t DSBVOLUME_MIN = -10000, DSBVOLUME_MAX = 0;  // hundredths of a decibel
constexpr int32_t DSBPAN_LEFT = -10000, DSBPAN_RIGHT = 10000;
constexpr uint32_t DSBFREQUENCY_ORIGINAL = 0, DSBFREQUENCY_MIN = 100, DSBFREQUENCY_MAX = 200000;
constexpr uint32_t DSBPN_OFFSETSTOP = 0xFFFFFFFF;  // notification offset raised when the buffer stops
constexpr uint16_t WAVE_FORMAT_PCM = 1;

// The mixed output every backend delivers.
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

struct WaveFormat {
    uint16_t formatTag = WAVE_FORMAT_PCM;
    uint16_t channels = 1;  // 1 or 2
    uint32_t samplesPerSec = 22050;
    uint32_t avgBytesPerSec = 22050;
    uint16_t blockAlign = 1;     // channels × bytes per sample
    uint16_t bitsPerSample = 8;  // 8 (unsigned) or 16 (signed)
};

struct BufferDesc {
    uint32_t flags = 0;  // DSBCAPS_*
    uint32_t bytes = 0;  // a whole number of blocks, at least one
    WaveFormat format;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

// A flag the mixer raises when a play cursor passes a notification position. Raising and
// taking never block, so the mixer thread may raise it.
class AudioSignal {
public:
    void Raise() { raised.fetch_add(1, std::memory_order_release); }
    // How often it was raised since the last Take, and clears the count.
    uint32_t Take() { return raised.exchange(0, std::memory_order_acq_rel); }

private:
    std::atomic<uint32_t> raised{0};
};

struct NotifyPosition {
    uint32_t offset = 0;            // byte offset in the buffer, or DSBPN_OFFSETSTOP
    AudioSignal* signal = nullptr;  // not owned
};

// A secondary buffer. Destroying it stops it; its samples live on while a duplicate uses them.
class AudioBuffer {
public:
    virtual ~AudioBuffer() = default;
    // DSBSTATUS_PLAYING, plus DSBSTATUS_LOOPING when started looping; 0 when stopped.
    virtual AudioResult GetStatus(uint32_t& status) = 0;
    // Starts from the current position; DSBPLAY_LOOPING repeats until stopped.
    virtual AudioResult Play(uint32_t flags) = 0;
    // Stops and keeps the position.
    virtual AudioResult Stop() = 0;
    // Play cursor in bytes; the write cursor is where it is safe to write (a little ahead).
    virtual AudioResult GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;
    // Moves the play cursor to a byte offset (rounded down to a block); beyond the end is refused.
    virtual AudioResult SetCurrentPosition(uint32_t bytes) = 0;
    // Playback rate in Hz, DSBFREQUENCY_MIN to _MAX; DSBFREQUENCY_ORIGINAL restores the format's rate.
    virtual AudioResult SetFrequency(uint32_t hz) = 0;
    virtual AudioResult GetFrequency(uint32_t& hz) = 0;
    // Attenuation in hundredths of a decibel, -10000 (silent) to 0.
    virtual AudioResult SetVolume(int32_t volume) = 0;
    virtual AudioResult GetVolume(int32_t& volume) = 0;
    // -10000 silences the right channel, 10000 the left; each side is attenuated by the value.
    virtual AudioResult SetPan(int32_t pan) = 0;
    virtual AudioResult GetPan(int32_t& pan) = 0;
    // Hands out bytes offset.. offset+bytes as up to two regions (the second when the range
    // wraps past the end); they are written back by Unlock with the same regions. One lock at a time.
    virtual AudioResult Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* length1, void** region2,
                             uint32_t* length2, uint32_t flags) = 0;
    virtual AudioResult Unlock(void* region1, uint32_t length1, void* region2, uint32_t length2) = 0;
    // Replaces the notification positions (needs DSBCAPS_CTRLPOSITIONNOTIFY; refused while playing).
    virtual AudioResult SetNotificationPositions(const NotifyPosition* positions, size_t count) = 0;
    // Position of the sound in the 3D scene (needs DSBCAPS_CTRL3D); applied as distance attenuation and pan.
    virtual AudioResult Set3DPosition(const Vector3& position) = 0;
    virtual AudioResult Get3DPosition(Vector3& position) = 0;
};

// The 3D listener of the primary buffer. Deferred changes wait for CommitDeferredSettings.
class AudioListener {
public:
    virtual ~AudioListener() = default;
    virtual AudioResult SetPosition(const Vector3& position, bool deferred) = 0;
    // front and top must not be parallel or zero.
    virtual AudioResult SetOrientation(const Vector3& front, const Vector3& top, bool deferred) = 0;
    virtual AudioResult SetVelocity(const Vector3& velocity, bool deferred) = 0;
    // Metres per unit; kept, it only matters for the Doppler shift, which the mixer leaves out.
    virtual AudioResult SetDistanceFactor(float factor, bool deferred) = 0;
    virtual AudioResult SetDopplerFactor(float factor, bool deferred) = 0;
    // 0 (no attenuation) to 10; 1 halves the amplitude at each doubling of the distance.
    virtual AudioResult SetRolloffFactor(float factor, bool deferred) = 0;
    virtual AudioResult CommitDeferredSettings() = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Kept for the cooperative-level contract; the mixer shares the output with nobody.
    virtual AudioResult SetCooperativeLevel(HWND window, uint32_t level) = 0;
    // A zeroed buffer; DSERR_INVALIDPARAM for a format or size the mixer cannot play.
    virtual AudioResult CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<AudioBuffer>& buffer) = 0;
    // A new buffer that shares the samples of original, stopped at position 0, same settings.
    virtual AudioResult DuplicateSoundBuffer(AudioBuffer& original, std::unique_ptr<AudioBuffer>& copy) = 0;
    // The primary buffer's 3D listener (made on first call, one per device).
    virtual AudioResult CreateListener(std::unique_ptr<AudioListener>& listener) = 0;
};

// Opens the default output of the backend in use. DSERR_NODRIVER when there is no audio
// output at all, DSERR_ALLOCATED when it exists but cannot be opened (busy).
AudioResult CreateAudioDevice(std::unique_ptr<AudioDevice>& device);

}  // namespace plat
