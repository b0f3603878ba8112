/*
 * Gives the fuzz targets a scratch folder per process, a file writer that aborts on a failed
 * stream, and a tally of library errors. The first call of ScratchDir registers the exit report,
 * which prints the tally and removes the folder, so a run that never asks for the folder prints no
 * totals.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

namespace {

// Never destroyed: the exit report reads it after static destructors may have run.
std::map<int, long>& Escaped() {
    static auto* counts = new std::map<int, long>;
    return *counts;
}

void Report() {
    for (const auto& [id, count] : Escaped())
        std::fprintf(stderr, "fuzz: library error %d escaped a reader %ld times\n", id, count);
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing during exit.
    std::filesystem::remove_all(ScratchDir(), ec);
}

}  // namespace

const std::filesystem::path& ScratchDir() {
    // Never destroyed, like the counts: the exit report removes the folder.
    static const auto* dir = [] {
        // The process id keeps parallel runs out of each other's folders.
        auto* d = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                            ("velmora-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*d);
        std::atexit(&Report);
        return d;
    }();
    return *dir;
}

void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
        std::abort();
    }
}

void Quiet() {
    engine::Log::SetLevel(spdlog::level::off);
}

void NoteEscaped(const nlohmann::json::exception& e) {
    // operator[] starts a new id at 0, so only the first error of an id prints.
    if (Escaped()[e.id]++ == 0)
        std::fprintf(stderr, "fuzz: a library error escaped a reader (first of its kind): %s\n",
                     e.what());
}

}  // namespace fuzz
