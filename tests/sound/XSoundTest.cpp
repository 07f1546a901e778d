// Wave loading, streaming sounds, the "Sound.*" events and sounds named by asset.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "SoundFixture.h"
#include "sound/IAssetLoader.h"
#include "sound/WaveHeader.h"
#include "text/Stream.h"

using namespace audiotest;

namespace {

// A wave file: the canonical header for the given format and data bytes of samples.
std::vector<uint8_t> Wave(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t dataBytes) {
    // Offsets used by the cases below follow from this layout: the header fills bytes 0 to 43 and
    // the samples start at 44. dataBytes goes into the header unchecked, so a caller can ask for
    // no samples or for a size that ends inside a frame.
    WaveHeader header;
    header.channels = channels;
    header.bitsPerSample = bits;
    header.samplesPerSecond = rate;
    // Bytes per frame: 2 channels of 16 bits give 4, 1 of 24 bits gives 3, and no channels give 0.
    header.blockAlign = uint16_t(channels * bits / 8);
    header.dataSize = dataBytes;
    std::vector<uint8_t> bytes(kWaveHeaderSize + dataBytes, 0x40);
    WriteWaveHeader(bytes.data(), header);
    return bytes;
}

// Overwrites four bytes at offset at, low byte first as RIFF stores numbers: 401 (0x191) becomes
// 91 01 00 00. The vector must already reach at + 3; nothing here grows it.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// One file image and whether the loaders must take it; what labels a failed check, since the cases
// share one loop.
struct WaveCase {
    const char* what;
    std::vector<uint8_t> bytes;
    bool accepted;
};

// Each refused case spoils one property of a wave that would otherwise load, so a wrong result
// points at the check concerned.
std::vector<WaveCase> WaveCases() {
    std::vector<WaveCase> cases;
    cases.push_back({"16-bit mono", Wave(1, 16, 22050, 400), true});
    cases.push_back({"8-bit stereo at 11025 Hz", Wave(2, 8, 11025, 400), true});
    auto tag = Wave(1, 16, 22050, 400);
    tag[20] = 3;  // IEEE float: not refused, played as PCM
    cases.push_back({"format tag 3", tag, true});
    auto extended = Wave(1, 16, 22050, 400);
    // The fmt chunk size sits at offset 16 and its 16 bytes end at 36. Two more bytes there push
    // the data chunk from 36 to 38, so the chunks still follow each other properly but no longer
    // at the canonical offsets.
    Put32(extended, 16, 18);
    extended.insert(extended.begin() + 36, {0, 0});
    cases.push_back({"fmt chunk of 18 bytes", extended, false});
    auto list = Wave(1, 16, 22050, 400);
    // Chunk name, size 4 low byte first, then 4 bytes of content. These 12 bytes move the data
    // chunk from offset 36 to 48.
    const uint8_t listChunk[] = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
    list.insert(list.begin() + 36, std::begin(listChunk), std::end(listChunk));
    cases.push_back({"LIST chunk before data", list, false});
    auto rifx = Wave(1, 16, 22050, 400);
    rifx[3] = 'X';
    cases.push_back({"RIFX", rifx, false});
    auto avi = Wave(1, 16, 22050, 400);
    // The form type follows the RIFF name and size, at offset 8.
    std::copy_n("AVI ", 4, avi.begin() + 8);
    cases.push_back({"not WAVE", avi, false});
    auto truncated = Wave(1, 16, 22050, 400);
    truncated.resize(30);
    cases.push_back({"header cut short", truncated, false});
    auto longer = Wave(1, 16, 22050, 400);
    // The data size is at offset 40. 400 sample bytes follow the header, so 401 is the smallest
    // claim that reads past the end.
    Put32(longer, 40, 401);
    cases.push_back({"data size one byte beyond the file", longer, false});
    auto huge = Wave(1, 16, 22050, 400);
    // Adding the 44 header bytes in 32 bits wraps to 28, which is less than the 444 bytes of the
    // file; a length check done that way would accept this size.
    Put32(huge, 40, 0xFFFFFFF0u);
    cases.push_back({"data size near 4 GB", huge, false});
    cases.push_back({"no samples", Wave(1, 16, 22050, 0), false});
    // 300 bytes are 100 whole frames of 3 bytes, so only the sample width can be the reason for
    // refusal.
    cases.push_back({"24-bit samples", Wave(1, 24, 22050, 300), false});
    auto align = Wave(2, 16, 22050, 400);
    // Low byte of the block align at offset 32: 2 where 16-bit stereo needs 4.
    align[32] = 2;
    cases.push_back({"block align off", align, false});
    cases.push_back({"no channels", Wave(0, 16, 22050, 400), false});
    return cases;
}

using WaveLoadTest = SoundFixture;

// Runs the same bytes through the file, stream and memory loaders, which must agree on each case.
// A loader answers 0 for a refused wave, so a nonzero id means accepted.
TEST_F(WaveLoadTest, EachLoaderTakesCanonicalWavesAndRefusesTheRest) {
    ASSERT_TRUE(Start());
    std::string path = TempPath(".in.wav");
    for (const WaveCase& c : WaveCases()) {
        WriteFileBytes(path, c.bytes);
        int fromFile = sound.LoadWave(path.c_str(), false, 1);
        MemoryStream stream;
        stream.OpenMemory(c.bytes.data(), c.bytes.size(), kStreamRead);
        int fromStream = sound.LoadWaveStream(stream, false, 1);
        // Holds for refused waves too: the loader closes the stream whatever it finds in it.
        EXPECT_FALSE(stream.IsOpen()) << c.what << ": the stream is closed";
        int fromMemory = sound.LoadWaveMemory(c.bytes.data(), c.bytes.size(), 1);
        EXPECT_EQ(fromFile != 0, c.accepted) << c.what << " (file)";
        EXPECT_EQ(fromStream != 0, c.accepted) << c.what << " (stream)";
        EXPECT_EQ(fromMemory != 0, c.accepted) << c.what << " (resource)";
        // Accepted sounds are given back before the next case, so they do not pile up in the
        // service over the loop.
        for (int id : {fromFile, fromStream, fromMemory})
            if (id) sound.UnloadSound(id);
    }
    std::remove(path.c_str());
    EXPECT_EQ(sound.LoadWave("no/such/file.wav", false, 1), 0);
    EXPECT_EQ(sound.LoadWaveResource("nothing", "WAVE", 1), 0);
    // Never opened, so there is nothing to read and no sound comes of it.
    MemoryStream closed;
    EXPECT_EQ(sound.LoadWaveStream(closed, false, 1), 0);
}

TEST_F(WaveLoadTest, LoadedSamplesAreWhatPlays) {
    auto bytes = Wave(1, 8, 44100, 4410);
    for (size_t i = 44; i < bytes.size(); ++i) bytes[i] = 0xC0;  // +0.5 in unsigned 8-bit
    std::string path = TempPath(".capture.wav");
    // The path has to be set before Start, which opens the device that writes the capture.
    // Clearing it afterwards does not end this capture, as the file read below shows.
    plat::headless::SetAudioCapture(path);
    ASSERT_TRUE(Start());
    plat::headless::SetAudioCapture("");
    int id = sound.LoadWaveMemory(bytes.data(), bytes.size(), 1);
    ASSERT_NE(id, 0);
    EXPECT_EQ(sound.SoundDefaultFrequency(id), 44100);
    ASSERT_TRUE(sound.Play(id));
    // 50 ms at 44,100 Hz are 2205 frames, half of the sound and well past frame 1000, which is
    // checked below.
    plat::headless::AdvanceClock(50);
    sound.Release();
    auto out = ReadFileBytes(path);
    std::remove(path.c_str());
    // The capture is 16-bit stereo, 4 bytes a frame after a 44-byte header. Frame 1000 lies far
    // enough in to be clear of the start.
    ASSERT_GT(out.size(), 44u + 1000 * 4);
    // Left sample of frame 1000, put together low byte first. 0xC0 is 64 above the 8-bit middle of
    // 128, and 64 / 128 gives the 0.5 expected here.
    EXPECT_NEAR(int16_t(out[44 + 1000 * 4] | out[45 + 1000 * 4] << 8) / 32768.0, 0.5, 0.01);
}

TEST_F(WaveLoadTest, IdsAreTheSmallestFreeOnes) {
    ASSERT_TRUE(Start());
    std::string path = std::string(VELKOR_SOURCE_DIR) + "/data/shave.wav";
    int first = sound.LoadWave(path.c_str(), false, 1);
    int second = sound.LoadWave(path.c_str(), false, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Frees id 1 while 2 stays in use, so the next load must fill the gap and not continue with 3.
    EXPECT_TRUE(sound.UnloadSound(1));
    EXPECT_EQ(sound.LoadWave(path.c_str(), false, 1), 1);
    EXPECT_EQ(sound.SoundCount(), 2);
}

TEST_F(WaveLoadTest, GameWavesAreCanonicalAndTheFoamLoopsWithoutAClick) {
    ASSERT_TRUE(Start());
    for (const char* name : {"shave", "foam", "hurt"}) {
        auto bytes = ReadFileBytes(std::string(VELKOR_SOURCE_DIR) + "/data/" + name + ".wav");
        ASSERT_GE(bytes.size(), kWaveHeaderSize) << name;
        WaveHeader header;
        ASSERT_TRUE(ParseWaveHeader(bytes.data(), header)) << name;
        // Equality, not just enough bytes: no further chunk may follow the samples.
        EXPECT_EQ(bytes.size(), kWaveHeaderSize + header.dataSize) << name;
        EXPECT_EQ(header.samplesPerSecond, 22050u);
        EXPECT_EQ(header.bitsPerSample, 16);
        int id = sound.LoadWave((std::string(VELKOR_SOURCE_DIR) + "/data/" + name + ".wav").c_str(), false, 1);
        EXPECT_NE(id, 0) << name;
        if (std::string(name) != "foam") continue;
        // The step from the last sample back to the first is no bigger than the steps inside.
        std::vector<int> samples;
        // Joins two bytes into a signed sample, low byte first. The bound i + 1 leaves out a lone
        // last byte.
        for (size_t i = kWaveHeaderSize; i + 1 < bytes.size(); i += 2)
            samples.push_back(int16_t(bytes[i] | bytes[i + 1] << 8));
        std::vector<int> steps;
        for (size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
        std::sort(steps.begin(), steps.end());
        // The step over the loop point is held to the 90th percentile of the inner steps, which is
        // stricter than their maximum: of 1000 sorted steps it may not exceed the one at index
        // 900. A single loud jump inside the sound thus cannot excuse a click at the seam.
        EXPECT_LE(std::abs(samples.front() - samples.back()), steps[steps.size() * 9 / 10]);
    }
}

// Follows one streaming sound through locking, looping and notification. Its 4410 bytes are 2205
// frames of 2 bytes, 100 ms at 22,050 Hz.
TEST_F(WaveLoadTest, StreamingSoundLocksOnceAndNotifies) {
    ASSERT_TRUE(Start());
    int id = sound.CreateStreamingSound(1, 22050, 2, 16, 4410, false, 1);
    ASSERT_NE(id, 0);
    void *r1 = nullptr, *r2 = nullptr;
    uint32_t l1 = 0, l2 = 0;
    // No sound has this id, which is logged differently from a sound that is already locked.
    EXPECT_FALSE(sound.Lock(id + 1, 0, 10, &r1, &l1, &r2, &l2));
    EXPECT_TRUE(log.Contains("No lock1\n"));
    // From 4000 only 410 bytes are left before the end at 4410, so the other 410 come back as a
    // second region at the start of the buffer.
    ASSERT_TRUE(sound.Lock(id, 4000, 820, &r1, &l1, &r2, &l2));
    EXPECT_EQ(l1, 410u);
    EXPECT_EQ(l2, 410u);
    EXPECT_TRUE(
        std::all_of(static_cast<uint8_t*>(r1), static_cast<uint8_t*>(r1) + l1, [](uint8_t b) { return b == 0; }));
    // The first lock is still held. Unlock takes just the id, so the service keeps the locked
    // regions itself and allows one lock per sound at a time.
    EXPECT_FALSE(sound.Lock(id, 0, 10, &r1, &l1, &r2, &l2));
    EXPECT_TRUE(log.Contains("No lock2\n"));
    EXPECT_TRUE(sound.Unlock(id));
    EXPECT_FALSE(sound.Unlock(id));
    // Offset 5000 lies beyond the 4410 bytes. The lock is free again by now, so this refusal has
    // its own log text.
    EXPECT_FALSE(sound.Lock(id, 5000, 10, &r1, &l1, &r2, &l2));
    EXPECT_TRUE(log.Contains("Lock failed\n"));

    // A sound made from finished samples can be neither locked nor given notifications; both are
    // for streaming sounds.
    int plain = MakeSine();
    EXPECT_FALSE(sound.Lock(plain, 0, 10, &r1, &l1, &r2, &l2));
    EXPECT_FALSE(sound.AddNotification(plain, 0, nullptr));

    plat::AudioSignal half;
    // The position is in bytes: 2204 is the start of frame 1102.
    ASSERT_TRUE(sound.AddNotification(id, 2204, &half));
    ASSERT_TRUE(sound.Loop(id));  // a streaming sound loops on its own buffer
    EXPECT_FALSE(sound.IsSoundPlaying(id)) << "no channel plays it";
    plat::headless::AdvanceClock(120);  // 2646 frames: past the middle (frame 1102) once, then wrapped
    plat::headless::SyncAudio();
    // After wrapping at 2205 the cursor stands at frame 441, short of 1102, so exactly one signal
    // is due. Take also resets the count, which the last check of this test relies on.
    EXPECT_EQ(half.Take(), 1u);
    EXPECT_FALSE(sound.RemoveNotification(id, 2204, &half)) << "the device refuses while it plays";
    // Pausing is enough for the device to take a change of positions; the sound need not be
    // stopped for good.
    EXPECT_TRUE(sound.PauseSound(id));
    EXPECT_TRUE(sound.RemoveNotification(id, 2204, &half));
    EXPECT_TRUE(sound.ResumeSound(id));
    // 200 ms are 4410 frames, two full passes over the buffer, so a position still registered
    // would have signalled twice.
    plat::headless::AdvanceClock(200);
    plat::headless::SyncAudio();
    EXPECT_EQ(half.Take(), 0u);
}

// A streaming sound of frames 16-bit mono frames at 22,050 Hz, every sample value.
int StreamingConstant(CSoundSystem& sound, uint32_t frames, int16_t value) {
    // Returns 0 if creating, locking or unlocking fails. The lock starts at 0 and spans the whole
    // buffer, so it cannot wrap and the second region needs no filling.
    int id = sound.CreateStreamingSound(1, 22050, 2, 16, int(frames * 2), false, 1);
    void *r1 = nullptr, *r2 = nullptr;
    uint32_t l1 = 0, l2 = 0;
    if (!id || !sound.Lock(id, 0, frames * 2, &r1, &l1, &r2, &l2)) return 0;
    std::fill_n(static_cast<int16_t*>(r1), l1 / 2, value);
    return sound.Unlock(id) ? id : 0;
}

TEST_F(WaveLoadTest, RefusedNotificationChangesLeaveTheSoundAsItWas) {
    ASSERT_TRUE(Start());
    int id = StreamingConstant(sound, 4410, 0);
    ASSERT_NE(id, 0);
    plat::AudioSignal kept, refused, later;
    ASSERT_TRUE(sound.AddNotification(id, 2000, &kept));
    ASSERT_TRUE(sound.Loop(id));
    // Both changes are tried while the sound plays, one removal and one addition, because each
    // must be undone in the service's own list when the device refuses.
    EXPECT_FALSE(sound.RemoveNotification(id, 2000, &kept)) << "the device refuses while it plays";
    EXPECT_FALSE(sound.AddNotification(id, 4000, &refused));
    // A later change that the device takes hands over the sound's whole list: it must still
    // hold the position whose removal failed and must not hold the one whose adding failed.
    ASSERT_TRUE(sound.PauseSound(id));
    // Frame 50, a position of its own, so that its signal proves the device took this change.
    ASSERT_TRUE(sound.AddNotification(id, 100, &later));
    ASSERT_TRUE(sound.ResumeSound(id));
    plat::headless::AdvanceClock(250);  // 5512 frames: a whole pass over the 2205-frame buffer
    plat::headless::SyncAudio();
    EXPECT_GE(kept.Take(), 1u);
    EXPECT_GE(later.Take(), 1u);
    // Byte 4000 is frame 2000, which the cursor crossed during the 250 ms, so a count of 0 means
    // the position is really absent.
    EXPECT_EQ(refused.Take(), 0u) << "a position whose adding failed is never signalled";
}

TEST_F(WaveLoadTest, LoopingAStreamingSoundResetsItsPanAndFrequency) {
    std::string path = TempPath(".capture.wav");
    plat::headless::SetAudioCapture(path);
    ASSERT_TRUE(Start());
    plat::headless::SetAudioCapture("");
    // 22,050 frames last a whole second, so the 200 ms played below never reach the end and
    // positions need no allowance for wrapping.
    int id = StreamingConstant(sound, 22050, 16384);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(sound.PlaySound(id, -1, 100, 11025, true));  // right only, half speed
    plat::headless::AdvanceClock(100);
    ASSERT_TRUE(sound.Loop(id));
    plat::headless::AdvanceClock(100);
    // Also shows that Loop starts again at 0: the 100 ms at half speed had already moved the
    // cursor about 1102 frames, which would otherwise be added to these 2205.
    EXPECT_EQ(sound.SoundPosition(id), 2205 * 2) << "100 ms at the sample rate";
    sound.Release();
    auto out = ReadFileBytes(path);
    std::remove(path.c_str());
    // The capture runs at 44,100 Hz, so the two spans of 100 ms make 8820 frames of 4 bytes.
    ASSERT_EQ(out.size(), 44u + 8820u * 4);
    // The loop begins at output frame 4410; frame 8000 is about 81 ms into it.
    size_t at = 44 + 8000 * 4;  // well inside the looped part
    int left = int16_t(out[at] | out[at + 1] << 8), right = int16_t(out[at + 2] | out[at + 3] << 8);
    EXPECT_NEAR(left, 16384, 2) << "pan 0: the left side sounds again";
    EXPECT_NEAR(right, 16384, 2);
}

// extraBytes stays below one frame, or the surplus would form a frame that has to be kept.
struct PartialFrameCase {
    const char* what;
    int channels, bits;
    int extraBytes;  // beyond the whole frames
};

// A sound whose byte size ends inside a frame keeps only its whole frames, from loading to
// mixing: no play position can point into the partial frame.
TEST_F(WaveLoadTest, APartialFrameAtTheEndIsDropped) {
    const PartialFrameCase cases[] = {
        {"16-bit mono", 1, 16, 1}, {"16-bit stereo", 2, 16, 3}, {"8-bit stereo", 2, 8, 1}, {"16-bit stereo", 2, 16, 1}};
    ASSERT_TRUE(Start());
    for (const PartialFrameCase& c : cases) {
        // For 16-bit stereo with 3 extra bytes this gives 4, and a size of 441 * 4 + 3 = 1767, of
        // which 1764 may remain.
        const int blockAlign = c.channels * c.bits / 8;
        const int frames = 441;
        const int size = frames * blockAlign + c.extraBytes;
        std::vector<uint8_t> data(size_t(size), 0x40);
        std::vector<uint8_t> file = Wave(uint16_t(c.channels), uint16_t(c.bits), 44100, uint32_t(size));
        // The same uneven size goes in by three ways: a wave's data size, samples in memory and
        // the length of a streaming buffer.
        int loaded = sound.LoadWaveMemory(file.data(), file.size(), 1);
        int made = sound.CreateSound(c.channels, 44100, blockAlign, c.bits, data.data(), size, false, 1);
        int streaming = sound.CreateStreamingSound(c.channels, 44100, blockAlign, c.bits, size, false, 1);
        for (int id : {loaded, made}) {
            ASSERT_NE(id, 0) << c.what;
            // Starts at the first byte after the last whole frame, where the partial one would
            // lie. With that dropped the offset equals the length of the sound, and the position
            // comes out as 0.
            ASSERT_TRUE(sound.PlayChannel(id, 0, frames * blockAlign, 100, 0, 0, false)) << c.what;
            EXPECT_EQ(sound.ChannelPos(0), 0) << c.what << ": the partial frame is no play position";
            plat::headless::AdvanceClock(5);
            // One byte into the last whole frame: for 16-bit mono 881 is rounded down to 880, so
            // playing always begins on a frame boundary.
            ASSERT_TRUE(sound.PlayChannel(id, 0, (frames - 1) * blockAlign + 1, 100, 0, 0, false)) << c.what;
            EXPECT_EQ(sound.ChannelPos(0), (frames - 1) * blockAlign) << c.what << ": the last whole frame";
            plat::headless::AdvanceClock(5);
            // From the last frame only 1/44,100 s is left to play, and the sound does not loop, so
            // 5 ms end it.
            EXPECT_FALSE(sound.IsChannelPlaying(0)) << c.what;
        }
        ASSERT_NE(streaming, 0) << c.what;
        EXPECT_TRUE(sound.SetSoundPosition(streaming, frames * blockAlign));
        EXPECT_EQ(sound.SoundPosition(streaming), 0) << c.what;
        void *r1 = nullptr, *r2 = nullptr;
        uint32_t l1 = 0, l2 = 0;
        // The flag asks for the whole buffer, which is why the length given can be 0; the size
        // that comes back is the one the device really holds.
        ASSERT_TRUE(sound.Lock(streaming, 0, 0, &r1, &l1, &r2, &l2, plat::DSBLOCK_ENTIREBUFFER)) << c.what;
        EXPECT_EQ(l1, uint32_t(frames * blockAlign)) << c.what << ": whole frames only";
        sound.Unlock(streaming);
        for (int id : {loaded, made, streaming}) sound.UnloadSound(id);
    }
    // Less than one frame is no sound at all.
    uint8_t one = 0;
    // One byte, where a 16-bit mono frame takes two.
    EXPECT_EQ(sound.CreateSound(1, 22050, 2, 16, &one, 1, false, 1), 0);
}

// ---- Events and assets --------------------------------------------------------------------

class FakeAsset : public IAsset {
public:
    // The parameters hide the members of the same names, so each move empties the parameter into
    // its member.
    FakeAsset(std::string file, std::string name) : file(std::move(file)), name(std::move(name)) {}
    // A key other than File and Name yields an empty string, as for an asset lacking that
    // property.
    std::string Property(const std::string& key) const override {
        return key == "File" ? file : key == "Name" ? name : "";
    }
    // Lends the pointer; the asset stays the owner, and it is null until something is attached.
    IAssetAttachment* Attachment() const override { return attachment.get(); }
    // Destroys the attachment held before. Passing null just drops it.
    void SetAttachment(std::unique_ptr<IAssetAttachment> a) override { attachment = std::move(a); }

    std::string file, name;
    std::unique_ptr<IAssetAttachment> attachment;
};

class FakeAssetLoader : public IAssetLoader {
public:
    // The pointers lead into the assets vector, so a test must add its assets before the service
    // starts; a later addition could move them and leave the pointers dangling.
    std::vector<IAsset*> Group(int type) override {
        std::vector<IAsset*> out;
        if (type == kWaveAssetType)
            for (auto& a : assets) out.push_back(&a);
        return out;
    }
    // First match wins, and null stands for an unknown name or another asset type.
    IAsset* FindAsset(int type, const std::string& name) override {
        if (type != kWaveAssetType) return nullptr;
        for (auto& a : assets)
            if (a.name == name) return &a;
        return nullptr;
    }
    std::vector<FakeAsset> assets;
};

// Adds an asset loader and a program folder to the sound fixture. The loader is only registered by
// the test that wants assets, so the others run without one.
class SoundEventTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // Relative asset paths such as data/foam.wav are resolved against this folder.
        SetProgramBaseFolder(VELKOR_SOURCE_DIR);
    }
    void TearDown() override {
        // The base goes first because it releases the sound service, which drops its attachments
        // from the assets, so the loader must still be registered and alive. The loader is also
        // destroyed before the base's members, so leaving the release to the destructor of sound
        // would come too late.
        SoundFixture::TearDown();
        environment.RemoveService("AssetLoader");
        SetProgramBaseFolder("");
    }
    FakeAssetLoader loader;
};

TEST_F(SoundEventTest, EventsAreRegisteredInOrderAndForgottenOnRelease) {
    // Taken before Start and compared after Release, so events the queue may hold on its own do
    // not matter.
    size_t before = queue.RegisteredCount();
    ASSERT_TRUE(Start());
    int play = queue.EventId("Sound.Play");
    ASSERT_NE(play, 0);
    EXPECT_EQ(queue.EventId("Sound.Loop"), play + 1);
    EXPECT_EQ(queue.EventId("Sound.Stop"), play + 2);
    EXPECT_EQ(queue.EventId("Sound.StopAll"), play + 3);
    EXPECT_EQ(queue.EventId("Sound.SetMasterVolume"), play + 4);
    sound.Release();
    EXPECT_EQ(queue.RegisteredCount(), before);
    // The service must leave the listener list as well, or the queue would go on calling an object
    // that has been released.
    EXPECT_EQ(std::count(queue.Listeners().begin(), queue.Listeners().end(), &sound), 0);
}

TEST_F(SoundEventTest, EventsPlayLoopStopAndSetTheMasterVolume) {
    ASSERT_TRUE(Start());
    MakeSine();
    // Sound 2 lasts 22,050 frames, one second; the 1100 ms below outlast it.
    int two = MakeSine(22050);
    queue.SendEvent("Sound.Play", "", 2);
    // SendEvent only queues. Nothing is heard until the events are processed, so each check comes
    // after this call.
    queue.ProcessEvents();
    EXPECT_TRUE(sound.IsChannelPlaying(0));
    EXPECT_TRUE(sound.IsSoundPlaying(two));
    plat::headless::AdvanceClock(1100);
    EXPECT_FALSE(sound.IsSoundPlaying(two)) << "played once";

    queue.SendEvent("Sound.Loop", "", 1);
    // Two values in one number: the low byte 0x32 is the volume 50, and the 1 above it selects the
    // effects category that is read back below.
    queue.SendEvent("Sound.SetMasterVolume", "", 0x132);
    queue.ProcessEvents();
    EXPECT_TRUE(sound.IsSoundPlaying(1));
    EXPECT_EQ(sound.MasterVolume(kSoundCategoryEffects), 0x32);
    queue.SendEvent("Sound.Stop", "", 1);
    queue.ProcessEvents();
    EXPECT_FALSE(sound.IsSoundPlaying(1));
    sound.Loop(1);
    sound.Loop(2);
    queue.SendEvent("Sound.StopAll");
    queue.ProcessEvents();
    EXPECT_FALSE(sound.IsSoundPlaying(1) || sound.IsSoundPlaying(2));
}

TEST_F(SoundEventTest, AssetsAreLoadedAtStartAndNamedByEvents) {
    loader.assets.emplace_back("data/foam.wav", "Foam");
    // Sits between two good assets to show that a failed load neither ends the loading nor uses up
    // an id: Hurt still becomes sound 2.
    loader.assets.emplace_back("data/missing.wav", "Missing");
    loader.assets.emplace_back("data/hurt.wav", "Hurt");
    // Has to come before Start, because the assets are loaded during initialization.
    environment.SetService("AssetLoader", &loader);
    ASSERT_TRUE(Start());
    auto* foam = dynamic_cast<WaveAssetAttachment*>(loader.assets[0].Attachment());
    ASSERT_NE(foam, nullptr);
    EXPECT_EQ(foam->soundId, 1);
    EXPECT_EQ(foam->name, "Foam");
    EXPECT_EQ(loader.assets[1].Attachment(), nullptr);
    EXPECT_TRUE(log.Contains("[Error]XSound: Failed to load wave asset " + ProgramPath("data/missing.wav") + "\n"));
    EXPECT_EQ(dynamic_cast<WaveAssetAttachment*>(loader.assets[2].Attachment())->soundId, 2);

    // Name and number disagree on purpose: Foam is sound 1, so the name must win over the 2.
    queue.SendEvent("Sound.Loop", "Foam", 2);
    queue.ProcessEvents();
    EXPECT_TRUE(sound.IsSoundPlaying(1));
    EXPECT_FALSE(sound.IsSoundPlaying(2));
    queue.SendEvent("Sound.Play", "Nobody", 2);
    queue.ProcessEvents();
    EXPECT_TRUE(log.Contains("[Error]XSound: Loop/Play Asset Sound Nobody not found\n"));
    EXPECT_TRUE(sound.IsSoundPlaying(2)) << "falls back to the number";
    queue.SendEvent("Sound.Stop", "Foam");
    queue.ProcessEvents();
    EXPECT_FALSE(sound.IsSoundPlaying(1));
    // Stopping falls back to the number in the same way as playing, with a log text of its own.
    queue.SendEvent("Sound.Stop", "Nobody", 2);
    queue.ProcessEvents();
    EXPECT_TRUE(log.Contains("[Error]XSound: Stop Asset Sound Nobody not found\n"));
    EXPECT_FALSE(sound.IsSoundPlaying(2));

    sound.Release();
    EXPECT_EQ(loader.assets[0].Attachment(), nullptr) << "dropped on release";
}

// No loader is registered here, so the name cannot be looked up at all. That is logged differently
// from an unknown name, yet the number 1 still takes effect.
TEST_F(SoundEventTest, NamedSoundsWithoutAnAssetLoaderFallBackToTheNumber) {
    ASSERT_TRUE(Start());
    MakeSine();
    queue.SendEvent("Sound.Loop", "Foam", 1);
    queue.ProcessEvents();
    EXPECT_TRUE(log.Contains("[Error]XSound: Loop/Play Asset Sound Foam without Asset Loader!\n"));
    EXPECT_TRUE(sound.IsSoundPlaying(1));
    queue.SendEvent("Sound.Stop", "Foam", 1);
    queue.ProcessEvents();
    EXPECT_TRUE(log.Contains("[Error]XSound: Stop Asset Sound Foam without Asset Loader!\n"));
    EXPECT_FALSE(sound.IsSoundPlaying(1));
}

}  // namespace
