// The sound buffer as DirectSound offers it, emulated on a voice of the software mixer: play
// and write cursors, locking, notifications, the controls a buffer was made with.
#include "platform/MixerBuffer.h"

#include <algorithm>
#include <cmath>

namespace plat {
namespace {

constexpr uint32_t kWriteAheadDivisor = 100;  // write cursor leads the play cursor by 1/100 s

// The mixer holds the address of the member voice from constructor to destructor, so the object
// must stay where it was built. The mixer's mutex guards the voice, its samples and the lock
// state, which is why the methods start by taking it through Sync.
class MixerBuffer : public AudioBuffer {
public:
    // The parameter has been moved from by the time the body runs, so plain mixer would be null
    // here; this->mixer names the member.
    MixerBuffer(std::shared_ptr<Mixer> mixer, const Voice& initial) : mixer(std::move(mixer)), voice(initial) {
        std::lock_guard<std::mutex> lock(this->mixer->mutex);
        this->mixer->AddVoice(&voice);
    }
    ~MixerBuffer() override {
        // The voice leaves the mixer under the mutex and before the members are destroyed;
        // otherwise the mixer would be left with a pointer to a dead voice.
        std::lock_guard<std::mutex> lock(mixer->mutex);
        mixer->RemoveVoice(&voice);
    }

