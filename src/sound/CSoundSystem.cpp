/*
 * Plays sound effects and music through a DirectSound-style device. Each loaded sound has a record
 * with its own buffer, kept by id, and a fixed row of channels holds duplicates of those buffers,
 * so one sound can be heard several times at once. PlayChannel puts a duplicate on a channel,
 * while PlaySound and Play3D use the sound's own buffer; the two paths are stopped and queried
 * separately. Volumes are percentages, scaled by a master volume per category and then looked up
 * as attenuation. Initialize has to come first, and Release gives buffers back before the device.
 */
#include "sound/CSoundSystem.h"

#include <algorithm>

#include "core/Log.h"

namespace {

constexpr int kDefaultChannelCount = 16;
constexpr int kPanScale = 100;  // our pan -100..100 to hundredths of a decibel

// round(1000 · log2(p / 100)) for p = 1..100; -10000 (silence) for 0.
constexpr int kVolumeTable[101] = {
    -10000, -6644, -5644, -5059, -4644, -4322, -4059, -3837, -3644, -3474, -3322, -3184, -3059, -2943, -2837,
    -2737,  -2644, -2556, -2474, -2396, -2322, -2252, -2184, -2120, -2059, -2000, -1943, -1889, -1837, -1786,
    -1737,  -1690, -1644, -1599, -1556, -1515, -1474, -1434, -1396, -1358, -1322, -1286, -1252, -1218, -1184,
    -1152,  -1120, -1089, -1059, -1029, -1000, -971,  -943,  -916,  -889,  -862,  -837,  -811,  -786,  -761,
    -737,   -713,  -690,  -667,  -644,  -621,  -599,  -578,  -556,  -535,  -515,  -494,  -474,  -454,  -434,
    -415,   -396,  -377,  -358,  -340,  -322,  -304,  -286,  -269,  -252,  -234,  -218,  -201,  -184,  -168,
    -152,   -136,  -120,  -105,  -89,   -74,   -59,   -44,   -29,   -14,   0};

// Playing once or looping; a buffer that cannot tell counts as silent.
bool IsSounding(plat::AudioBuffer& buffer) {
    uint32_t status = 0;
    return buffer.GetStatus(status) == plat::DS_OK && (status & (plat::DSBSTATUS_PLAYING | plat::DSBSTATUS_LOOPING));
}

// Stops a sound playing on its own buffer and puts it back to the start; false when the buffer
// cannot tell its status (then nothing is changed).
bool Rewind(plat::AudioBuffer& buffer) {
    uint32_t status = 0;
    if (buffer.GetStatus(status) != plat::DS_OK) return false;
    if (status & plat::DSBSTATUS_PLAYING) buffer.Stop();
    // Stopping leaves the play cursor where it was, so the start has to be set as a step of its
    // own.
    buffer.SetCurrentPosition(0);
    return true;
}

// The cursor starts as 0, so a query that fails without writing reads as the start of the sound.
int PlayCursor(plat::AudioBuffer& buffer) {
    uint32_t play = 0;
    buffer.GetCurrentPosition(&play, nullptr);
    return int(play);
}

}  // namespace

// Built on the first call and kept until the program exits, when the destructor runs Release.
CSoundSystem& GetSoundSystem() {
    static CSoundSystem system;
    return system;
}

CSoundSystem::SoundTask::SoundTask(CSoundSystem& owner) : owner(owner) { priority = kSoundTaskPriority; }

// Taking the task out of its manager shuts the whole sound system down. The destructor's later
// Release then finds available false and does little more.
void CSoundSystem::SoundTask::OnRemoved() { owner.Release(); }

// The task gets a reference to a system still under construction, which works because its
// constructor only stores it.
CSoundSystem::CSoundSystem() : task(*this) {}

CSoundSystem::~CSoundSystem() { Release(); }

// The result is in hundredths of a decibel: 50 percent gives -1000, that is -10 dB. The clamp
// keeps the index inside the 101 entries.
int CSoundSystem::VolumeToAttenuation(int percent) { return kVolumeTable[std::clamp(percent, 0, 100)]; }

