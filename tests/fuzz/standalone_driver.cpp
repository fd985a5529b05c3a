// Runs a fuzz entry point without libFuzzer: every file of the corpus folder given as the first
// argument, then a fixed series of pseudo-random inputs, so CI exercises each parser on junk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    int runs = 0;
    if (argc > 1 && std::filesystem::is_directory(argv[1])) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++runs;
        }
    }
    std::mt19937 random(20261212);
    const char alphabet[] = "\r\n\t =[];$0x19AaZz\xFF\xFE\xEF\xBB\xBF\x00/\\.";
    for (int i = 0; i < 2000; ++i) {
        std::vector<uint8_t> bytes(random() % 4096);
        const bool text = i % 2 == 0;
        for (auto& b : bytes)
            b = text ? uint8_t(alphabet[random() % (sizeof(alphabet) - 1)]) : uint8_t(random());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++runs;
    }
    std::printf("%d inputs ran without a crash\n", runs);
    return 0;
}