    AudioResult GetStatus(uint32_t& status) override {
        auto lock = Sync();
        status = voice.playing ? (DSBSTATUS_PLAYING | (voice.looping ? DSBSTATUS_LOOPING : 0)) : 0;
        return DS_OK;
    }
    // Does not rewind: a stopped buffer goes on from its current position, and on a playing one
    // the call only changes the looping flag.
    AudioResult Play(uint32_t flags) override {
        auto lock = Sync();
        voice.playing = voice.frames > 0;
        voice.looping = (flags & DSBPLAY_LOOPING) != 0;
        return DS_OK;
    }
    AudioResult Stop() override {
        auto lock = Sync();
        // Only a voice that was running raises the stop notification, so a second Stop signals
        // nothing.
        if (voice.playing) {
            voice.playing = false;
            RaiseNotifications(voice, DSBPN_OFFSETSTOP);
        }
        return DS_OK;
    }
    AudioResult GetCurrentPosition(uint32_t* play, uint32_t* write) override {
        auto lock = Sync();
        // The upper 32 bits of position are the frame index, the lower 32 the fraction of a frame.
        // With 4-byte frames, position 100.5 gives cursor 400.
        uint32_t cursor = uint32_t(voice.position >> 32) * voice.format.blockAlign;
        if (play) *play = cursor;
        if (write) {
            // At 22050 Hz with 4-byte frames the lead is 220 frames, 880 bytes. It is taken in
            // whole frames first, so the write cursor stays on a frame boundary; a stopped voice
            // has no lead.
            uint32_t ahead = voice.playing ? voice.frequency / kWriteAheadDivisor * voice.format.blockAlign : 0;
            *write = Size() ? uint32_t((uint64_t(cursor) + ahead) % Size()) : 0;
        }
        return DS_OK;
    }
    AudioResult SetCurrentPosition(uint32_t bytes) override {
        auto lock = Sync();
        if (bytes >= Size()) return DSERR_INVALIDPARAM;
        // Rounds down to a whole frame and clears the fraction: byte 403 with 4-byte frames
        // selects frame 100, byte 400.
        voice.position = uint64_t(bytes / voice.format.blockAlign) << 32;
        return DS_OK;
    }
    AudioResult SetFrequency(uint32_t hz) override {
        auto lock = Sync();
        if (!(voice.caps & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
        // The constant is zero, below the allowed minimum, so it must be replaced before the range
        // test.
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

    // Offers a range that may run past the end as two regions. For size 1000, offset 900 and 300
    // bytes, region 1 has the 100 bytes at 900 and region 2 the 200 bytes from the start. One lock
    // at a time; a second call fails until Unlock succeeds.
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
            // The caller's offset is ignored and replaced by the write cursor, computed as in
            // GetCurrentPosition. Playable admits no empty buffer, so size is not zero here.
            uint32_t ahead = voice.playing ? voice.frequency / kWriteAheadDivisor * voice.format.blockAlign : 0;
            offset = uint32_t((uint64_t(voice.position >> 32) * voice.format.blockAlign + ahead) % size);
        }
        if (bytes == 0 || bytes > size || offset >= size) return DSERR_INVALIDPARAM;
        lockOffset = offset;
        lockFirst = std::min(bytes, size - offset);
        lockSecond = bytes - lockFirst;
        // A wrapped range needs somewhere to report its second part. Failing here leaves locked
        // false, so the offsets just stored have no effect.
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
    // Copies back only the lengths given, which may be shorter than those locked; edits beyond
    // them are dropped. A rejected call leaves the lock and the staged bytes in place, so it can
    // be repeated with correct arguments.
    AudioResult Unlock(void* region1, uint32_t length1, void* region2, uint32_t length2) override {
        auto lock = Sync();
        if (!locked || region1 != staging.data() || length1 > lockFirst || length2 > lockSecond ||
            (length2 && region2 != staging.data() + lockFirst))
            return DSERR_INVALIDPARAM;
        std::copy(staging.begin(), staging.begin() + length1, voice.samples->begin() + lockOffset);
        std::copy(staging.begin() + lockFirst, staging.begin() + lockFirst + length2, voice.samples->begin());
        locked = false;
        // Swapping with an empty vector gives the memory back, which clear() need not do. The
        // region pointers are invalid from here on.
        std::vector<uint8_t>().swap(staging);
        return DS_OK;
    }

    AudioResult SetNotificationPositions(const NotifyPosition* positions, size_t count) override {
        auto lock = Sync();
        if (!(voice.caps & DSBCAPS_CTRLPOSITIONNOTIFY)) return DSERR_CONTROLUNAVAIL;
        if (voice.playing) return DSERR_INVALIDCALL;
        // The whole list is checked before assign, so a bad entry leaves the previous
        // notifications in force. A count of 0 removes them all.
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
        // The copy refers to the same sample memory, so bytes written through either buffer are
        // heard in both. Volume, pan, frequency and caps carry over; notifications do not, so the
        // duplicate never signals the original's events.
        auto lock = Sync();
        Voice copy = voice;
        copy.playing = copy.looping = false;
        copy.position = 0;
        copy.notifications.clear();
        return copy;
    }

private:
    uint32_t Size() const { return uint32_t(voice.samples->size()); }
    // CatchUp is called before the mutex is taken. Callers must keep the result in a named
    // variable, since a discarded lock is released at once, and must not call Sync again while
    // holding it: std::mutex is not recursive.
    std::unique_lock<std::mutex> Sync() {
        mixer->CatchUp();
        return std::unique_lock<std::mutex>(mixer->mutex);
    }

    std::shared_ptr<Mixer> mixer;  // kept alive by its buffers, so a device may go first
    Voice voice;
    bool locked = false;
    // The locked range: lockFirst bytes from lockOffset, then lockSecond bytes from the start of
    // the buffer. Meaningful only while locked is true.
    uint32_t lockOffset = 0, lockFirst = 0, lockSecond = 0;
    std::vector<uint8_t> staging;
};

bool Playable(const BufferDesc& desc) {
    const WaveFormat& f = desc.format;
    if (f.channels != 1 && f.channels != 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    // Stereo at 16 bits must give 2 * 16 / 8 = 4. The smallest value that passes is 1, so the
    // modulo below cannot divide by zero.
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
    if (f.samplesPerSec < DSBFREQUENCY_MIN || f.samplesPerSec > DSBFREQUENCY_MAX) return false;
    // Whole frames only: the mixer reads a frame wherever a position may point.
    return desc.bytes >= f.blockAlign && desc.bytes % f.blockAlign == 0 && desc.bytes <= kMaxBufferBytes;
}

}  // namespace

AudioResult CreateMixerBuffer(const std::shared_ptr<Mixer>& mixer, const BufferDesc& desc,
                              std::unique_ptr<AudioBuffer>& buffer) {
    // Emptied first, so that after a failure the caller holds null and not an earlier buffer.
    buffer.reset();
    if (desc.flags & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDPARAM;
    if (!Playable(desc)) return DSERR_INVALIDPARAM;
    Voice voice;
    voice.format = desc.format;
    voice.caps = desc.flags;
    // Filled with silence: 8-bit samples are unsigned with their midpoint at 0x80, 16-bit ones are
    // signed around 0.
    voice.samples =
        std::make_shared<std::vector<uint8_t>>(desc.bytes, uint8_t(desc.format.bitsPerSample == 8 ? 0x80 : 0));
    voice.frames = desc.bytes / desc.format.blockAlign;
    voice.frequency = desc.format.samplesPerSec;
    mixer->CatchUp();
    buffer = std::make_unique<MixerBuffer>(mixer, voice);
    return DS_OK;
}

AudioResult DuplicateMixerBuffer(const std::shared_ptr<Mixer>& mixer, AudioBuffer& original,
                                 std::unique_ptr<AudioBuffer>& copy) {
    // Emptied before original is read, so copy must not be the pointer that owns original.
    copy.reset();
    auto* source = dynamic_cast<MixerBuffer*>(&original);
    if (!source) return DSERR_INVALIDPARAM;
    // Returned by value with the mutex already released, which the constructor below needs in
    // order to lock it.
    Voice voice = source->DuplicateVoice();
    copy = std::make_unique<MixerBuffer>(mixer, voice);
    return DS_OK;
}

}  // namespace plat