// Sets up channels and device, with four outcomes. Without a driver it returns true but leaves
// available false, so the program goes on silently. With the device taken by another program it
// returns true with both available and disabled set. Any other failure drops the device and
// returns false, before any events are registered. On success the asset sounds are loaded too. A
// channelCount of 0 or less means 16.
bool CSoundSystem::Initialize(IEnvironment* environment, plat::HWND window, int channelCount) {
    if (channelCount <= 0) channelCount = kDefaultChannelCount;
    channels.clear();
    channels.resize(size_t(channelCount));
    available = false;
    disabled = false;
    masterVolume[0] = masterVolume[1] = 100;
    this->environment = environment;
    queue = nullptr;
    // The queue stays null if there is no environment or if the service is of another type.
    if (environment) queue = dynamic_cast<CEventQueue*>(environment->GetService("GlobalQueue"));

    plat::AudioResult result = plat::CreateAudioDevice(device);
    if (result == plat::DSERR_NODRIVER) {
        RegisterEvents();
        return true;
    }
    if (result == plat::DSERR_ALLOCATED) {
        disabled = true;
        available = true;
        RegisterEvents();
        return true;
    }
    if (result != plat::DS_OK || !device) {
        device.reset();
        return false;
    }
    if (device->SetCooperativeLevel(window, plat::DSSCL_EXCLUSIVE) != plat::DS_OK) {
        device.reset();
        return false;
    }
    RegisterEvents();
    available = true;
    // Comes last, when the device is configured and available is already set.
    LoadAssetSounds();
    return true;
}

// Can be called repeatedly: once available is false, a further call only unregisters events. It
// returns true in every case.
bool CSoundSystem::Release() {
    if (!available) {
        // A "no driver" start still registered the events.
        UnregisterEvents();
        return true;
    }
    DropAssetSounds();
    reserved.clear();
    UnregisterEvents();
    DropListener();
    // The unloading loop still works after this, because UnloadSound does not look at the flag.
    // Each pass erases the first entry, so the loop ends with an empty table.
    available = false;
    disabled = false;
    while (!sounds.empty()) UnloadSound(sounds.begin()->first);
    // Channel duplicates go with the device they play on.
    for (SoundBuffer& channel : channels) channel.buffer.reset();
    device.reset();
    return true;
}

bool CSoundSystem::IsAvailable() const { return available; }

// The table keeps ownership; the pointer is good only until UnloadSound erases the entry.
SoundBuffer* CSoundSystem::FindSound(int id) {
    auto it = sounds.find(id);
    return it == sounds.end() ? nullptr : it->second.get();
}

// Here -1 is simply out of range and gives null; its meaning of "any free channel" exists only in
// ChannelToPlayOn.
SoundBuffer* CSoundSystem::FindChannel(int channel) {
    if (channel < 0 || channel >= int(channels.size())) return nullptr;
    return &channels[size_t(channel)];
}

// The common gate of the calls that take a sound id: null both when the system is not ready and
// when the id is unknown.
SoundBuffer* CSoundSystem::ReadySound(int id) { return Ready() ? FindSound(id) : nullptr; }

SoundBuffer* CSoundSystem::ReadyChannel(int channel) { return Ready() ? FindChannel(channel) : nullptr; }

// With -1 it picks a free channel. A channel asked for by number is returned even when it is
// reserved or still sounding, so the caller must clear its old buffer.
SoundBuffer* CSoundSystem::ChannelToPlayOn(int channel) {
    if (channel == -1) {
        channel = FindFreeChannel();
        if (channel == -1) {
            LogInfo("PlayInChannel No free channel found!");
            return nullptr;
        }
    }
    return FindChannel(channel);
}

// Finds the lowest gap by walking the ids in ascending order from 1: with 1, 2 and 4 loaded it
// returns 3, with none loaded 1.
int CSoundSystem::NextFreeId() const {
    int id = 1;
    for (const auto& entry : sounds) {
        if (entry.first != id) break;
        ++id;
    }
    return id;
}

// "All" answers with the effects volume, as there is no third master. An unknown category gets 0
// and is therefore silent.
int CSoundSystem::MasterFor(int category) const {
    if (category == kSoundCategoryEffects || category == kSoundCategoryAll) return masterVolume[0];
    if (category == kSoundCategoryMusic) return masterVolume[1];
    return 0;
}

int CSoundSystem::MasterVolume(int category) const { return MasterFor(category); }

