#include "BenchCommands.h"

#include <benchmark/benchmark.h>
#include <cstring>

// `tidora-bench COMMAND ARGS…` runs one of the registered timing commands; anything else goes to
// Google Benchmark.
int main(int argc, char** argv)
{
    if (argc >= 2 && argv[1][0] != '-') {
        for (const auto& c : tidora::bench::commands())
            if (std::strcmp(c.name, argv[1]) == 0)
                return c.run(argc - 2, argv + 2);
        std::fprintf(stderr, "tidora-bench: unknown command %s\n", argv[1]);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
