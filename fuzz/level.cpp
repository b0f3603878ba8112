// The level file reader: any bytes give a level or one DataError naming file and field.
#include "FuzzSupport.h"
#include "velmora/levels/LevelFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto file = fuzz::ScratchDir() / "level.json";
    fuzz::WriteFile(file, data, size);
    fuzz::Load([] { (void)velmora::LevelFile::Load(file); });
    return 0;
}
