// The asset-sound layer of the sound service: wave loading, streaming sounds, the "Sound.*"
// events and sounds named by asset. Its messages report as "XSound".
#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "platform/Resources.h"
#include "sound/CSoundSystem.h"
#include "sound/IAssetLoader.h"
#include "sound/WaveHeader.h"
#include "text/Stream.h"

namespace {

// Capabilities by kind of sound: frequency, pan and volume control, focus and an accurate
// play cursor; loaded resources are static, streaming sounds take notification positions.
constexpr uint32_t kLoadedSoundCaps = 0x140E0;
constexpr uint32_t kResourceSoundCaps = 0x140E2;
constexpr uint32_t kStreamingSoundCaps = 0x41E0;

// The order must match the id list in RegisterEvents, which pairs names and ids by index.
const char* const kEventNames[5] = {"Sound.Play", "Sound.Loop", "Sound.Stop", "Sound.StopAll", "Sound.SetMasterVolume"};

}  // namespace

bool CSoundSystem::MakeBuffer(SoundBuffer& record, int channelCount, int samplesPerSecond, int blockAlign,
                              int bitsPerSample, uint32_t size, uint32_t flags) {
    // LoadWaveMemory comes here without testing for a device, so this check is what turns that
    // case into id 0.
    if (!device) return false;
    // The format fields are 16 bits wide, so a channel count of 0x10001 would otherwise be cut to
    // 1. A positive blockAlign is also needed by the remainder below, which would divide by zero.
    if (channelCount <= 0 || channelCount > 0xFFFF || blockAlign <= 0 || blockAlign > 0xFFFF || bitsPerSample <= 0 ||
        bitsPerSample > 0xFFFF || samplesPerSecond <= 0)
        return false;
    plat::BufferDesc desc;
    // Only whole sample frames are kept: a trailing partial frame is dropped here, so no
    // position can ever point into it.
    uint32_t whole = size - size % uint32_t(blockAlign);
    // Reached with no samples at all, or with less than one frame, such as 3 bytes at a blockAlign
    // of 4.
    if (whole == 0) return false;
    desc.flags = flags;
    desc.bytes = whole;
    desc.format.formatTag = plat::WAVE_FORMAT_PCM;
    desc.format.channels = uint16_t(channelCount);
    desc.format.samplesPerSec = uint32_t(samplesPerSecond);
    desc.format.blockAlign = uint16_t(blockAlign);
    desc.format.avgBytesPerSec = uint32_t(samplesPerSecond) * uint32_t(blockAlign);
    desc.format.bitsPerSample = uint16_t(bitsPerSample);
    // The record's playing fields are set only once the device has made the buffer. Category and
    // streaming are left to the caller.
    if (device->CreateSoundBuffer(desc, record.buffer) != plat::DS_OK) return false;
    record.volume = 100;
    record.frequency = record.defaultFrequency = samplesPerSecond;
    record.size = int32_t(whole);
    record.flags = 0;
    return true;
}

// The map takes ownership. A record already stored under the id would be destroyed, so callers
// pass one from NextFreeId.
int CSoundSystem::AddSound(std::unique_ptr<SoundBuffer> record, int id) {
    sounds[id] = std::move(record);
    return id;
}

namespace {

// Copies size bytes into the whole buffer through one lock; false if any step fails.
bool FillBuffer(plat::AudioBuffer& buffer, uint32_t size, const uint8_t* data, Stream* stream) {
    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t length1 = 0, length2 = 0;
    // A lock can come back as two pieces when the range wraps past the buffer's end; region2 is
    // null when it does not, hence the tests before the second copy.
    if (buffer.Lock(0, size, &region1, &length1, &region2, &length2, 0) != plat::DS_OK) return false;
    bool complete = true;
    if (stream) {
        // A short read counts as failure, and the callers then drop the record, so a half-filled
        // sound never gets an id.
        complete = stream->Read(region1, length1) == length1;
        if (complete && region2) complete = stream->Read(region2, length2) == length2;
    } else {
        std::memcpy(region1, data, length1);
        if (region2) std::memcpy(region2, data + length1, length2);
    }
    // Runs after a failed read too, so that every successful lock is paired with an unlock.
    bool unlocked = buffer.Unlock(region1, length1, region2, length2) == plat::DS_OK;
    return complete && unlocked;
}

}  // namespace

