/*
 * Feeds generated WAV images to parseWav and checks both outcomes: a good file gives back its
 * rate, channels and exact samples, and a malformed one gives an empty optional and one logged
 * error with the file name and the cause. One table of formats drives the round trips and one of
 * broken files drives the messages. A sweep over cuts and overwritten bytes then covers the places
 * the tables don't name. The last test takes the route through readWavFile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/WavReader.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/support/LogCapture.h"

namespace kv::test {
namespace {

// Values every format represents exactly.
const std::vector<float> kSamples = {-1.0f, -0.5f, 0.0f, 0.25f, 0.5f, -0.25f};

struct FormatCase {
  const char* name;
  WavFormat format;
};

class WavFormatTest : public ::testing::TestWithParam<FormatCase> {};

// Six samples make whole frames in mono and in stereo, and the decoded list stays interleaved, so
// one expected vector serves both channel counts.
TEST_P(WavFormatTest, DecodesSamplesRateAndChannels) {
  const WavFormat& format = GetParam().format;
  const std::optional<PcmData> pcm = parseWav(wav(format, kSamples), "test.wav");
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->sampleRate, static_cast<int>(format.sampleRate));
  EXPECT_EQ(pcm->channels, format.channels);
  EXPECT_EQ(pcm->samples, kSamples);
}

INSTANTIATE_TEST_SUITE_P(Formats, WavFormatTest,
                         ::testing::Values(FormatCase{"Pcm8", {1, 1, 22050, 8, false}},
                                           FormatCase{"Pcm16Mono", {1, 1, 44100, 16, false}},
                                           FormatCase{"Pcm16Stereo", {1, 2, 48000, 16, false}},
                                           FormatCase{"Pcm24", {1, 2, 44100, 24, false}},
                                           FormatCase{"Pcm32", {1, 1, 44100, 32, false}},
                                           FormatCase{"Float32", {3, 2, 44100, 32, false}},
                                           FormatCase{"ExtensiblePcm16", {1, 2, 44100, 16, true}},
                                           FormatCase{"ExtensibleFloat", {3, 1, 96000, 32, true}}),
                         [](const ::testing::TestParamInfo<FormatCase>& p) {
                           // GoogleTest puts this in the test's name, so it must be unique and
                           // made of letters, digits or underscores.
                           return p.param.name;
                         });

TEST(WavReaderTest, SkipsOtherChunksInAnyOrderWithOddPadding) {
  const WavFormat format;
  // The 3-byte LIST body is padded to 4, so a reader that forgot the padding would look for the
  // next header one byte early. The data chunk comes before fmt, so samples can't be decoded in
  // the order the chunks are met.
  const Bytes bytes =
      riff({chunk("LIST", {'a', 'b', 'c'}), chunk("data", encodeSamples(format, kSamples)),
            chunk("fmt ", fmtBody(format)), chunk("cue ", {1})});
  const std::optional<PcmData> pcm = parseWav(bytes, "test.wav");
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->samples, kSamples);
}

TEST(WavReaderTest, DamagedFloatSamplesBecomeSilenceOrFullScale) {
  const WavFormat format{3, 1, 44100, 32, false};
  // NaN and infinity must read as silence, while finite values out of range go to the nearest end:
  // 7.0 to 1.0 and -3.0 to -1.0.
  const std::vector<float> damaged = {std::nanf(""), INFINITY, 7.0f, -3.0f};
  const std::optional<PcmData> pcm = parseWav(wav(format, damaged), "test.wav");
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->samples, (std::vector<float>{0.0f, 0.0f, 1.0f, -1.0f}));
}

// The default 8 bytes keep the data chunk present and non-empty, so neither of those errors hides
// the one the fmt body should cause.
Bytes withFmt(const Bytes& fmt, const Bytes& data = Bytes(8, 0)) {
  return riff({chunk("fmt ", fmt), chunk("data", data)});
}

Bytes formatWith(WavFormat f) {
  return fmtBody(f);
}

// Works on a copy, so the shared constants stay intact for the other cases; at() throws if the
// offset lies outside the bytes.
Bytes patched(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

struct MalformedCase {
  const char* name;
  Bytes bytes;
  const char* reason;  // part of the logged message
};

class MalformedWavTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedWavTest, IsReportedWithTheFileNameAndWhy) {
  LogCapture log;
  EXPECT_FALSE(parseWav(GetParam().bytes, "Sounds/broken.wav"));
  // One error exactly: a second message for the same file would fail here. It stops the test
  // otherwise, as the next line reads element 0.
  ASSERT_EQ(log.errors().size(), 1u);
  const std::string message = log.errors()[0];
  EXPECT_NE(message.find("Sounds/broken.wav"), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
}

// Reads kSamples during static initialisation, which runs top to bottom here, so it has to stay
// below it.
const Bytes kValid = wav(WavFormat{}, kSamples);
// That is 12 bytes and 8 more. The block size lies another 12 in, past tag, channels, rate and
// byte rate, which is where BadBlockSize patches.
const std::size_t kFmtBodyAt = 20;  // after RIFF header, WAVE and the fmt chunk header
// The sub-format starts at byte 24 with the 2-byte tag, so patching byte 30 spoils what follows
// the tag and leaves the tag itself valid.
const Bytes kExtensibleFmt = fmtBody(WavFormat{1, 1, 44100, 16, true});

// The numbers in the reasons follow from the bytes: 6 bytes of 16-bit stereo are one and a half
// 4-byte frames, and a size of 0xFF 0xFF 0 0 claims 65535 bytes that aren't there. riff writes a
// matching outer size for these, so the fault is in the chunk alone; Truncated instead keeps an
// outer size 3 bytes too large.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedWavTest,
    ::testing::Values(
        MalformedCase{"Empty", {}, "not a RIFF/WAVE file"},
        MalformedCase{"Text",
                      {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
                      "not a RIFF/WAVE file"},
        MalformedCase{"NotWave", patched(kValid, 8, 'X'), "not a RIFF/WAVE file"},
        MalformedCase{"Truncated", Bytes(kValid.begin(), kValid.end() - 3), "truncated"},
        MalformedCase{"NoFmt", riff({chunk("data", Bytes(4, 0))}), "no fmt chunk"},
        MalformedCase{"NoData", riff({chunk("fmt ", fmtBody(WavFormat{}))}), "no data chunk"},
        MalformedCase{"EmptyData", withFmt(fmtBody(WavFormat{}), {}), "no samples"},
        MalformedCase{"ShortFmt", withFmt(Bytes(14, 0)), "fmt chunk is 14 bytes"},
        MalformedCase{"Compressed", withFmt(formatWith({2, 1, 44100, 16, false})),
                      "sample format 2"},
        MalformedCase{"SixChannels", withFmt(formatWith({1, 6, 44100, 16, false})), "6 channels"},
        MalformedCase{"NoChannels", withFmt(formatWith({1, 0, 44100, 16, false})), "0 channels"},
        MalformedCase{"ZeroRate", withFmt(formatWith({1, 1, 0, 16, false})), "sample rate 0"},
        MalformedCase{"TwelveBits", withFmt(formatWith({1, 1, 44100, 12, false})),
                      "12-bit samples"},
        MalformedCase{"Float16", withFmt(formatWith({3, 1, 44100, 16, false})), "16-bit samples"},
        MalformedCase{"BadBlockSize", patched(kValid, kFmtBodyAt + 12, 7), "block size 7"},
        MalformedCase{"PartialFrame", withFmt(formatWith({1, 2, 44100, 16, false}), Bytes(6, 0)),
                      "not a whole number of 4-byte frames"},
        MalformedCase{"ChunkPastEnd", riff({Bytes{'f', 'm', 't', ' ', 0xFF, 0xFF, 0, 0}}),
                      "chunk \"fmt \" at byte 12 runs past the end"},
        MalformedCase{"CutChunkHeader", riff({Bytes{'d', 'a', 't'}}), "cut off"},
        MalformedCase{"ShortExtensible",
                      withFmt(Bytes(kExtensibleFmt.begin(), kExtensibleFmt.end() - 4)),
                      "extensible fmt chunk is too short"},
        MalformedCase{"UnknownSubFormat", withFmt(patched(kExtensibleFmt, 30, 0x42)),
                      "unknown sub-format"}),
    [](const ::testing::TestParamInfo<MalformedCase>& p) { return p.param.name; });

// Run under the sanitizers: no cut or damaged header may read out of bounds.
TEST(WavReaderTest, EveryCutAndDamagedHeaderFailsCleanly) {
  LogCapture log;
  const Bytes file =
      riff({chunk("LIST", {1, 2, 3}), chunk("fmt ", fmtBody(WavFormat{1, 2, 44100, 24, true})),
            chunk("data", encodeSamples(WavFormat{1, 2, 44100, 24, false}, kSamples))});
  // The data body is 18 bytes, an even number, so the file ends on a sample byte and not on
  // padding. Even the longest cut therefore loses real content and must be refused.
  for (std::size_t length = 0; length < file.size(); ++length) {
    EXPECT_FALSE(parseWav(std::span(file).first(length), "cut.wav")) << length;
  }
  for (std::size_t at = 0; at < file.size(); ++at) {
    for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x01}, std::uint8_t{0xFF}}) {
      Bytes damaged = file;
      damaged[at] = value;
      // Some patches leave a readable file, for example one that only changes a sample, so success
      // is allowed. What comes back must still be whole frames.
      if (const std::optional<PcmData> pcm = parseWav(damaged, "damaged.wav")) {
        EXPECT_EQ(pcm->samples.size() % static_cast<std::size_t>(pcm->channels), 0u);
      }
    }
  }
}

TEST(WavReaderTest, MissingFileIsReportedWithItsPath) {
  LogCapture log;
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / "kavorel-no-such-sound.wav";
  // The folder exists and the file doesn't, so the failure comes from opening it; the message must
  // hold the full path.
  EXPECT_FALSE(readWavFile(path));
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find(path.string()), std::string::npos);
}

}  // namespace
}  // namespace kv::test
