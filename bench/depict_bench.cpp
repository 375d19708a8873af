// Where depiction spends its time: reading, painting and writing a set of molecules (one
// MoleculeIn JSON text per line of the file named on the command line), each step timed apart.
#include <ctime>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "depict/depict_molecule.hpp"
#include "depict/halo_outline.hpp"
#include "scene/molecule_in.hpp"
#include "scene/scene.hpp"

using namespace morvik;

namespace {
// Processor time of this thread: on a shared machine it counts only the work done here.
double cpu_now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double seconds_since(double start) { return cpu_now() - start; }
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: depict_bench FILE [rounds]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::vector<std::string> texts;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) texts.push_back(line);
    }
    const int rounds = argc > 2 ? std::stoi(argv[2]) : 50;
    std::vector<scene::MoleculeIn> molecules;
    for (const std::string& t : texts) molecules.push_back(*scene::MoleculeIn::from_json(t));
    double read = 0, paint = 0, write = 0, halo = 0;
    std::size_t halo_chars = 0;
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t k = 0; k < texts.size(); ++k) {
            double t0 = cpu_now();
            auto m = scene::MoleculeIn::from_json(texts[k]);
            read += seconds_since(t0);
            t0 = cpu_now();
            const scene::Scene s = depict::depict_molecule(*m);
            paint += seconds_since(t0);
            t0 = cpu_now();
            const std::string json = s.to_json();
            write += seconds_since(t0);
            if (r == 0 && !s.halo.empty()) {
                halo_chars += std::get<scene::Primitive::Path>(s.halo[0].kind).d.size();
            }
        }
    }
    const double n = static_cast<double>(rounds * texts.size());
    std::printf("%zu molecules, %d rounds\n", texts.size(), rounds);
    std::printf("read  %8.1f us/molecule\n", read / n * 1e6);
    std::printf("paint %8.1f us/molecule\n", paint / n * 1e6);
    std::printf("write %8.1f us/molecule\n", write / n * 1e6);
    std::printf("total %8.0f molecules/s (processor time); halo text %zu chars\n", n / (read + paint + write),
                halo_chars);
    (void)halo;
    return 0;
}