int CSoundSystem::LoadWaveFrom(Stream& stream, bool use3D, int category) {
    // The id is still free when AddSound uses it, since nothing is added to the map in between.
    int id = NextFreeId();
    uint8_t bytes[kWaveHeaderSize];
    WaveHeader header;
    if (stream.Read(bytes, sizeof bytes) != sizeof bytes || !ParseWaveHeader(bytes, header)) return 0;
    // A data size beyond what the file holds is refused before anything is allocated.
    uint64_t position = uint64_t(std::max<int64_t>(stream.Tell(), 0));
    // Guards the unsigned subtraction, which would wrap to a huge number if the position lay past
    // the end. With a stream of 1044 bytes read up to 44, 1000 remain and a data size of 1001 is
    // refused.
    uint64_t remaining = stream.Size() > position ? stream.Size() - position : 0;
    if (header.dataSize > remaining) return 0;
    auto record = std::make_unique<SoundBuffer>();
    record->category = category;
    // The rate is capped before the cast because a larger one would turn negative as an int.
    if (!MakeBuffer(*record, header.channels, int(std::min<uint32_t>(header.samplesPerSecond, 0x7FFFFFFF)),
                    header.blockAlign, header.bitsPerSample, header.dataSize,
                    kLoadedSoundCaps | (use3D ? plat::DSBCAPS_CTRL3D : 0)))
        return 0;
    // Reads record->size rather than header.dataSize, because MakeBuffer may have rounded it down:
    // 10 bytes at a blockAlign of 4 make a buffer of 8, and the last 2 stay unread.
    if (!FillBuffer(*record->buffer, uint32_t(record->size), nullptr, &stream)) return 0;
    return AddSound(std::move(record), id);
}

int CSoundSystem::LoadWave(const char* fileName, bool use3D, int category) {
    if (!available || disabled || !fileName) return 0;
    FileStream file;
    if (!file.Open(fileName, kStreamRead)) return 0;
    int id = LoadWaveFrom(file, use3D, category);
    file.Close();
    return id;
}

// A stream that is open on entry is closed on every return, including the refusal when sound is
// unavailable, so the caller must not go on reading from it.
int CSoundSystem::LoadWaveStream(Stream& stream, bool use3D, int category) {
    if (!stream.IsOpen()) return 0;
    if (!available || disabled) {
        stream.Close();
        return 0;
    }
    int id = LoadWaveFrom(stream, use3D, category);
    stream.Close();
    return id;
}

int CSoundSystem::LoadWaveResource(const char* name, const char* type, int category) {
    if (!available || !name || !type) return 0;
    const plat::ResourceEntry* resource = plat::FindResource(type, name);
    if (!resource || resource->size == 0) return 0;
    return LoadWaveMemory(resource->data, resource->size, category);
}

int CSoundSystem::LoadWaveMemory(const void* data, size_t size, int category) {
    // ParseWaveHeader reads 44 bytes without knowing the length, so the size is tested first. This
    // also keeps the subtraction below from wrapping; a block of exactly 44 bytes leaves room for
    // 0 samples, which MakeBuffer then refuses.
    if (!available || !data || size < kWaveHeaderSize) return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    WaveHeader header;
    if (!ParseWaveHeader(bytes, header)) return 0;
    // The resource must hold the samples its header announces.
    if (header.dataSize > size - kWaveHeaderSize) return 0;
    auto record = std::make_unique<SoundBuffer>();
    record->category = category;
    if (!MakeBuffer(*record, header.channels, int(std::min<uint32_t>(header.samplesPerSecond, 0x7FFFFFFF)),
                    header.blockAlign, header.bitsPerSample, header.dataSize, kResourceSoundCaps))
        return 0;
    if (!FillBuffer(*record->buffer, uint32_t(record->size), bytes + kWaveHeaderSize, nullptr)) return 0;
    return AddSound(std::move(record), NextFreeId());
}

int CSoundSystem::CreateSound(int channelCount, int samplesPerSecond, int blockAlign, int bitsPerSample,
                              const void* data, int size, bool use3D, int category) {
    // Size must be positive before it is cast to unsigned, where -1 would become 4294967295.
    if (!device || !data || size <= 0) return 0;
    auto record = std::make_unique<SoundBuffer>();
    record->category = category;
    if (!MakeBuffer(*record, channelCount, samplesPerSecond, blockAlign, bitsPerSample, uint32_t(size),
                    kLoadedSoundCaps | (use3D ? plat::DSBCAPS_CTRL3D : 0)))
        return 0;
    // Copies the rounded size: 1001 bytes at a blockAlign of 2 copy 1000.
    if (!FillBuffer(*record->buffer, uint32_t(record->size), static_cast<const uint8_t*>(data), nullptr)) return 0;
    return AddSound(std::move(record), NextFreeId());
}

