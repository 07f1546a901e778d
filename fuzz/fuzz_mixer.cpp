// Sequences of buffer operations on the software mixer, mixed in between, against a plain
// model that steps every playing buffer one output frame at a time: play cursors, status,
// locked bytes and which notifications fire must agree after every operation. Buffer sizes
// include partial frames, which the mixer must refuse; ASan watches every sample read.
// Each sequence runs on the portable loop and, where the processor has it, on the wide one.
// Inputs whose first byte is odd drive streaming sounds of the sound service instead, whose
// notifications are added and removed while they play: only a position the service reports
// as in place may ever be signalled, and no play cursor may leave the sound's whole frames.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzSoundService.h"
#include "platform/AudioMixer.h"
#include "platform/Clock.h"
#include "platform/MixerBuffer.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessControls.h"
#include "sound/CSoundSystem.h"

namespace {

// Create and Duplicate still make and check the real call once this many buffers exist, then let
// the new buffer go, so the refusal rules stay tested while the list stays short.
constexpr size_t kMaxBuffers = 6;
constexpr size_t kSignals = 4;
constexpr uint32_t kMaxBytes = 600;
constexpr uint32_t kNotifyCaps = 0x41E0;  // frequency, pan, volume, notification positions
constexpr uint32_t kLoadedCaps = 0x140E0;
// With no control flag set, SetFrequency, SetVolume, SetPan and SetNotificationPositions must all
// answer DSERR_CONTROLUNAVAIL.
constexpr uint32_t kPlainCaps = 0;

// Evaluates its condition once in every build, unlike assert, because many conditions make the
// very call under test. The do/while shape keeps it one statement, so it can follow an if without
// braces.
#define CHECK(condition)                                                                                \
    do {                                                                                                \
        if (!(condition)) {                                                                             \
            std::fprintf(stderr, "mixer differs from the model: %s (line %d)\n", #condition, __LINE__); \
            std::abort();                                                                               \
        }                                                                                               \
    } while (0)

// What one buffer must be, by the plain rules.
struct Model {
    std::unique_ptr<plat::AudioBuffer> real;
    // Bytes that an Unlock stores through one buffer must show up in every duplicate of it.
    std::shared_ptr<std::vector<uint8_t>> bytes;  // shared with duplicates
    plat::WaveFormat format;
    uint32_t caps = 0;
    uint32_t frames = 0;
    // The high half is the whole frame and the low half the fraction, so 1.5 frames is
    // 0x180000000. It must stay below frames << 32.
    uint64_t position = 0;  // 32.32 frames
    uint32_t frequency = 0;
    bool playing = false, looping = false;
    std::vector<std::pair<uint32_t, size_t>> notes;  // offset, signal index
    bool locked = false;
    // lockFirst counts bytes from lockOffset, while lockSecond counts bytes from the start of the
    // buffer, where a lock that runs over the end goes on.
    uint32_t lockOffset = 0, lockFirst = 0, lockSecond = 0;
    void* region1 = nullptr;
    void* region2 = nullptr;

    uint32_t Size() const { return uint32_t(bytes->size()); }
};

// Run draws an operation, applies it to the real buffer and to its Model, and then Compare checks
// that all buffers and signals agree. Expected results are worked out from the model alone, never
// read back from the mixer, so each operation must update the model exactly when the real call
// should succeed.
struct Session {
    plat::AudioSignal signals[kSignals];  // outlive the buffers that point at them
    // Firings owed per signal since the last Compare. They are counted, so two notes on one signal
    // must raise it twice.
    uint32_t expected[kSignals] = {};
    std::shared_ptr<plat::Mixer> mixer = std::make_shared<plat::Mixer>();
    std::vector<Model> buffers;
    std::vector<int16_t> heardSamples;  // every output mixed, in order, to compare the ways

    explicit Session(plat::MixWay way) { mixer->SetWay(way); }

    // Counts the notes in frames after from, up to and including to. In a 10-frame buffer, a
    // wrapped step from 8 to 1 passes 9, 0 and 1. A note at offset 0 therefore doesn't fire when
    // play starts there, only when a loop comes back to it. If a wrapped step covers the whole
    // buffer, each note still counts once.
    void RaisePassed(const Model& m, uint32_t from, uint32_t to, bool wrapped) {
        for (auto [offset, signal] : m.notes) {
            if (offset == plat::DSBPN_OFFSETSTOP) continue;
            // An offset inside a frame belongs to that frame: with 4-byte frames, offset 6 is
            // frame 1.
            uint32_t frame = offset / m.format.blockAlign;
            if (wrapped ? (frame > from || frame <= to) : (frame > from && frame <= to)) ++expected[signal];
        }
    }
    // Stop notes fire when a one-shot buffer reaches its end and when Stop is called on a playing
    // one. They have no place in the buffer, which is why RaisePassed skips them.
    void RaiseStop(const Model& m) {
        for (auto [offset, signal] : m.notes)
            if (offset == plat::DSBPN_OFFSETSTOP) ++expected[signal];
    }

    // One output frame for every playing buffer.
    void Step() {
        for (Model& m : buffers) {
            if (!m.playing) continue;
            const uint64_t end = uint64_t(m.frames) << 32;
            const uint32_t from = uint32_t(m.position >> 32);
            CHECK(from < m.frames);
            // The shift comes before the division to keep the fraction: a buffer at half of
            // kMixRate moves 0x80000000, half a frame, per output frame. The mixer has to round
            // down the same way, or the cursors drift apart.
            m.position += (uint64_t(m.frequency) << 32) / plat::kMixRate;
            bool wrapped = false;
            if (m.position >= end) {
                if (!m.looping) {
                    m.playing = false;
                    // A finished one-shot goes back to frame 0, so a later Play starts from the
                    // beginning. The notes between the last cursor and the final frame are still
                    // owed and are raised first, then the stop notes.
                    m.position = 0;
                    RaisePassed(m, from, m.frames - 1, false);
                    RaiseStop(m);
                    continue;
                }
                // The remainder is needed because one step can be longer than the buffer: a
                // one-frame buffer at three times kMixRate moves three frames at once, and a
                // single subtraction would leave it past the end.
                m.position %= end;
                wrapped = true;
            }
            uint32_t to = uint32_t(m.position >> 32);
            // A wrap counts even when the frame number is unchanged: a one-frame loop goes from 0
            // to 0 and still passes its note.
            if (wrapped || to != from) RaisePassed(m, from, to, wrapped);
        }
    }

    void Compare() {
        for (Model& m : buffers) {
            uint32_t status = 99, play = 0, write = 0;
            CHECK(m.real->GetStatus(status) == plat::DS_OK);
            // The looping flag is expected only together with playing, so a stopped buffer reports
            // 0 even if its last Play asked for a loop.
            CHECK(status == (m.playing ? plat::DSBSTATUS_PLAYING | (m.looping ? plat::DSBSTATUS_LOOPING : 0) : 0));
            CHECK(m.real->GetCurrentPosition(&play, &write) == plat::DS_OK);
            uint32_t cursor = uint32_t(m.position >> 32) * m.format.blockAlign;
            CHECK(play == cursor);
            CHECK(play < m.Size());
            // While playing, the write cursor runs a hundredth of a second ahead, in whole frames,
            // and wraps. At 22050 Hz with 2-byte frames that is 220 * 2 = 440 bytes, so a play
            // cursor of 300 in a 600-byte buffer gives 740 % 600 = 140. When stopped, both cursors
            // are equal.
            uint32_t ahead = m.playing ? m.frequency / 100 * m.format.blockAlign : 0;
            CHECK(write == uint32_t((uint64_t(cursor) + ahead) % m.Size()));
        }
        for (size_t s = 0; s < kSignals; ++s) {
            CHECK(signals[s].Take() == expected[s]);
            expected[s] = 0;
        }
    }

    void Create(FuzzedDataProvider& in) {
        plat::BufferDesc desc;
        desc.format.channels = in.ConsumeBool() ? 2 : 1;
        desc.format.bitsPerSample = in.ConsumeBool() ? 16 : 8;
        desc.format.blockAlign = uint16_t(desc.format.channels * desc.format.bitsPerSample / 8);
        desc.format.samplesPerSec = in.ConsumeIntegralInRange<uint32_t>(50, 210000);
        desc.bytes = in.ConsumeIntegralInRange<uint32_t>(0, kMaxBytes);
        const uint32_t capsChoice[] = {kNotifyCaps, kLoadedCaps, kPlainCaps};
        desc.flags = capsChoice[in.ConsumeIntegralInRange<int>(0, 2)];
        // The buffer must hold at least one frame and no partial one. With 4-byte frames, 8 bytes
        // pass, while 0, 3 and 6 are refused.
        bool valid = desc.format.samplesPerSec >= plat::DSBFREQUENCY_MIN &&
                     desc.format.samplesPerSec <= plat::DSBFREQUENCY_MAX && desc.bytes >= desc.format.blockAlign &&
                     desc.bytes % desc.format.blockAlign == 0;
        std::unique_ptr<plat::AudioBuffer> real;
        plat::AudioResult result = plat::CreateMixerBuffer(mixer, desc, real);
        CHECK((result == plat::DS_OK) == valid);
        CHECK(bool(real) == valid);
        if (!valid || buffers.size() >= kMaxBuffers) return;
        Model m;
        m.real = std::move(real);
        // A new buffer must read as silence before anything is written: 0x80 is the middle of
        // unsigned 8-bit samples, 0 that of signed 16-bit ones.
        m.bytes = std::make_shared<std::vector<uint8_t>>(desc.bytes, desc.format.bitsPerSample == 8 ? 0x80 : 0);
        m.format = desc.format;
        m.caps = desc.flags;
        m.frames = desc.bytes / desc.format.blockAlign;
        m.frequency = desc.format.samplesPerSec;
        buffers.push_back(std::move(m));
    }

    // The copy shares the sample bytes and takes over the source's current frequency, not the rate
    // of its format. It doesn't inherit the play position, the playing state, the notes or a lock.
    void Duplicate(Model& source) {
        std::unique_ptr<plat::AudioBuffer> copy;
        CHECK(plat::DuplicateMixerBuffer(mixer, *source.real, copy) == plat::DS_OK);
        if (buffers.size() >= kMaxBuffers) return;
        Model m;
        m.real = std::move(copy);
        m.bytes = source.bytes;
        m.format = source.format;
        m.caps = source.caps;
        m.frames = source.frames;
        m.frequency = source.frequency;
        buffers.push_back(std::move(m));  // may move source: not used after this
    }

    void Lock(Model& m, FuzzedDataProvider& in) {
        // The ranges go a little past the buffer so that refused offsets and lengths come up too.
        uint32_t offset = in.ConsumeIntegralInRange<uint32_t>(0, m.Size() + 2);
        uint32_t bytes = in.ConsumeIntegralInRange<uint32_t>(0, m.Size() + 2);
        uint32_t flags = in.ConsumeIntegralInRange<uint32_t>(0, 2);
        bool secondRegion = in.ConsumeBool();
        void *r1 = nullptr, *r2 = nullptr;
        uint32_t l1 = 0, l2 = 0;
        plat::AudioResult result =
            m.real->Lock(offset, bytes, &r1, &l1, secondRegion ? &r2 : nullptr, secondRegion ? &l2 : nullptr, flags);
        // A second lock must be refused whatever its arguments are, and the first one stays in
        // force with its regions unchanged.
        if (m.locked) {
            CHECK(result == plat::DSERR_INVALIDCALL);
            return;
        }
        if (flags & plat::DSBLOCK_ENTIREBUFFER) {
            offset = 0;
            bytes = m.Size();
        } else if (flags & plat::DSBLOCK_FROMWRITECURSOR) {
            uint32_t ahead = m.playing ? m.frequency / 100 * m.format.blockAlign : 0;
            offset = uint32_t((uint64_t(m.position >> 32) * m.format.blockAlign + ahead) % m.Size());
        }
        // Bytes that fit before the end of the buffer; the inner min keeps the unsigned
        // subtraction from going below zero. For 100 bytes, offset 90 and length 30 give a first
        // part of 10 and a second of 20. Such a lock is valid only if the caller passed pointers
        // for the second region.
        uint32_t first = std::min(bytes, m.Size() - std::min(offset, m.Size()));
        bool valid = bytes > 0 && bytes <= m.Size() && offset < m.Size() && (bytes == first || secondRegion);
        CHECK((result == plat::DS_OK) == valid);
        if (!valid) return;
        CHECK(l1 == first);
        CHECK(l2 == (secondRegion ? bytes - first : 0));
        CHECK(std::memcmp(r1, m.bytes->data() + offset, l1) == 0);
        if (l2) CHECK(std::memcmp(r2, m.bytes->data(), l2) == 0);
        // The model's bytes are left alone until Unlock. A duplicate that locks the same range in
        // the meantime must still be shown the old contents.
        m.locked = true;
        m.lockOffset = offset;
        m.lockFirst = l1;
        m.lockSecond = l2;
        m.region1 = r1;
        m.region2 = r2;
        // The caller writes while the mixer may play the buffer.
        std::vector<uint8_t> fill = in.ConsumeBytes<uint8_t>(l1 + l2);
        // ConsumeBytes returns fewer bytes when the input runs out, so the rest is padded to let
        // the copies below read full lengths.
        fill.resize(l1 + l2, 0x5A);
        std::memcpy(r1, fill.data(), l1);
        if (l2) std::memcpy(r2, fill.data() + l1, l2);
    }

    void Unlock(Model& m, FuzzedDataProvider& in) {
        // Reaches one byte beyond what was locked, which must be refused. A shorter length is
        // allowed: after a lock of 10 bytes, unlocking 4 stores those 4 and leaves the other 6 as
        // they were.
        uint32_t l1 = in.ConsumeIntegralInRange<uint32_t>(0, m.lockFirst + 1);
        uint32_t l2 = in.ConsumeIntegralInRange<uint32_t>(0, m.lockSecond + 1);
        bool valid = m.locked && m.region1 && l1 <= m.lockFirst && l2 <= m.lockSecond;
        // What the regions hold now is what must land in the buffer; they go with the unlock.
        std::vector<uint8_t> first, second;
        if (valid) {
            first.assign(static_cast<uint8_t*>(m.region1), static_cast<uint8_t*>(m.region1) + l1);
            if (l2) second.assign(static_cast<uint8_t*>(m.region2), static_cast<uint8_t*>(m.region2) + l2);
        }
        plat::AudioResult result = m.real->Unlock(m.region1, l1, m.region2, l2);
        CHECK((result == plat::DS_OK) == valid);
        // After a refused unlock the buffer counts as still locked, with the same regions, so a
        // later unlock can succeed.
        if (!valid) return;
        std::copy(first.begin(), first.end(), m.bytes->begin() + m.lockOffset);
        std::copy(second.begin(), second.end(), m.bytes->begin());
        m.locked = false;
        // With the pointers cleared, an Unlock drawn without a new Lock passes null regions and
        // must be refused.
        m.region1 = m.region2 = nullptr;
    }

    void Notify(Model& m, FuzzedDataProvider& in) {
        std::vector<plat::NotifyPosition> positions(in.ConsumeIntegralInRange<size_t>(0, 3));
        for (plat::NotifyPosition& p : positions) {
            p.offset = in.ConsumeBool() ? plat::DSBPN_OFFSETSTOP : in.ConsumeIntegralInRange<uint32_t>(0, m.Size());
            p.signal = &signals[in.ConsumeIntegralInRange<size_t>(0, kSignals - 1)];
        }
        plat::AudioResult result = m.real->SetNotificationPositions(positions.data(), positions.size());
        // The order of refusals matters: the missing capability is reported first, then a playing
        // buffer, and only then are the offsets judged.
        if (!(m.caps & plat::DSBCAPS_CTRLPOSITIONNOTIFY)) {
            CHECK(result == plat::DSERR_CONTROLUNAVAIL);
            return;
        }
        if (m.playing) {
            CHECK(result == plat::DSERR_INVALIDCALL);  // and the old positions stay in force
            return;
        }
        // One bad offset refuses the whole list and keeps the old notes. An empty list is valid
        // and clears them.
        bool valid = std::all_of(positions.begin(), positions.end(), [&](const plat::NotifyPosition& p) {
            return p.offset == plat::DSBPN_OFFSETSTOP || p.offset < m.Size();
        });
        CHECK((result == plat::DS_OK) == valid);
        if (!valid) return;
        m.notes.clear();
        for (const plat::NotifyPosition& p : positions) m.notes.emplace_back(p.offset, size_t(p.signal - signals));
    }

    void Mix(FuzzedDataProvider& in) {
        size_t frames = in.ConsumeIntegralInRange<size_t>(1, 700);
        bool heard = in.ConsumeBool();
        // The filler is not zero, so samples the mixer failed to write would show up in the
        // silence check. An unheard mix passes null, yet it must move the cursors and fire notes
        // like a heard one.
        std::vector<int16_t> out(heard ? frames * plat::kMixChannels : 0, 0x7777);
        mixer->Mix(heard ? out.data() : nullptr, frames);
        heardSamples.insert(heardSamples.end(), out.begin(), out.end());
        bool silent = true;
        // Playing is looked at before every step, since a one-shot can end partway through the
        // block. A single frame with something playing is enough to drop the silence check.
        for (size_t i = 0; i < frames; ++i) {
            for (const Model& m : buffers)
                if (m.playing) silent = false;
            Step();
        }
        // With nothing playing the output is silence.
        if (heard && silent) CHECK(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
    }

    void Run(FuzzedDataProvider& in) {
        while (in.remaining_bytes() > 0) {
            int op = in.ConsumeIntegralInRange<int>(0, 12);
            if (op == 0 || buffers.empty()) {
                Create(in);
                Compare();
                continue;
            }
            size_t index = in.ConsumeIntegralInRange<size_t>(0, buffers.size() - 1);
            // Cases 1 and 2 can move or destroy what this refers to, so m must not be used after
            // the switch.
            Model& m = buffers[index];
            switch (op) {
            case 1: Duplicate(m); break;
            // The buffer may go while it plays or is locked. The model owes no stop note for this,
            // and Compare would catch one.
            case 2: buffers.erase(buffers.begin() + long(index)); break;
            case 3: {
                bool loop = in.ConsumeBool();
                CHECK(m.real->Play(loop ? plat::DSBPLAY_LOOPING : 0) == plat::DS_OK);
                // The position is kept, so Play resumes where Stop left off. On a buffer that
                // already plays, it changes only the loop flag.
                m.playing = true;
                m.looping = loop;
                break;
            }
            case 4:
                CHECK(m.real->Stop() == plat::DS_OK);
                if (m.playing) RaiseStop(m);
                m.playing = false;
                break;
            case 5: {
                uint32_t bytes = in.ConsumeIntegralInRange<uint32_t>(0, m.Size() + 3);
                bool valid = bytes < m.Size();
                CHECK((m.real->SetCurrentPosition(bytes) == plat::DS_OK) == valid);
                // Moves to the start of the frame that holds the byte and drops any fraction: byte
                // 7 with 4-byte frames gives frame 1, cursor 4. The jump itself raises no notes.
                if (valid) m.position = uint64_t(bytes / m.format.blockAlign) << 32;
                break;
            }
            case 6: {
                uint32_t hz = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange<uint32_t>(50, 210000);
                plat::AudioResult result = m.real->SetFrequency(hz);
                if (!(m.caps & plat::DSBCAPS_CTRLFREQUENCY)) {
                    CHECK(result == plat::DSERR_CONTROLUNAVAIL);
                    break;
                }
                // Zero asks for the rate of the buffer's own format. A refused value leaves the
                // old frequency, which the read-back below confirms.
                uint32_t wanted = hz ? hz : m.format.samplesPerSec;
                bool valid = wanted >= plat::DSBFREQUENCY_MIN && wanted <= plat::DSBFREQUENCY_MAX;
                CHECK((result == plat::DS_OK) == valid);
                if (valid) m.frequency = wanted;
                uint32_t now = 0;
                m.real->GetFrequency(now);
                CHECK(now == m.frequency);
                break;
            }
            case 7: {
                int32_t volume = in.ConsumeIntegralInRange<int32_t>(-10100, 100);
                int32_t pan = in.ConsumeIntegralInRange<int32_t>(-10100, 10100);
                // This one flag decides the answer of SetPan too. Neither value is kept in the
                // model; their effect on the samples shows only when the two ways of mixing are
                // compared.
                bool control = (m.caps & plat::DSBCAPS_CTRLVOLUME) != 0;
                plat::AudioResult v = m.real->SetVolume(volume), p = m.real->SetPan(pan);
                CHECK(v == (!control                          ? plat::DSERR_CONTROLUNAVAIL
                            : volume >= -10000 && volume <= 0 ? plat::DS_OK
                                                              : plat::DSERR_INVALIDPARAM));
                CHECK(p == (!control                        ? plat::DSERR_CONTROLUNAVAIL
                            : pan >= -10000 && pan <= 10000 ? plat::DS_OK
                                                            : plat::DSERR_INVALIDPARAM));
                break;
            }
            case 8: Lock(m, in); break;
            case 9: Unlock(m, in); break;
            case 10: Notify(m, in); break;
            // Takes both 11 and 12, so mixing is drawn twice as often as the other operations.
            default: Mix(in); break;
            }
            Compare();
        }
        // Whatever is still locked is given back, so its bytes end where the model says.
        for (Model& m : buffers) {
            if (!m.locked) continue;
            std::copy_n(static_cast<uint8_t*>(m.region1), m.lockFirst, m.bytes->begin() + m.lockOffset);
            if (m.lockSecond) std::copy_n(static_cast<uint8_t*>(m.region2), m.lockSecond, m.bytes->begin());
            CHECK(m.real->Unlock(m.region1, m.lockFirst, m.region2, m.lockSecond) == plat::DS_OK);
            m.locked = false;
        }
        for (Model& m : buffers) {
            void *r1 = nullptr, *r2 = nullptr;
            uint32_t l1 = 0, l2 = 0;
            // ENTIREBUFFER overrides the zero offset and length. Every lock was given back above,
            // so this one must succeed, and all bytes come in the first region.
            CHECK(m.real->Lock(0, 0, &r1, &l1, &r2, &l2, plat::DSBLOCK_ENTIREBUFFER) == plat::DS_OK);
            CHECK(l1 == m.Size() && std::memcmp(r1, m.bytes->data(), l1) == 0);
            m.real->Unlock(r1, l1, r2, l2);
        }
    }
};

// Streaming sounds of the service with the notifications it reported as in place.
struct ServiceSession {
    struct Sound {
        int id;
        // wholeBytes leaves out a partial frame at the end: 10 bytes of 4-byte frames make 8.
        uint32_t wholeBytes, blockAlign, rate;
        std::vector<std::pair<uint32_t, size_t>> notes;  // offset, signal index
        uint32_t frequency = 0;
        bool playing = false, looping = false;  // as far as the calls tell
    };
    CSoundSystem& sound = FuzzSoundService();
    plat::AudioSignal signals[kSignals];
    std::vector<Sound> sounds;

    // required: signals that must have fired (their sound looped over all of itself).
    void Check(const bool* required = nullptr) {
        plat::headless::SyncAudio();
        for (size_t s = 0; s < kSignals; ++s) {
            uint32_t raised = signals[s].Take();
            // A raised signal may be late or shared, so only a minimum is demanded, not an exact
            // count as in Session.
            if (required && required[s]) CHECK(raised > 0);
            if (raised == 0) continue;
            // Several sounds can use one signal, so it is enough that any of them lists it.
            bool listed = std::any_of(sounds.begin(), sounds.end(), [&](const Sound& x) {
                return std::any_of(x.notes.begin(), x.notes.end(), [&](auto& n) { return n.second == s; });
            });
            CHECK(listed);
        }
        // The cast turns a negative position into a huge one, so an error answer fails this test
        // as well.
        for (const Sound& x : sounds) CHECK(uint32_t(sound.SoundPosition(x.id)) < x.wholeBytes);
    }

    void Run(FuzzedDataProvider& in) {
        while (in.remaining_bytes() > 0) {
            int op = in.ConsumeIntegralInRange<int>(0, 9);
            if (op == 0 || sounds.empty()) {
                int channels = in.ConsumeBool() ? 2 : 1, bits = in.ConsumeBool() ? 16 : 8;
                int blockAlign = channels * bits / 8;
                int bytes = in.ConsumeIntegralInRange<int>(1, int(kMaxBytes));
                int rate = in.ConsumeIntegralInRange<int>(8000, 48000);
                int id = sound.CreateStreamingSound(channels, rate, blockAlign, bits, bytes, false, 1);
                // Unlike CreateMixerBuffer, the service accepts a partial last frame, as long as
                // there is one whole frame before it.
                CHECK((id != 0) == (bytes >= blockAlign));
                if (id && sounds.size() < 3)
                    sounds.push_back(
                        {id, uint32_t(bytes - bytes % blockAlign), uint32_t(blockAlign), uint32_t(rate), {}});
                else if (id)
                    sound.UnloadSound(id);
                continue;
            }
            Sound& x = sounds[in.ConsumeIntegralInRange<size_t>(0, sounds.size() - 1)];
            uint32_t offset = in.ConsumeIntegralInRange<uint32_t>(0, x.wholeBytes);
            size_t signal = in.ConsumeIntegralInRange<size_t>(0, kSignals - 1);
            switch (op) {
            case 1:
                CHECK(sound.Loop(x.id));
                x.playing = x.looping = true;
                x.frequency = x.rate;
                break;
            case 2: {
                int volume = in.ConsumeIntegralInRange<int>(-1, 100), pan = in.ConsumeIntegralInRange<int>(-100, 100);
                int hz = in.ConsumeBool() ? -1 : in.ConsumeIntegralInRange<int>(100, 100000);
                bool loop = in.ConsumeBool();
                CHECK(sound.PlaySound(x.id, volume, pan, hz, loop));
                x.playing = true;
                x.looping = loop;
                // A rate of -1 stands for the sound's own rate. The frequency is tracked to work
                // out below how far a loop must have come.
                x.frequency = hz == -1 ? x.rate : uint32_t(hz);
                break;
            }
            case 3:
                // The flag follows only a call that reports success; a wrong playing state would
                // make the clock step demand signals that never come.
                if (sound.PauseSound(x.id)) x.playing = false;
                break;
            case 4:
                if (sound.ResumeSound(x.id)) x.playing = true;
                break;
            case 5:
                if (sound.AddNotification(x.id, offset, &signals[signal])) x.notes.emplace_back(offset, signal);
                break;
            case 6:
                // All equal pairs go at once, so after a successful removal the model no longer
                // accepts that position even if it had been added twice.
                if (sound.RemoveNotification(x.id, offset, &signals[signal]))
                    std::erase(x.notes, std::make_pair(offset, signal));
                break;
            case 7: {
                void *r1 = nullptr, *r2 = nullptr;
                uint32_t l1 = 0, l2 = 0;
                if (sound.Lock(x.id, offset, in.ConsumeIntegralInRange<uint32_t>(0, x.wholeBytes + 1), &r1, &l1, &r2,
                               &l2, in.ConsumeIntegralInRange<uint32_t>(0, 2))) {
                    std::memset(r1, 0x33, l1);
                    if (r2) std::memset(r2, 0x44, l2);
                    CHECK(sound.Unlock(x.id));
                }
                break;
            }
            case 8: sound.SetSoundPosition(x.id, int(offset)); break;
            default: {
                uint32_t ms = in.ConsumeIntegralInRange<uint32_t>(0, 40);
                plat::headless::AdvanceClock(ms);
                // A looping sound that went over all of its frames passed every position.
                bool required[kSignals] = {};
                for (const Sound& y : sounds) {
                    uint64_t frames = y.wholeBytes / y.blockAlign;
                    // Milliseconds times Hz is compared with frames times 1000, with 8 frames of
                    // slack. A loop of 100 frames at 8000 Hz needs 108 * 1000 / 8000 = 13.5, so
                    // from 14 ms on each of its notes must have fired.
                    if (y.playing && y.looping && uint64_t(ms) * y.frequency >= (frames + 8) * 1000)
                        for (auto [at, index] : y.notes) required[index] = true;
                }
                Check(required);
                // The check with the required signals has already taken the counts, so the plain
                // one after the switch is skipped.
                continue;
            }
            }
            Check();
        }
        // The signals belong to this session, while the service is only held by reference. The
        // sounds that point at them must be unloaded, and the audio synced, before the session
        // ends.
        for (const Sound& x : sounds) sound.UnloadSound(x.id);
        plat::headless::SyncAudio();
        for (plat::AudioSignal& s : signals) s.Take();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The size test comes first because an empty input has no first byte; it goes to the mixer
    // path, where it does nothing.
    if (size > 0 && (data[0] & 1)) {
        FuzzedDataProvider in(data + 1, size - 1);
        ServiceSession session;
        session.Run(in);
        return 0;
    }
    // The portable loop is checked against the model on every machine; where the processor has
    // the wide loop, that one too, over the same operations, and both must mix the same samples.
    FuzzedDataProvider in(data, size);
    Session portable(plat::MixWay::Portable);
    portable.Run(in);
    if (plat::MixWayAvailable(plat::MixWay::Wide)) {
        // A fresh provider over the same bytes draws the same values again, so both sessions go
        // through identical operations and their outputs can be compared sample by sample.
        FuzzedDataProvider again(data, size);
        Session wide(plat::MixWay::Wide);
        wide.Run(again);
        CHECK(wide.heardSamples == portable.heardSamples);
    }
    return 0;
}
