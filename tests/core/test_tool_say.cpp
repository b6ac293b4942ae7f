// taldoru-tool say: the text it hands to espeak-ng, its options and failures,
// and real speech: ma1, ma2 and ma4 written to WAV files and their pitch
// followed by autocorrelation over the voiced part (level, rising, falling).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "lesson/speechcommand.h"
#include "support/tempdir.h"
#include "support/toolrun.h"

namespace {

TEST(ToolSay, PrintsTheTextItWouldHandToEspeak) {
    const struct {
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {{"say", "--print", "xué", "shēng"}, "xue2 sheng1\n"},
        {{"say", "--print", "ㄒㄩㄝˊ ˙ㄕㄥ"}, "xue2 sheng5\n"},
        {{"say", "--print", "lu:4/lv3 (note)"}, "lv4\n"},
        {{"say", "--print", "--type", "gb", "hua4r"}, "hua4r\n"},
        {{"say", "--type", "kf", "--print", "にほん/にっぽん"}, "にほん\n"},
        {{"say", "--type", "euk", "--print", "한국"}, "한국\n"},
    };
    for (const auto& c : cases) {
        const ToolRun r = RunTool(c.args);
        EXPECT_EQ(r.status, 0) << c.args.back() << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
    }
}

TEST(ToolSay, RefusesWrongUseAndSaysWhenThereIsNothingToSay) {
    EXPECT_EQ(RunTool({"say"}).status, 2);
    EXPECT_EQ(RunTool({"say", "ma1", "--wav"}).status, 2);
    EXPECT_EQ(RunTool({"say", "--loud", "ma1"}).status, 2);
    EXPECT_EQ(RunTool({"say", "--type", "xyz", "ma1"}).status, 2);
    const ToolRun nothing = RunTool({"say", "--print", "hello"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.out, "");
    EXPECT_NE(nothing.err.find("nothing to say in 'hello'"), std::string::npos) << nothing.err;
    EXPECT_EQ(RunTool({"say", "--type", "jis", "--print", "nihon"}).status, 1);
}

TEST(ToolSay, WithoutEspeakSaysWhatToInstall) {
    // The variable names a program that is not there.
    TempDir dir;
    // Piece by piece: GCC 12 misreads "literal" + string as an overflow.
    std::string line = "env ";
    line += kSpeechProgramVariable;
    line += "=";
    line += ShellQuote(dir.File("espeak-ng"));
    line += " ";
    line += ShellQuote(testpaths::Tool());
    line += " say ma1 2>";
    line += ShellQuote(dir.File("err"));
    const int raw = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
    EXPECT_NE(ReadText(dir.File("err")).find("install the package espeak-ng"), std::string::npos)
        << ReadText(dir.File("err"));
}

// A mono 16-bit WAV file's samples and rate; nullopt when it is not one.
struct Wave {
    int rate = 0;
    std::vector<double> samples;
};

std::optional<Wave> ReadWave(const std::string& path) {
    const std::string bytes = ReadText(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    const auto u16 = [&](std::size_t at) {
        std::uint16_t v = 0;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    Wave wave;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = u32(at + 4);
        if (id == "fmt " && at + 24 <= bytes.size()) {
            if (u16(at + 8) != 1 || u16(at + 10) != 1 || u16(at + 22) != 16) {
                return std::nullopt;  // not PCM, mono, 16 bits
            }
            wave.rate = static_cast<int>(u32(at + 12));
        } else if (id == "data") {
            // Up to the end of the file: a streamed header may not know its size.
            for (std::size_t i = at + 8; i + 1 < bytes.size(); i += 2) {
                wave.samples.push_back(static_cast<std::int16_t>(u16(i)));
            }
            break;
        }
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    if (wave.rate <= 0 || wave.samples.empty()) {
        return std::nullopt;
    }
    return wave;
}

// The pitch in Hz of each voiced frame in order: frames of 36 ms every 7 ms
// whose energy is at least a third of the loudest frame's, pitched by the
// highest normalised autocorrelation between 50 and 250 Hz (a man's voice),
// kept when it reaches 0.45.
std::vector<double> PitchTrack(const Wave& wave) {
    const std::size_t frame = static_cast<std::size_t>(wave.rate) * 36 / 1000;
    const std::size_t hop = static_cast<std::size_t>(wave.rate) * 7 / 1000;
    const std::size_t minLag = static_cast<std::size_t>(wave.rate) / 250;
    const std::size_t maxLag = static_cast<std::size_t>(wave.rate) / 50;
    std::vector<std::pair<std::size_t, double>> energies;
    double loudest = 0;
    for (std::size_t start = 0; start + frame <= wave.samples.size(); start += hop) {
        double sum = 0;
        for (std::size_t i = start; i < start + frame; ++i) {
            sum += wave.samples[i] * wave.samples[i];
        }
        energies.emplace_back(start, sum);
        loudest = std::max(loudest, sum);
    }
    std::vector<double> track;
    for (const auto& [start, energy] : energies) {
        if (energy < loudest / 3) {
            continue;
        }
        std::vector<double> x(wave.samples.begin() + static_cast<std::ptrdiff_t>(start),
                              wave.samples.begin() + static_cast<std::ptrdiff_t>(start + frame));
        double mean = 0;
        for (double v : x) {
            mean += v / static_cast<double>(frame);
        }
        double r0 = 0;
        for (double& v : x) {
            v -= mean;
            r0 += v * v;
        }
        double best = 0;
        std::size_t bestLag = 0;
        for (std::size_t lag = minLag; lag <= maxLag && lag < frame; ++lag) {
            double r = 0;
            for (std::size_t i = 0; i + lag < frame; ++i) {
                r += x[i] * x[i + lag];
            }
            if (r / r0 > best) {
                best = r / r0;
                bestLag = lag;
            }
        }
        if (best >= 0.45 && bestLag > 0) {
            track.push_back(static_cast<double>(wave.rate) / static_cast<double>(bestLag));
        }
    }
    return track;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The pitch at the end of the voiced part over the pitch at its start: the
// medians of its last and first quarters.
double Contour(const std::vector<double>& track) {
    const auto quarter = static_cast<std::ptrdiff_t>(track.size() / 4);
    const std::vector<double> first(track.begin(), track.begin() + quarter);
    const std::vector<double> last(track.end() - quarter, track.end());
    return Median(last) / Median(first);
}

TEST(ToolSay, TonesHaveTheirContours) {
    if (!FindSpeechProgram(SpeechEnvironment::FromProcess()).Ok()) {
        GTEST_SKIP() << "espeak-ng is not installed (scripts/apt-packages.txt lists it)";
    }
    TempDir dir;
    double contour[5] = {};
    for (int tone : {1, 2, 4}) {
        const std::string wav = dir.File("ma" + std::to_string(tone) + ".wav");
        const ToolRun r = RunTool({"say", "--wav", wav, "ma" + std::to_string(tone)});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::optional<Wave> wave = ReadWave(wav);
        ASSERT_TRUE(wave.has_value()) << wav;
        const std::vector<double> track = PitchTrack(*wave);
        ASSERT_GE(track.size(), 9U) << "tone " << tone;
        contour[tone] = Contour(track);
    }
    // ma1 stays level (espeak-ng's voice drifts up a little, about 4%), ma2
    // rises (about 12%) and ma4 falls (about 13%), each clearly against ma1.
    EXPECT_NEAR(contour[1], 1.0, 0.07);
    EXPECT_GT(contour[2], 1.08);
    EXPECT_GT(contour[2] - 1, 2 * (contour[1] - 1));
    EXPECT_LT(contour[4], 0.93);
    EXPECT_LT(contour[4], contour[1] - 0.1);
}

}  // namespace
