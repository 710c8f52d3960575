// Writes every sound of the game as <folder>/<resource path>.wav:  outbreak_sfx <folder>
#include <cstdio>
#include <filesystem>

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
        if (!Sfx::WriteWav(file, e.make().samples())) {
            std::fprintf(stderr, "outbreak_sfx: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
