#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The book a listener source keeps of the connections made to it: one slot per
// connection, reused once it ends. A slot's generation tells a stale key from the
// slot's present use, so a connection that ended never reaches a later listener.
// Closing allocates nothing; opening nothing while a closed slot or room is left.
class ConnectionBook {
  public:
    struct Key {
        static constexpr std::uint32_t kNone = ~std::uint32_t{0};
        std::uint32_t index = kNone;  // kNone: a listener no connection ends
        std::uint32_t generation = 0;
    };

    Key Open() {
        std::uint32_t index = freeHead_;
        if (index != Key::kNone) {
            freeHead_ = slots_[index].nextFree;
        } else {
            // Grown as the listener lists grow, from the same first room.
            if (slots_.size() == slots_.capacity())
                slots_.reserve(std::max<std::size_t>(kFirstRoom, 2 * slots_.capacity()));
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].open = true;
        ++live_;
        return {index, slots_[index].generation};
    }
    void Close(Key key) {
        if (key.index == Key::kNone || !IsOpen(key))
            return;
        Slot& s = slots_[key.index];
        s.open = false;
        ++s.generation;
        s.nextFree = freeHead_;  // the free list runs through the slots: closing never allocates
        freeHead_ = key.index;
        --live_;
    }
    bool IsOpen(Key key) const {
        return key.index == Key::kNone || (key.index < slots_.size() && slots_[key.index].open &&
                                           slots_[key.index].generation == key.generation);
    }
    void Reserve(std::size_t n) { slots_.reserve(n); }
    std::size_t LiveCount() const { return live_; }
    std::size_t Slots() const { return slots_.size(); }

  private:
    static constexpr std::size_t kFirstRoom = 4;
    struct Slot {
        std::uint32_t generation = 0;
        std::uint32_t nextFree = Key::kNone;
        bool open = false;
    };
    std::vector<Slot> slots_;
    std::uint32_t freeHead_ = Key::kNone;
    std::size_t live_ = 0;
};

// One subscription. Move-only; ends when destroyed, reassigned or Disconnect()ed. It
// holds its source's book weakly, so it may outlive the source, and ending it mid-call
// keeps the listener from being reached later in that same call.
class [[nodiscard]] Connection {
  public:
    Connection() = default;
    Connection(std::weak_ptr<ConnectionBook> book, ConnectionBook::Key key)
        : book_(std::move(book)), key_(key) {}
    Connection(Connection&& other) noexcept : book_(std::move(other.book_)), key_(other.key_) {
        other.book_.reset();
    }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            book_ = std::move(other.book_);
            key_ = other.key_;
            other.book_.reset();
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto book = book_.lock())
            book->Close(key_);
        book_.reset();
    }
    bool Connected() const {
        auto book = book_.lock();
        return book && book->IsOpen(key_);
    }

  private:
    std::weak_ptr<ConnectionBook> book_;
    ConnectionBook::Key key_;
};

// Connections kept together and ended together: a static manager's, or a free
// function's, released at its reset or teardown.
class ConnectionSet {
  public:
    void Own(Connection c) { connections_.push_back(std::move(c)); }
    ConnectionSet& operator+=(Connection c) {
        Own(std::move(c));
        return *this;
    }
    void Clear() { connections_.clear(); }
    std::size_t Size() const { return connections_.size(); }

  private:
    std::vector<Connection> connections_;
};

// The named listener sources of the process (class-level notifications, the bus),
// each able to count its live listeners. A source enrols when it is made and leaves
// when it goes, so a new notification is counted as soon as it is declared with a name.
class ListenerCensus {
  public:
    using CountFn = std::size_t (*)(const void* source);
    static void Enrol(const char* name, const void* source, CountFn count);
    static void Leave(const void* source);
    // Live listeners by source name; sources sharing a name are summed.
    static std::map<std::string, std::size_t> Counts();
};

}  // namespace engine