// The streaming flag set here is what Lock, Unlock and the notification calls insist on; sounds
// from the other loaders are refused there.
int CSoundSystem::CreateStreamingSound(int channelCount, int samplesPerSecond, int blockAlign, int bitsPerSample,
                                       int size, bool use3D, int category) {
    if (!device || size <= 0) return 0;
    auto record = std::make_unique<SoundBuffer>();
    record->category = category;
    if (!MakeBuffer(*record, channelCount, samplesPerSecond, blockAlign, bitsPerSample, uint32_t(size),
                    kStreamingSoundCaps | (use3D ? plat::DSBCAPS_CTRL3D : 0)))
        return 0;
    // The device hands out silence (0x80 for 8-bit samples), so nothing is left to fill; zero
    // bytes would start an 8-bit stream with a click.
    record->streaming = true;
    return AddSound(std::move(record), NextFreeId());
}

// Holds at most one lock per sound and remembers its regions in the record, so that Unlock needs
// only the id. A second Lock before Unlock fails.
bool CSoundSystem::Lock(int id, uint32_t offset, uint32_t bytes, void** region1, uint32_t* length1, void** region2,
                        uint32_t* length2, uint32_t flags) {
    SoundBuffer* sound = FindSound(id);
    if (!sound) {
        LogInfo("No lock1");
        return false;
    }
    if (!sound->streaming || sound->locked || !sound->buffer) {
        LogInfo("No lock2");
        return false;
    }
    // The device writes to locals first, so a failed lock changes neither the record nor the
    // caller's variables.
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstLength = 0, secondLength = 0;
    if (sound->buffer->Lock(offset, bytes, &first, &firstLength, &second, &secondLength, flags) != plat::DS_OK) {
        LogInfo("Lock failed");
        return false;
    }
    sound->lockRegion1 = first;
    sound->lockLength1 = firstLength;
    sound->lockRegion2 = second;
    sound->lockLength2 = secondLength;
    sound->locked = true;
    // Each output is optional. In a buffer of 1000 bytes, locking 200 at offset 900 gives 100
    // bytes at the end and 100 at the start, so a caller that leaves out region2 would miss the
    // wrapped part.
    if (region1) *region1 = first;
    if (length1) *length1 = firstLength;
    if (region2) *region2 = second;
    if (length2) *length2 = secondLength;
    return true;
}

bool CSoundSystem::Unlock(int id) {
    SoundBuffer* sound = FindSound(id);
    if (!sound || !sound->streaming || !sound->locked || !sound->buffer) return false;
    plat::AudioResult result =
        sound->buffer->Unlock(sound->lockRegion1, sound->lockLength1, sound->lockRegion2, sound->lockLength2);
    // On failure the sound stays marked as locked with its regions kept, so Unlock can be called
    // again with the same id.
    if (result != plat::DS_OK) {
        LogInfo("Unlock failed (%x)", result);
        return false;
    }
    sound->locked = false;
    sound->lockRegion1 = sound->lockRegion2 = nullptr;
    sound->lockLength1 = sound->lockLength2 = 0;
    return true;
}

// The device gets the whole new list; the sound's list takes it only when the device does,
// so a refused change leaves both as they were and the mixer never signals a position the
// list no longer holds.
bool CSoundSystem::ReplaceNotifications(SoundBuffer& sound, std::vector<plat::NotifyPosition> positions) {
    if (sound.buffer->SetNotificationPositions(positions.data(), positions.size()) != plat::DS_OK) return false;
    sound.notifications = std::move(positions);
    return true;
}

bool CSoundSystem::AddNotification(int id, uint32_t offset, plat::AudioSignal* signal) {
    SoundBuffer* sound = FindSound(id);
    if (!sound || !sound->streaming || !sound->buffer) return false;
    // Works on a copy, since ReplaceNotifications needs the old list intact until the device has
    // accepted the new one.
    std::vector<plat::NotifyPosition> positions = sound->notifications;
    // Duplicates are not filtered: adding the same offset and signal twice stores two entries. The
    // signal is kept as a bare pointer, so it must outlive its entry.
    positions.push_back({offset, signal});
    return ReplaceNotifications(*sound, std::move(positions));
}

bool CSoundSystem::RemoveNotification(int id, uint32_t offset, plat::AudioSignal* signal) {
    SoundBuffer* sound = FindSound(id);
    if (!sound || !sound->streaming || !sound->buffer) return false;
    std::vector<plat::NotifyPosition> positions = sound->notifications;
    // Drops every entry matching both offset and signal, duplicates included. When none matches,
    // the unchanged list is still handed to the device and its answer returned.
    std::erase_if(positions, [&](const plat::NotifyPosition& n) { return n.offset == offset && n.signal == signal; });
    return ReplaceNotifications(*sound, std::move(positions));
}

