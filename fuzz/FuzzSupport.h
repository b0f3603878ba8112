#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"

namespace fuzz {

// A scratch folder of this process, removed at exit.
const std::filesystem::path& ScratchDir();
// Writes the input as the file, replacing what was there.
void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);
// No log output: a fuzzer runs millions of bad inputs.
void Quiet();

// A JSON parser error that no reader turned into a DataError. Reported once per kind and
// counted at exit, so a run shows them without stopping on the first.
void NoteEscaped(const nlohmann::json::exception& e);

// Runs one load. A DataError is a reader's answer to bad data; anything else thrown (a
// parser error no reader turned into a DataError among them) ends the run as a finding.
template <class F>
void Load(F&& load) {
    try {
        load();
    } catch (const engine::DataError&) {
    }
}

}  // namespace fuzz