// Multiplies before dividing to keep precision: 80 percent under a master of 50 is 40, which the
// table turns into -1322. The division rounds down, so 1 percent under a master of 50 becomes 0,
// which is silence.
int CSoundSystem::EffectiveAttenuation(int percent, int category) const {
    // Percentages above 100 are taken as 100, so the index never leaves the table.
    return VolumeToAttenuation(std::clamp(percent, 0, 100) * MasterFor(category) / 100);
}

// The three Apply methods change the buffer and its record together so that later queries agree
// with what is heard. They use record.buffer unchecked, so the caller must know that it is set.
void CSoundSystem::ApplyFrequency(SoundBuffer& record, int hz) {
    record.buffer->SetFrequency(uint32_t(hz));
    record.frequency = hz;
}

// The record keeps the pan as asked for, while the buffer gets it scaled: 50 is sent as 5000.
void CSoundSystem::ApplyPan(SoundBuffer& record, int pan) {
    record.buffer->SetPan(pan * kPanScale);
    record.pan = pan;
}

void CSoundSystem::ApplyVolume(SoundBuffer& record, int percent) const {
    record.buffer->SetVolume(EffectiveAttenuation(percent, record.category));
    // The record keeps the percentage before the master volume is applied. SetMasterVolume
    // computes from it again, so storing the scaled value would shrink the sound at every change.
    record.volume = uint8_t(std::clamp(percent, 0, 100));
}

// Stores the new master and applies it at once to the matching channels. Reserved channels keep
// their present loudness, and so do sounds playing on their own buffers, until their volume is
// next set. When the system is not available it returns true without storing anything; a
// percentage outside 0..100 is refused.
bool CSoundSystem::SetMasterVolume(int percent, int category) {
    if (!available) return true;
    if (percent > 100 || percent < 0) return false;
    if (category == kSoundCategoryEffects || category == kSoundCategoryAll) masterVolume[0] = percent;
    if (category == kSoundCategoryMusic || category == kSoundCategoryAll) masterVolume[1] = percent;
    for (size_t i = 0; i < channels.size(); ++i) {
        SoundBuffer& channel = channels[i];
        if (reserved.count(int(i)) || !channel.buffer) continue;
        bool matches = category == kSoundCategoryAll
                           ? (channel.category == kSoundCategoryEffects || channel.category == kSoundCategoryMusic)
                           : channel.category == category;
        if (matches) channel.buffer->SetVolume(EffectiveAttenuation(channel.volume, channel.category));
    }
    return true;
}

// Stops and frees the sound's own buffer. Duplicates on channels are separate buffers and are not
// stopped here.
bool CSoundSystem::UnloadSound(int id) {
    auto it = sounds.find(id);
    if (it == sounds.end()) return false;
    SoundBuffer& sound = *it->second;
    uint32_t status = 0;
    if (sound.buffer && sound.buffer->GetStatus(status) == plat::DS_OK) {
        if (status & plat::DSBSTATUS_PLAYING) sound.buffer->Stop();
    }
    sounds.erase(it);
    return true;
}

// Returns the lowest unreserved channel that has no buffer or whose buffer has stopped; a finished
// duplicate stays on its channel until then. A buffer that cannot tell its status counts as busy,
// unlike in IsSounding, so it is not taken over. The result is -1 when none is free.
int CSoundSystem::FindFreeChannel() {
    for (size_t i = 0; i < channels.size(); ++i) {
        if (reserved.count(int(i))) continue;
        SoundBuffer& channel = channels[i];
        if (!channel.buffer) return int(i);
        uint32_t status = 0;
        if (channel.buffer->GetStatus(status) == plat::DS_OK &&
            !(status & (plat::DSBSTATUS_PLAYING | plat::DSBSTATUS_LOOPING)))
            return int(i);
    }
    return -1;
}

// Plays once on any free channel at full volume, centred; the frequency 0 stands for the sound's
// own rate.
bool CSoundSystem::Play(int id, int position) { return PlayChannel(id, -1, position, 100, 0, 0, false); }