// ---- Events and assets --------------------------------------------------------------------

void CSoundSystem::RegisterEvents() {
    if (!queue) return;
    // Same order as kEventNames; swapping two entries would make one event trigger another's
    // action.
    int* ids[5] = {&eventPlay, &eventLoop, &eventStop, &eventStopAll, &eventSetMasterVolume};
    for (int i = 0; i < 5; ++i) *ids[i] = queue->RegisterEvent(kEventNames[i]);
    queue->AddListener(this);
}

// Undoes RegisterEvents and forgets the queue, so a second call does nothing and queue must be set
// again before events can be registered anew.
void CSoundSystem::UnregisterEvents() {
    if (!queue) return;
    for (int id : {eventPlay, eventLoop, eventStop, eventStopAll, eventSetMasterVolume})
        if (id) queue->UnregisterEvent(id);
    eventPlay = eventLoop = eventStop = eventStopAll = eventSetMasterVolume = 0;
    queue->RemoveListener(this);
    queue = nullptr;
}

IAssetLoader* CSoundSystem::AssetLoader() const {
    if (!environment) return nullptr;
    // The cast yields null both when there is no such service and when the one registered is of
    // another type. The lookup is repeated on each call, so a loader registered later is found.
    return dynamic_cast<IAssetLoader*>(environment->GetService("AssetLoader"));
}

void CSoundSystem::LoadAssetSounds() {
    IAssetLoader* loader = AssetLoader();
    if (!loader) return;
    for (IAsset* asset : loader->Group(kWaveAssetType)) {
        // The asset's path goes in as an argument and not as the format, so a percent sign in it
        // stays literal.
        std::string path = ProgramPath("%s", asset->Property("File").c_str());
        int id = LoadWave(path.c_str(), false, kSoundCategoryEffects);
        // A failed asset is logged and skipped, leaving its attachment as it was, and the loop
        // goes on with the next one.
        if (id)
            asset->SetAttachment(std::make_unique<WaveAssetAttachment>(asset->Property("Name"), id));
        else
            LogError("XSound: Failed to load wave asset %s", path.c_str());
    }
}

void CSoundSystem::DropAssetSounds() {
    IAssetLoader* loader = AssetLoader();
    if (!loader) return;
    // Only the link from asset to id is removed here; the sounds stay loaded. Afterwards an event
    // naming such an asset falls back to its number.
    for (IAsset* asset : loader->Group(kWaveAssetType)) asset->SetAttachment(nullptr);
}

// The sound an event names: its asset's sound when the text names one, else the number.
int CSoundSystem::ResolveAssetSound(const Event& event, const char* verb) {
    // The number serves as the fallback for each failed lookup below: if the text names an unknown
    // asset and p1 is 7, the error is logged and 7 is returned.
    int id = int(event.p1);
    if (event.text.empty()) return id;
    IAssetLoader* loader = AssetLoader();
    if (!loader) {
        LogError("XSound: %s Asset Sound %s without Asset Loader!", verb, event.text.c_str());
        return id;
    }
    IAsset* asset = loader->FindAsset(kWaveAssetType, event.text);
    // An attachment of another type counts as not found, because assets can carry attachments that
    // did not come from LoadAssetSounds.
    auto* attachment = asset ? dynamic_cast<WaveAssetAttachment*>(asset->Attachment()) : nullptr;
    if (!attachment) {
        LogError("XSound: %s Asset Sound %s not found", verb, event.text.c_str());
        return id;
    }
    return attachment->soundId;
}

void CSoundSystem::OnEvent(const Event& event) {
    // UnregisterEvents resets the stored ids to 0, so without this test an event with id 0 would
    // match eventPlay.
    if (event.id == 0) return;
    if (event.id == eventPlay || event.id == eventLoop) {
        int id = ResolveAssetSound(event, "Loop/Play");
        if (event.id == eventLoop)
            Loop(id);
        else
            Play(id, 0);
    } else if (event.id == eventStop) {
        StopSound(ResolveAssetSound(event, "Stop"));
    } else if (event.id == eventStopAll) {
        StopAll();
    } else if (event.id == eventSetMasterVolume) {
        // Only the low byte of p1 is used, so 0x164 sets 100 percent. The music volume cannot be
        // changed through this event.
        SetMasterVolume(int(event.p1 & 0xFF), kSoundCategoryEffects);
    }
}
