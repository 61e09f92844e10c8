/*
 * Exports the game's sounds as WAV files and prints measurements for each. RunSoundsTool makes the
 * folder, then takes each name from AudioClips, fetches its clip, writes it and prints a line. It
 * stops at the first failure, leaving the files already written in place.
 */
#include "app/subcommand.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_file.h"

#include <cstdio>
#include <filesystem>

namespace sl {
namespace {

constexpr const char* kUsage =
    "usage: shiftlight sounds DIR\n"
    "  writes every sound the game makes as DIR/<name>.wav and prints its length, peak and loudness\n";

// `shiftlight sounds DIR`: writes every sound the game makes as DIR/<name>.wav.
int RunSoundsTool(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args.size() != 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::error_code ec;
    // Creates missing parent folders too, and a folder that already exists is no error. The
    // error_code form reports failure through ec instead of throwing.
    std::filesystem::create_directories(args[0], ec);
    if (ec) {
        std::fprintf(stderr, "shiftlight sounds: %s: %s\n", args[0].c_str(), ec.message().c_str());
        return 1;
    }
    for (const std::string& name : AudioClips::Names()) {
        AudioClipPtr clip = AudioClips::Get(name);
        std::string error;
        const std::string path = (std::filesystem::path(args[0]) / (name + ".wav")).string();
        if (!clip || !WriteWav(*clip, path, error)) {
            std::fprintf(stderr, "shiftlight sounds: %s\n", error.c_str());
            return 1;
        }
        // Comes after the write, so a printed line means that WriteWav reported success for that
        // file.
        std::printf("%-18s %5.2f s  peak %.2f  rms %.3f  %s\n", name.c_str(), clip->length(), clip->Peak(), clip->Rms(),
                    path.c_str());
    }
    return 0;
}

SubcommandRegistrar reg("sounds", "write the synthesized sounds as WAV files", kUsage, &RunSoundsTool);

}  // namespace
}  // namespace sl
