// Writes every sound of the game as <folder>/<resource path>.wav:  outbreak_sfx <folder>
// Files that already hold the right bytes are left alone, so running it on every build is cheap and
// a deleted or edited sound comes back.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Synth.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (const Sfx::Effect& e : Sfx::Catalogue()) {
        std::filesystem::path file = out / (e.path + ".wav");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        const std::vector<float> samples = e.make().samples();
        std::ifstream existing(file, std::ios::binary);
        if (existing &&
            std::vector<char>(std::istreambuf_iterator<char>(existing), {}) == Sfx::WavBytes(samples))
            continue;
        existing.close();
        if (!Sfx::WriteWav(file, samples)) {
            std::fprintf(stderr, "outbreak_sfx: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