// Replaces whatever the channel held with a fresh duplicate of the sound, fills in the channel's
// record, then sets up the buffer and starts it. Once the duplicate exists the call returns true:
// failures in the later steps are only logged.
bool CSoundSystem::PlayChannel(int id, int channel, int position, int volume, int pan, int frequency, bool loop) {
    SoundBuffer* sound = ReadySound(id);
    if (!sound) return false;
    SoundBuffer* target = ChannelToPlayOn(channel);
    if (!target) return false;
    if (frequency == 0) frequency = sound->defaultFrequency;
    if (target->buffer) {
        if (IsSounding(*target->buffer)) target->buffer->Stop();
        target->buffer.reset();
    }
    // A duplicate shares the sample data but has its own cursor, volume, pan and frequency, so the
    // same sound can overlap itself. The channel's former buffer is already gone, so a failure
    // here leaves the channel empty.
    plat::AudioResult result = device->DuplicateSoundBuffer(*sound->buffer, target->buffer);
    if (result != plat::DS_OK) {
        LogInfo("CSoundSystem::PlayChannel DuplicateSoundBuffer failed (%x)", result);
        return false;
    }
    target->volume = uint8_t(std::clamp(volume, 0, 100));
    target->pan = pan;
    // Recorded as the sound's rate even when another frequency is asked for: that is what
    // ChannelFrequency has always answered after a play.
    target->frequency = sound->defaultFrequency;
    target->defaultFrequency = sound->defaultFrequency;
    target->looping = loop;
    target->soundId = id;
    target->category = sound->category;
    // Clears the kSoundPositionSet mark that SetChannelPos may have left for the previous sound.
    target->flags = 0;
    target->size = sound->size;

    plat::AudioBuffer& buffer = *target->buffer;
    // A negative position is raised to 0 first, since -1 cast to unsigned would become 4294967295.
    buffer.SetCurrentPosition(uint32_t(std::max(position, 0)));
    if ((result = buffer.SetFrequency(uint32_t(frequency))) != plat::DS_OK)
        LogInfo("CSoundSystem::PlayChannel SetFrequency failed (%x)", result);
    if ((result = buffer.SetPan(pan * kPanScale)) != plat::DS_OK)
        LogInfo("CSoundSystem::PlayChannel SetPan failed (%x)", result);
    if ((result = buffer.SetVolume(EffectiveAttenuation(volume, sound->category))) != plat::DS_OK)
        LogInfo("CSoundSystem::PlayChannel SetVolume failed (%x)", result);
    if ((result = buffer.Play(loop ? plat::DSBPLAY_LOOPING : 0)) != plat::DS_OK)
        LogInfo("CSoundSystem::PlayChannel Play failed (%x)", result);
    return true;
}

bool CSoundSystem::Loop(int id) { return LoopInChannel(id, -1); }

// A streaming sound loops on its own buffer and the channel argument is ignored; its volume is
// left as it was. Other sounds loop as a duplicate on the channel, centred and at their default
// rate.
bool CSoundSystem::LoopInChannel(int id, int channel) {
    SoundBuffer* sound = ReadySound(id);
    if (!sound) return false;
    if (sound->streaming) {
        // The buffer gets what the record says, not what an earlier PlaySound left on it.
        ApplyFrequency(*sound, sound->defaultFrequency);
        ApplyPan(*sound, 0);
        sound->buffer->SetCurrentPosition(0);
        if (sound->buffer->Play(plat::DSBPLAY_LOOPING) != plat::DS_OK) LogInfo("Play failed!");
        sound->looping = true;
        return true;
    }
    SoundBuffer* target = ChannelToPlayOn(channel);
    if (!target) return false;
    if (target->buffer) {
        target->buffer->Stop();
        target->buffer.reset();
    }
    if (device->DuplicateSoundBuffer(*sound->buffer, target->buffer) != plat::DS_OK) return false;
    int master = MasterFor(sound->category);
    target->soundId = id;
    target->frequency = sound->defaultFrequency;
    target->defaultFrequency = sound->defaultFrequency;
    target->pan = 0;
    target->volume = uint8_t(master);
    target->category = sound->category;
    target->flags = 0;
    target->size = sound->size;
    target->buffer->SetCurrentPosition(0);
    // Full volume under the master, so the master percentage is looked up directly: 70 gives -515.
    target->buffer->SetVolume(VolumeToAttenuation(master));
    target->buffer->Play(plat::DSBPLAY_LOOPING);
    target->looping = true;
    return true;
}

