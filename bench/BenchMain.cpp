#include <benchmark/benchmark.h>

#include "velmora/game/GameIdentity.h"

int main(int argc, char** argv) {
    velmora::InstallGameIdentity();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
