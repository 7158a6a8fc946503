#pragma once

#include <cstdio>
#include <vector>

namespace tidora::bench {

/// A named command of tidora-bench that times something against a peer tool.
struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
};

inline std::vector<Command>& commands()
{
    static std::vector<Command> list;
    return list;
}

struct Register {
    Register(const char* name, int (*run)(int, char**)) { commands().push_back({name, run}); }
};

} // namespace tidora::bench