// Plays on the sound's own buffer, so a second call restarts the sound instead of overlapping it.
// For volume, -1 means 100 percent, and for frequency the default rate, where PlayChannel uses 0.
// StopSound and IsSoundPlaying look only at channels and do not see a sound started here;
// PauseSound does.
bool CSoundSystem::PlaySound(int id, int volume, int pan, int frequency, bool loop) {
    SoundBuffer* sound = ReadySound(id);
    if (!sound) return false;
    if (!Rewind(*sound->buffer)) return false;
    if (volume == -1) {
        sound->buffer->SetVolume(VolumeToAttenuation(MasterFor(sound->category)));
        sound->volume = 100;
    } else {
        ApplyVolume(*sound, volume);
    }
    ApplyPan(*sound, pan);
    ApplyFrequency(*sound, frequency == -1 ? sound->defaultFrequency : frequency);
    sound->looping = loop;
    sound->buffer->Play(loop ? plat::DSBPLAY_LOOPING : 0);
    return true;
}

// Stops the duplicates of this sound on all channels, reserved ones included, but not the sound's
// own buffer. The stopped buffers stay in place, and FindFreeChannel can hand out the unreserved
// ones again.
bool CSoundSystem::StopSound(int id) {
    if (!ReadySound(id)) return false;
    for (SoundBuffer& channel : channels)
        if (channel.buffer && channel.soundId == id) channel.buffer->Stop();
    return true;
}

// An empty channel counts as stopped and gives true; false means not ready or a channel number out
// of range.
bool CSoundSystem::StopChannel(int channel) {
    SoundBuffer* target = ReadyChannel(channel);
    if (!target) return false;
    if (target->buffer) target->buffer->Stop();
    return true;
}

bool CSoundSystem::StopAll() {
    if (!Ready()) return false;
    for (SoundBuffer& channel : channels)
        if (channel.buffer) channel.buffer->Stop();
    return true;
}

// True while at least one channel sounds with a duplicate of this id; the sound's own buffer is
// not asked.
bool CSoundSystem::IsSoundPlaying(int id) {
    if (!Ready()) return false;
    for (SoundBuffer& channel : channels)
        if (channel.buffer && channel.soundId == id && IsSounding(*channel.buffer)) return true;
    return false;
}

bool CSoundSystem::IsChannelPlaying(int channel) {
    SoundBuffer* target = ReadyChannel(channel);
    if (!target) return false;
    if (!target->buffer) return true;  // an idle channel has always answered true here
    uint32_t status = 0;
    // A channel whose sound has ended still has its buffer, with status 0, and so answers false,
    // unlike a channel without one.
    return target->buffer->GetStatus(status) == plat::DS_OK && status != 0;
}

// Keeps the channel out of FindFreeChannel and SetMasterVolume. It can still be played on by
// naming its number, and what it plays now goes on.
void CSoundSystem::ReserveChannel(int channel) { reserved.insert(channel); }

// Returns 1 if the channel was reserved, else 0.
int CSoundSystem::FreeChannel(int channel) { return int(reserved.erase(channel)); }

// Counterpart of PauseSound, also on the sound's own buffer: playback goes on from where the
// cursor stopped, and the record's looping flag says how. Any status other than 0 is refused, so a
// sound already playing is left alone.
bool CSoundSystem::ResumeSound(int id) {
    SoundBuffer* sound = ReadySound(id);
    if (!sound) return false;
    uint32_t status = 0;
    if (sound->buffer->GetStatus(status) != plat::DS_OK || status != 0) return false;
    return sound->buffer->Play(sound->looping ? plat::DSBPLAY_LOOPING : 0) == plat::DS_OK;
}

// A pause is a plain stop without resetting the cursor, which is what lets ResumeSound go on from
// the same place.
bool CSoundSystem::PauseSound(int id) {
    SoundBuffer* sound = ReadySound(id);
    if (!sound) return false;
    uint32_t status = 0;
    if (sound->buffer->GetStatus(status) != plat::DS_OK || !(status & plat::DSBSTATUS_PLAYING)) return false;
    return sound->buffer->Stop() == plat::DS_OK;
}

// Changes only the duplicates now on channels; the sound's default rate stays, so the next play
// starts with that again.
bool CSoundSystem::SetSoundFrequency(int id, int hz) {
    if (!ReadySound(id)) return false;
    for (SoundBuffer& channel : channels)
        if (channel.buffer && channel.soundId == id) ApplyFrequency(channel, hz);
    return true;
}

int CSoundSystem::SoundDefaultFrequency(int id) {
    SoundBuffer* sound = ReadySound(id);
    return sound ? sound->defaultFrequency : 0;
}

