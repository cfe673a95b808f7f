// Writes the readings of a laboratory's archive into a folder, for bench/laboratory-archive:
// PROBES probes (numbered from FIRST, 2001 by default) read READINGS times each, every reading a full probe
// (65,535 measures of 10 minutes) of one acquisition, each one starting two thirds of the
// way through the one before, so that a third of its measures are already archived.
//
//   laboratory_files FOLDER [PROBES] [READINGS] [MEASURES] [FIRST]
#include "bench_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "Usage: laboratory_files FOLDER [PROBES] [READINGS] [MEASURES] [FIRST]\n";
        return 2;
    }
    const fs::path folder = argv[1];
    const int probes = argc > 2 ? std::atoi(argv[2]) : 50;
    const int readings = argc > 3 ? std::atoi(argv[3]) : 3;
    const long measures = argc > 4 ? std::atol(argv[4]) : 65535;
    const int firstProbe = argc > 5 ? std::atoi(argv[5]) : 2001;
    const long step = measures * 2 / 3;
    fs::create_directories(folder);
    for (int k = 0; k < readings; ++k)
        for (int p = 0; p < probes; ++p) {
            const std::string probe = std::to_string(firstProbe + p);
            char name[64];
            std::snprintf(name, sizeof name, "r%d-%s.bm2", k + 1, probe.c_str());
            const fs::path path = folder / name;
            if (fs::exists(path))
                continue;
            fs::path partial = path;
            partial += ".part";
            std::ofstream(partial, std::ios::binary)
                << talvex::bench::make_bm2_text(measures, 1 + k * step, probe);
            fs::rename(partial, path);
        }
    return 0;
}
