// Replays inputs through a harness's entry without libFuzzer (which needs clang), so that any
// build, the 32-bit one above all, runs the kept cases and a fuzz run's corpus: every file
// named, and every file of every folder named, in name order. A finding aborts the program
// (the harnesses' checks, or a sanitizer's report; with abort_on_error=1 in UBSAN_OPTIONS for
// gcc's UBSan, whose runtime has death callbacks of its own) after naming the input; an input
// that runs past REPLAY_SECONDS (default 10), or grows a file past the size limit the harness
// set, is a finding too. On success it prints how many
// inputs ran.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "fuzz/sanitizer_interface.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

char current[4096] = "";  // the input being replayed, for the messages of a finding

void name_input() {
    const char prefix[] = "while replaying ";
    (void)!write(2, prefix, sizeof prefix - 1);
    (void)!write(2, current, std::char_traits<char>::length(current));
    (void)!write(2, "\n", 1);
}

extern "C" void on_alarm(int) {
    const char message[] = "an input ran past its time\n";
    (void)!write(2, message, sizeof message - 1);
    name_input();
    _exit(1);
}

extern "C" void on_file_size(int) {
    const char message[] = "a file grew past the size limit\n";
    (void)!write(2, message, sizeof message - 1);
    name_input();
    _exit(1);
}

extern "C" void on_abort(int) {
    name_input();
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

std::vector<std::filesystem::path> inputs_of(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int k = 1; k < argc; ++k) {
        const std::filesystem::path named = argv[k];
        if (!std::filesystem::is_directory(named)) {
            inputs.push_back(named);
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(named))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    const char* seconds = std::getenv("REPLAY_SECONDS");
    const unsigned limit = seconds != nullptr ? static_cast<unsigned>(std::atoi(seconds)) : 10u;
    std::signal(SIGALRM, on_alarm);
    std::signal(SIGABRT, on_abort);
#if defined(SIGXFSZ)
    std::signal(SIGXFSZ, on_file_size);
#endif
#if defined(ZORADID_ASAN)
    __sanitizer_set_death_callback(name_input);
#endif
    std::size_t replayed = 0;
    for (const auto& input : inputs_of(argc, argv)) {
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", input.string().c_str());
            return 2;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::snprintf(current, sizeof current, "%s", input.string().c_str());
        alarm(limit);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        alarm(0);
        ++replayed;
    }
    std::printf("%zu inputs replayed\n", replayed);
    return 0;
}
