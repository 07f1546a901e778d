#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELKOR_WIDE_MIX 1
#endif

namespace plat {
namespace {

constexpr size_t kChunkFrames = 256;  // output frames mixed per pass over the voices
constexpr float kFarEarFloor = 0.3f;  // 3D pan: gain left on the side away from the sound
constexpr float kMinDistance = 1.0f;  // 3D: no attenuation closer than this
constexpr int kFractionBits = 15;     // interpolation weight between two frames
// A voice's sample times its Q15 gain is added shifted down by this, so a 32-bit sum holds
// 512 voices at full scale while keeping 7 bits below the output's last.
constexpr int kSumShift = 8;

// Hundredths of a decibel to an amplitude factor; the bottom of the range is silence.
float Attenuation(int32_t hundredthsDb) {
    if (hundredthsDb <= DSBVOLUME_MIN) return 0.0f;
    if (hundredthsDb >= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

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
// linearly with a 15-bit fraction, scaled by the Q15 gains and added to *left, *right
// (kSumShift below the product).
template <int Bits, int Channels>
inline void MixFrame(const uint8_t* samples, uint32_t frame, uint32_t next, uint64_t position, int32_t gainLeft,
                     int32_t gainRight, int32_t* left, int32_t* right) {
    const int32_t fraction = int32_t(uint32_t(position) >> (32 - kFractionBits));
    int32_t a = Sample<Bits>(samples, size_t(frame) * Channels);
    int32_t b = Sample<Bits>(samples, size_t(next) * Channels);
    const int32_t leftValue = a + (((b - a) * fraction) >> kFractionBits);
    int32_t rightValue = leftValue;
    if constexpr (Channels == 2) {
        a = Sample<Bits>(samples, size_t(frame) * 2 + 1);
        b = Sample<Bits>(samples, size_t(next) * 2 + 1);
        rightValue = a + (((b - a) * fraction) >> kFractionBits);
    }
    *left += (leftValue * gainLeft) >> kSumShift;
    *right += (rightValue * gainRight) >> kSumShift;
}

#ifdef VELKOR_WIDE_MIX
constexpr size_t kWideFrames = 8;  // output frames per step of the wide loop

// The 32 bits at base + index × scale bytes for each lane's index. Eight plain loads: faster
// than AVX2's gather instruction where measured (AMD), whose speed varies much between
// processors, and checked by the address sanitizer, which does not see into gathers.
__attribute__((target("avx2"))) inline __m256i LoadLanes(const uint8_t* base, __m256i index, size_t scale) {
    alignas(32) uint32_t at[kWideFrames];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    int32_t lane[kWideFrames];
    for (size_t i = 0; i < kWideFrames; ++i) std::memcpy(&lane[i], base + size_t(at[i]) * scale, 4);
    return _mm256_setr_epi32(lane[0], lane[1], lane[2], lane[3], lane[4], lane[5], lane[6], lane[7]);
}

// Frame and next frame interpolated in eight lanes, the same arithmetic as MixFrame's.
__attribute__((target("avx2"))) inline __m256i Interpolate(__m256i a, __m256i b, __m256i fraction) {
    return _mm256_add_epi32(a, _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(b, a), fraction), kFractionBits));
}

// The byte `from` of each 32-bit lane moved to the lane's top byte, the rest zero: an 8-bit
// sample in the place where an arithmetic shift right by 16 makes it a 16-bit one.
__attribute__((target("avx2"))) inline __m256i TopByte(__m256i lanes, int from) {
    const char z = char(0x80);  // a shuffle index that gives zero
    const char f[4] = {char(from), char(from + 4), char(from + 8), char(from + 12)};
    return _mm256_shuffle_epi8(lanes, _mm256_setr_epi8(z, z, z, f[0], z, z, z, f[1], z, z, z, f[2], z, z, z, f[3], z, z,
                                                       z, f[0], z, z, z, f[1], z, z, z, f[2], z, z, z, f[3]));
}

// MixFrame for groups × 8 output frames from position on, every one of which has its next frame
// in the buffer, read together with it as 32 bits per lane (two reads for 16-bit stereo).
// 8-bit mono reads the three bytes from a frame on, so its frames must lie 3 before the end.
template <int Bits, int Channels>
__attribute__((target("avx2"))) void MixRunWide(const uint8_t* samples, uint64_t position, uint64_t step, size_t groups,
                                                int32_t gainLeft, int32_t gainRight, int32_t* left, int32_t* right) {
    // Output frames 0, 1, 4, 5 in one register and 2, 3, 6, 7 in the other, so one shuffle of
    // the two gives the eight frame numbers (or fractions) in order.
    const __m256i start = _mm256_set1_epi64x(int64_t(position));
    const int64_t s = int64_t(step);
    __m256i positionsA = _mm256_add_epi64(start, _mm256_setr_epi64x(0, s, 4 * s, 5 * s));
    __m256i positionsB = _mm256_add_epi64(start, _mm256_setr_epi64x(2 * s, 3 * s, 6 * s, 7 * s));
    const __m256i advance = _mm256_set1_epi64x(int64_t(step * kWideFrames));
    const __m256i gainL = _mm256_set1_epi32(gainLeft), gainR = _mm256_set1_epi32(gainRight);
    const __m256i unsign = _mm256_set1_epi32(int32_t(0x80808080u));  // 8-bit samples to signed bytes
    for (size_t g = 0; g < groups; ++g, left += kWideFrames, right += kWideFrames) {
        const __m256 a = _mm256_castsi256_ps(positionsA), b = _mm256_castsi256_ps(positionsB);
        const __m256i frame = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m256i fraction = _mm256_srli_epi32(
            _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))), 32 - kFractionBits);
        positionsA = _mm256_add_epi64(positionsA, advance);
        positionsB = _mm256_add_epi64(positionsB, advance);
        __m256i l, r;
        if constexpr (Bits == 16 && Channels == 1) {
            const __m256i pair = LoadLanes(samples, frame, 2);  // frame, next
            l = r =
                Interpolate(_mm256_srai_epi32(_mm256_slli_epi32(pair, 16), 16), _mm256_srai_epi32(pair, 16), fraction);
        } else if constexpr (Bits == 16) {
            const __m256i first = LoadLanes(samples, frame, 4);  // left, right
            const __m256i second = LoadLanes(samples + 4, frame, 4);
            l = Interpolate(_mm256_srai_epi32(_mm256_slli_epi32(first, 16), 16),
                            _mm256_srai_epi32(_mm256_slli_epi32(second, 16), 16), fraction);
            r = Interpolate(_mm256_srai_epi32(first, 16), _mm256_srai_epi32(second, 16), fraction);
        } else if constexpr (Channels == 1) {
            const __m256i bytes = _mm256_xor_si256(LoadLanes(samples, frame, 1), unsign);  // frame, next, -, -
            l = r = Interpolate(_mm256_srai_epi32(_mm256_slli_epi32(bytes, 24), 16),
                                _mm256_srai_epi32(TopByte(bytes, 1), 16), fraction);
        } else {
            const __m256i bytes = _mm256_xor_si256(LoadLanes(samples, frame, 2), unsign);  // l, r, next l, r
            l = Interpolate(_mm256_srai_epi32(_mm256_slli_epi32(bytes, 24), 16),
                            _mm256_srai_epi32(TopByte(bytes, 2), 16), fraction);
            r = Interpolate(_mm256_srai_epi32(TopByte(bytes, 1), 16),
                            _mm256_srai_epi32(_mm256_and_si256(bytes, _mm256_set1_epi32(int32_t(0xFF000000u))), 16),
                            fraction);
        }
        __m256i* outL = reinterpret_cast<__m256i*>(left);
        __m256i* outR = reinterpret_cast<__m256i*>(right);
        _mm256_storeu_si256(outL, _mm256_add_epi32(_mm256_loadu_si256(outL),
                                                   _mm256_srai_epi32(_mm256_mullo_epi32(l, gainL), kSumShift)));
        _mm256_storeu_si256(outR, _mm256_add_epi32(_mm256_loadu_si256(outR),
                                                   _mm256_srai_epi32(_mm256_mullo_epi32(r, gainR), kSumShift)));
    }
}
#endif

