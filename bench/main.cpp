// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchCommands.h"

#include <cstring>

#ifdef TIDORA_BENCH_REST
#include <cerrno>
#include <climits>
#include <string>
#include <unistd.h>
#else
#include <benchmark/benchmark.h>
#endif

namespace {

#ifdef TIDORA_BENCH_REST
// This program holds only the commands timed as whole processes; the others and the Google
// Benchmark suite live in the program named TIDORA_BENCH_REST beside it, run with the same arguments.
int rest(int, char** argv)
{
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::perror("tidora-bench: /proc/self/exe");
        return 127;
    }
    std::string path(self, size_t(n));
    path.resize(path.rfind('/') + 1);
    path += TIDORA_BENCH_REST;
    ::execv(path.c_str(), argv);
    std::fprintf(stderr, "tidora-bench: cannot run %s: %s\n", path.c_str(), std::strerror(errno));
    return 127;
}
#else
int rest(int argc, char** argv)
{
    if (argc >= 2 && argv[1][0] != '-') {
        std::fprintf(stderr, "tidora-bench: unknown command %s\n", argv[1]);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
#endif

} // namespace

// `tidora-bench COMMAND ARGS…` runs one of the registered timing commands; anything else goes to
// Google Benchmark.
int main(int argc, char** argv)
{
    if (argc >= 2 && argv[1][0] != '-')
        for (const auto& c : tidora::bench::commands())
            if (std::strcmp(c.name, argv[1]) == 0)
                return c.run(argc - 2, argv + 2);
    return rest(argc, argv);
}
