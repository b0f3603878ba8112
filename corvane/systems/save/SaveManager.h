#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace corvane {

// Typed key-value persistence over one save file (save.json in the app's save
// directory). Every write goes to disk at once, atomically: a temporary file is written,
// flushed and renamed over the old one. Saves made while a Batch is open go to disk
// together, in one such write, when the outermost Batch closes. A save file that cannot be read is
// kept aside under a new name, logged once, and the game goes on from defaults. With no save
// directory configured the store lives in memory only. Each new app reads the file
// afresh.
class SaveManager {
  public:
    using Value = std::variant<bool, std::int32_t, float, double, std::string>;

    static constexpr const char* FileName = "save.json";
    // The name the file carries in its "format" field: the game's, which every save it
    // has written holds; a file with another is not read, and is told to be "not a
    // <described> file". Reset leaves both as they are.
    static void SetFormatName(std::string name, std::string described);
    static const std::string& FormatName();

    // Holds back the writes of a burst of saves (the launch, going to the background) and
    // makes them one write when the outermost batch ends, each flush to disk costing what
    // a frame does. Nothing is held past the batch's scope, so a save made in one is on
    // disk by the time the code that opened it goes on.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    template <class T>
    static void Save(std::string_view identifier, T value) {
        Put(identifier, Value(Normalize(std::move(value))));
    }
    template <class T>
    static auto Load(std::string_view identifier, T defaultValue) {
        using V = decltype(Normalize(std::move(defaultValue)));
        auto normalized = Normalize(std::move(defaultValue));
        const Value* v = Find(identifier);
        if (!v)
            return normalized;
        if (const V* typed = std::get_if<V>(v))
            return *typed;
        return normalized;  // stored with another type: a caller error, the default wins
    }
    static void Delete(const std::string& identifier);
    static void DeleteAll();
    static bool Exists(std::string_view identifier);
    // Every stored key, in order.
    static std::vector<std::string> Keys();

    // Where the file lives for the current app; empty when the store is memory-only.
    static std::filesystem::path FilePath();
    // Forgets what was read; the next call reads the file again.
    static void Reset();
    // Writes of the file made since the last Reset, for tests and benches.
    static std::size_t WriteCount() { return S().writes; }

  private:
    static bool Normalize(bool v) { return v; }
    static std::int32_t Normalize(std::int32_t v) { return v; }
    static float Normalize(float v) { return v; }
    static double Normalize(double v) { return v; }
    static std::string Normalize(std::string v) { return v; }
    static std::string Normalize(const char* v) { return std::string(v); }

    struct State {
        bool loaded = false;
        std::filesystem::path dir;   // the save directory the entries came from
        std::filesystem::path file;  // the file the entries came from
        std::map<std::string, Value, std::less<>> entries;
        // Entries made ahead, with room for a long key, so the first save of a key takes
        // one instead of allocating; topped up whenever the file is read.
        std::vector<std::map<std::string, Value, std::less<>>::node_type> spares;
        bool writeFailed = false;
        int batchDepth = 0;
        bool held = false;  // a save waits for the batch to end
        std::size_t writes = 0;
        // Kept between writes so a write makes no allocation once they have grown.
        std::string text;
        std::string temp;
    };
    static State& S();
    static State& Loaded();
    static void ReadFile(State& s);
    static void MakeSpares(State& s);
    static void WriteFile(State& s);
    // Writes now, or at the end of the open batch.
    static void Changed(State& s);
    static void Put(std::string_view identifier, Value value);
    static const Value* Find(std::string_view identifier);
};

}  // namespace corvane