// Plays count output frames of the voice into left and right (or only moves it on when they
// are null). Frames before the voice's last one are mixed in runs without any test (eight at
// a time when wide); the last frame, whose neighbour is the first frame or none, and the end
// take one frame at a time. Notifications are raised as if the cursor were tested after each
// frame.
template <int Bits, int Channels>
void MixFormat(Voice& voice, int32_t* left, int32_t* right, size_t count, [[maybe_unused]] bool wide) {
    const uint8_t* samples = voice.samples->data();
    const uint32_t frames = voice.frames;
    const uint64_t end = uint64_t(frames) << 32;
    const uint64_t runLimit = uint64_t(frames - 1) << 32;  // positions below it have a next frame
    // Positions below it may go to the wide loop, whose reads of a frame stay in the buffer.
    constexpr uint32_t kWideReadAhead = Bits == 8 && Channels == 1 ? 3 : 1;
    [[maybe_unused]] const uint64_t wideLimit = frames > kWideReadAhead ? uint64_t(frames - kWideReadAhead) << 32 : 0;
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
            if (left) {
                size_t k = 0;
#ifdef VELKOR_WIDE_MIX
                if (wide && position < wideLimit) {
                    size_t groups =
                        size_t(std::min<uint64_t>(run, (wideLimit - position + step - 1) / step)) / kWideFrames;
                    MixRunWide<Bits, Channels>(samples, position, step, groups, gainLeft, gainRight, left + i,
                                               right + i);
                    k = groups * kWideFrames;
                    position += step * k;
                }
#endif
                for (; k < run; ++k, position += step) {
                    uint32_t frame = uint32_t(position >> 32);
                    MixFrame<Bits, Channels>(samples, frame, frame + 1, position, gainLeft, gainRight, left + i + k,
                                             right + i + k);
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
            if (left) MixFrame<Bits, Channels>(samples, last, next, position, gainLeft, gainRight, left + i, right + i);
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
                    RaiseNotifications(voice, DSBPN_OFFSETSTOP);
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

void Mixer::SetWay(MixWay newWay) {
    std::lock_guard<std::mutex> lock(mutex);
    way = newWay;
}

bool MixWayAvailable(MixWay way) {
#ifdef VELKOR_WIDE_MIX
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return way != MixWay::Wide || avx2;
#else
    return way != MixWay::Wide;
#endif
}

void Mixer::MixVoice(Voice& voice, int32_t* left, int32_t* right, size_t frames, bool wide) {
    bool stereo = voice.format.channels == 2;
    if (voice.format.bitsPerSample == 8) {
        stereo ? MixFormat<8, 2>(voice, left, right, frames, wide) : MixFormat<8, 1>(voice, left, right, frames, wide);
    } else {
        stereo ? MixFormat<16, 2>(voice, left, right, frames, wide)
               : MixFormat<16, 1>(voice, left, right, frames, wide);
    }
}

namespace {

// A sum of the voices to a 16-bit output sample, rounded and clamped.
int16_t OutputSample(int32_t sum) {
    int32_t value = (sum + (1 << (kGainBits - kSumShift - 1))) >> (kGainBits - kSumShift);
    return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// The sums of count frames to 16-bit output, left and right interleaved.
void Output(const int32_t* left, const int32_t* right, size_t count, int16_t* out, [[maybe_unused]] bool packed) {
    size_t i = 0;
#ifdef VELKOR_WIDE_MIX
    // Four frames at a time with SSE2, which every x86-64 has: the saturating pack is the clamp.
    if (packed) {
        const __m128i half = _mm_set1_epi32(1 << (kGainBits - kSumShift - 1));
        for (; i + 4 <= count; i += 4) {
            __m128i l = _mm_srai_epi32(_mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left + i)), half),
                                       kGainBits - kSumShift);
            __m128i r =
                _mm_srai_epi32(_mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(right + i)), half),
                               kGainBits - kSumShift);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i),
                             _mm_packs_epi32(_mm_unpacklo_epi32(l, r), _mm_unpackhi_epi32(l, r)));
        }
    }
#endif
    for (; i < count; ++i) {
        out[2 * i] = OutputSample(left[i]);
        out[2 * i + 1] = OutputSample(right[i]);
    }
}

}  // namespace

void Mixer::Mix(int16_t* out, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex);
    const bool portable = way == MixWay::Portable;
    const bool wide = !portable && MixWayAvailable(MixWay::Wide);
    int32_t left[kChunkFrames], right[kChunkFrames];  // sums of the voices, kSumShift below the products
    while (frames > 0) {
        size_t count = std::min(frames, kChunkFrames);
        if (out) {
            std::fill(left, left + count, 0);
            std::fill(right, right + count, 0);
        }
        for (Voice* voice : voices)
            if (voice->playing && voice->frames > 0)
                MixVoice(*voice, out ? left : nullptr, out ? right : nullptr, count, wide);
        if (out) {
            Output(left, right, count, out, !portable);
            out += count * kMixChannels;
        }
        frames -= count;
    }
}

}  // namespace plat
