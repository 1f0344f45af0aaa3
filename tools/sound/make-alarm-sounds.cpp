// Writes the viewer's alarm sounds as wave files, so no binary sound is kept in the sources:
//   make-alarm-sounds <program folder>
// gives <folder>/Sound/Alarm/alarm_loop_1.wav (a two-tone alarm that loops without a click) and
// <folder>/Sound/beep_1000Hz.wav (1000 Hz for 600 ms, the main tick's beep).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

void put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A tone of whole periods with 5 ms ramps at both ends, appended as 16-bit samples.
void tone(std::vector<std::int16_t>& samples, double hz, double seconds, double amplitude) {
    const int n = static_cast<int>(std::lround(seconds * kRate));
    const int ramp = kRate / 200;
    for (int i = 0; i < n; ++i) {
        double gain = amplitude;
        if (i < ramp) gain *= static_cast<double>(i) / ramp;
        if (n - i < ramp) gain *= static_cast<double>(n - i) / ramp;
        const double v = gain * std::sin(2.0 * std::numbers::pi * hz * i / kRate);
        samples.push_back(static_cast<std::int16_t>(std::lround(v * 32767.0)));
    }
}

bool writeWave(const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
    std::vector<char> out;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-alarm-sounds <program folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::vector<std::int16_t> alarm;
    for (int i = 0; i < 2; ++i) {
        tone(alarm, 880.0, 0.25, 0.7);
        tone(alarm, 660.0, 0.25, 0.7);
    }
    std::vector<std::int16_t> beep;
    tone(beep, 1000.0, 0.6, 0.6);
    if (!writeWave(folder / "Sound" / "Alarm" / "alarm_loop_1.wav", alarm) ||
        !writeWave(folder / "Sound" / "beep_1000Hz.wav", beep)) {
        std::fprintf(stderr, "make-alarm-sounds: cannot write the sounds under %s\n", argv[1]);
        return 1;
    }
    return 0;
}