// Answers from the record of the first channel holding this sound, whether it still plays or not;
// 0 if no channel has it.
int CSoundSystem::SoundFrequency(int id) {
    if (!ReadySound(id)) return 0;
    for (SoundBuffer& channel : channels)
        if (channel.buffer && channel.soundId == id) return channel.frequency;
    return 0;
}

// Moves the cursor of the sound's own buffer; duplicates on channels keep theirs.
bool CSoundSystem::SetSoundPosition(int id, int position) {
    SoundBuffer* sound = ReadySound(id);
    if (!sound) return false;
    sound->buffer->SetCurrentPosition(uint32_t(std::max(position, 0)));
    sound->flags |= kSoundPositionSet;
    return true;
}

int CSoundSystem::SoundPosition(int id) {
    // Not ready answers 1 but an unknown id answers 0, so the two checks cannot be merged into
    // ReadySound.
    if (!Ready()) return 1;
    SoundBuffer* sound = FindSound(id);
    if (!sound) return 0;
    return PlayCursor(*sound->buffer);
}

bool CSoundSystem::SetSoundPan(int id, int pan) {
    SoundBuffer* sound = ReadySound(id);
    if (!sound) return false;
    ApplyPan(*sound, pan);
    return true;
}

// Acts on the sound's own buffer; duplicates already on channels keep the volume they were started
// with.
bool CSoundSystem::SetSoundVolume(int id, int percent) {
    SoundBuffer* sound = ReadySound(id);
    if (!sound) return false;
    ApplyVolume(*sound, percent);
    return true;
}

// The percentage asked for, before the master volume is applied.
int CSoundSystem::SoundVolume(int id) {
    SoundBuffer* sound = ReadySound(id);
    return sound ? sound->volume : 0;
}

// On an empty channel nothing is set or remembered, yet the call returns true; SetChannelPan and
// SetChannelVolume do the same.
bool CSoundSystem::SetChannelFrequency(int channel, int hz) {
    SoundBuffer* target = ReadyChannel(channel);
    if (!target) return false;
    if (target->buffer) ApplyFrequency(*target, hz);
    return true;
}

int CSoundSystem::ChannelDefaultFrequency(int channel) {
    SoundBuffer* target = ReadyChannel(channel);
    return target ? target->defaultFrequency : 0;
}

int CSoundSystem::ChannelFrequency(int channel) {
    SoundBuffer* target = ReadyChannel(channel);
    return target ? target->frequency : 0;
}

// Checks readiness and range separately, instead of through ReadyChannel, so that each case gets
// its own log line. An empty channel and a failed move are logged but still return true.
bool CSoundSystem::SetChannelPos(int channel, int position) {
    if (!Ready()) {
        LogInfo("CSoundSystem::SetChannelPos Not initialized");
        return false;
    }
    SoundBuffer* target = FindChannel(channel);
    if (!target) {
        LogInfo("CSoundSystem::SetChannelPos Channel out of bounds %d >= %d", channel, int(channels.size()));
        return false;
    }
    if (!target->buffer) {
        LogInfo("CSoundSystem::SetChannelPos No SoundBuffer");
        return true;
    }
    if (target->buffer->SetCurrentPosition(uint32_t(std::max(position, 0))) != plat::DS_OK)
        LogInfo("CSoundSystem::SetCurrentPosition failed");
    target->flags |= kSoundPositionSet;
    return true;
}

// 0 can mean the start of the sound, an empty channel, a bad number or a system that is not ready.
int CSoundSystem::ChannelPos(int channel) {
    SoundBuffer* target = ReadyChannel(channel);
    if (!target || !target->buffer) return 0;
    return PlayCursor(*target->buffer);
}

bool CSoundSystem::SetChannelPan(int channel, int pan) {
    SoundBuffer* target = ReadyChannel(channel);
    if (!target) return false;
    if (target->buffer) ApplyPan(*target, pan);
    return true;
}

bool CSoundSystem::SetChannelVolume(int channel, int percent) {
    SoundBuffer* target = ReadyChannel(channel);
    if (!target) return false;
    if (target->buffer) ApplyVolume(*target, percent);
    return true;
}

int CSoundSystem::ChannelVolume(int channel) {
    SoundBuffer* target = ReadyChannel(channel);
    return target ? target->volume : 0;
}

// ---- 3D -----------------------------------------------------------------------------------

