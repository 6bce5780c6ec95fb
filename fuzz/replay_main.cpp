// SPDX-License-Identifier: GPL-3.0-or-later
// Replays saved inputs through a fuzz target without libFuzzer: each file
// named on the command line is read whole and handed to
// LLVMFuzzerTestOneInput once, as libFuzzer does with the files it is given.
// A target reports a failing input by aborting, here as under libFuzzer.
// This lets an ordinary build (GCC, no sanitizers) run every file of the
// corpora as a test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
            return 2;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::printf("%s: %zu bytes\n", argv[i], bytes.size());
        std::fflush(stdout);  // named before a failure aborts
        // An empty vector's data() may be null; libFuzzer always passes a
        // valid pointer.
        static const std::uint8_t kNothing = 0;
        const auto* data = bytes.empty() ? &kNothing : reinterpret_cast<const std::uint8_t*>(bytes.data());
        LLVMFuzzerTestOneInput(data, bytes.size());
    }
    return 0;
}