bool CSoundSystem::CreateListener() {
    // There is one listener at a time; a repeated call keeps the existing one with its settings.
    if (!Ready()) return false;
    if (listener) return true;
    return device->CreateListener(listener) == plat::DS_OK;
}

void CSoundSystem::DropListener() { listener.reset(); }

// One place for the checks shared by the listener setters. A plain function pointer takes only
// lambdas without captures, so their arguments travel in the values array, whose order each setter
// and its lambda must agree on. The call finishes before returning, so the array may live on the
// caller's stack.
bool CSoundSystem::WithListener(bool (*apply)(plat::AudioListener&, const float*), const float* values) {
    if (!Ready() || !listener) return false;
    return apply(*listener, values);
}

bool CSoundSystem::SetListenerPosition(float x, float y, float z) {
    const float v[3] = {x, y, z};
    return WithListener(
        [](plat::AudioListener& l, const float* v) {
            // The last argument says whether to defer the change; false applies it at once.
            return l.SetPosition({v[0], v[1], v[2]}, false) == plat::DS_OK;
        },
        v);
}

bool CSoundSystem::SetListenerOrientation(float frontX, float frontY, float frontZ, float topX, float topY,
                                          float topZ) {
    const float v[6] = {frontX, frontY, frontZ, topX, topY, topZ};
    return WithListener(
        [](plat::AudioListener& l, const float* v) {
            return l.SetOrientation({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, false) == plat::DS_OK;
        },
        v);
}

bool CSoundSystem::SetListener(float x, float y, float z, float frontX, float frontY, float frontZ, float topX,
                               float topY, float topZ, float velocityX, float velocityY, float velocityZ) {
    const float v[12] = {x, y, z, frontX, frontY, frontZ, topX, topY, topZ, velocityX, velocityY, velocityZ};
    return WithListener(
        [](plat::AudioListener& l, const float* v) {
            // Position, orientation and velocity are deferred and take effect together at the
            // commit, so no mix is made with only some of them changed. Only the commit's result
            // is reported.
            l.SetPosition({v[0], v[1], v[2]}, true);
            l.SetOrientation({v[3], v[4], v[5]}, {v[6], v[7], v[8]}, true);
            l.SetVelocity({v[9], v[10], v[11]}, true);
            return l.CommitDeferredSettings() == plat::DS_OK;
        },
        v);
}

bool CSoundSystem::SetDistanceFactor(float factor) {
    return WithListener(
        [](plat::AudioListener& l, const float* v) { return l.SetDistanceFactor(v[0], false) == plat::DS_OK; },
        &factor);
}

bool CSoundSystem::SetDopplerFactor(float factor) {
    return WithListener(
        [](plat::AudioListener& l, const float* v) { return l.SetDopplerFactor(v[0], false) == plat::DS_OK; }, &factor);
}

bool CSoundSystem::SetRolloffFactor(float factor) {
    return WithListener(
        [](plat::AudioListener& l, const float* v) { return l.SetRolloffFactor(v[0], false) == plat::DS_OK; }, &factor);
}

// Like PlaySound at volume -1, but it places the sound in space and leaves pan and frequency as
// they were.
bool CSoundSystem::Play3D(int id, float x, float y, float z, bool loop) {
    SoundBuffer* sound = ReadySound(id);
    if (!sound) return false;
    if (!Rewind(*sound->buffer)) return false;
    sound->buffer->SetVolume(VolumeToAttenuation(MasterFor(sound->category)));
    sound->volume = 100;
    // Set before Play so that the sound starts from the right place. The result is ignored: a
    // sound without 3D control still plays, just without a position.
    SetSound3DPosition(id, x, y, z);
    sound->looping = loop;
    sound->buffer->Play(loop ? plat::DSBPLAY_LOOPING : 0);
    return true;
}

bool CSoundSystem::SetSound3DPosition(int id, float x, float y, float z) {
    SoundBuffer* sound = ReadySound(id);
    if (!sound) return false;
    // The position read here is thrown away; only whether the query succeeds matters.
    plat::Vector3 ignored;
    // A buffer without 3D control has no 3D face to ask for.
    if (sound->buffer->Get3DPosition(ignored) != plat::DS_OK) return false;
    // A failure to move a buffer that does have 3D control is only logged, and the call still
    // returns true.
    if (sound->buffer->Set3DPosition({x, y, z}) != plat::DS_OK) LogInfo("Failed to set sound 3d position\n");
    return true;
}
