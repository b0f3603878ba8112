#include "engine/core/RoutineRunner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

RoutineRunner* RoutineRunner::current_ = nullptr;

void Routine::promise_type::unhandled_exception() {
    Log::Error("a routine ended with an exception");
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif

// Free routine frames by size, in steps of kGrain bytes. Routines run on the main thread
// only, so the lists need no lock. Each keeps at most kKept frames; the pool is never
// torn down, since frames may be freed during static destruction.
struct FramePool {
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kBuckets = 32;  // frames up to 2 KB
    static constexpr std::size_t kKept = 64;
    struct Free {
        Free* next;
    };
    Free* heads[kBuckets] = {};
    std::size_t counts[kBuckets] = {};

    static std::size_t Bucket(std::size_t size) { return (size + kGrain - 1) / kGrain; }
};

// Frames made with the pool for the small routines a race starts at once (one or two per
// racer at the start signal), so a first race does not make them mid-race.
constexpr std::size_t kWarmBuckets = 12;  // frames up to 768 bytes
constexpr std::size_t kWarmFrames = 16;

FramePool& Pool() {
    static FramePool* pool = [] {
        auto* p = new FramePool;
        if (kPoolFrames)
            for (std::size_t b = 0; b < kWarmBuckets; ++b)
                for (std::size_t i = 0; i < kWarmFrames; ++i) {
                    auto* frame =
                        static_cast<FramePool::Free*>(::operator new((b + 1) * FramePool::kGrain));
                    frame->next = p->heads[b];
                    p->heads[b] = frame;
                    ++p->counts[b];
                }
        return p;
    }();
    return *pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t bucket = FramePool::Bucket(size);
    // Under AddressSanitizer every frame is its own allocation, so a frame used after its
    // routine ended is still caught.
    if (!kPoolFrames || bucket == 0 || bucket > FramePool::kBuckets)
        return ::operator new(size);
    FramePool& pool = Pool();
    if (FramePool::Free* frame = pool.heads[bucket - 1]) {
        pool.heads[bucket - 1] = frame->next;
        --pool.counts[bucket - 1];
        return frame;
    }
    return ::operator new(bucket* FramePool::kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t bucket = FramePool::Bucket(size);
    if (!kPoolFrames || bucket == 0 || bucket > FramePool::kBuckets) {
        ::operator delete(frame);
        return;
    }
    FramePool& pool = Pool();
    if (pool.counts[bucket - 1] >= FramePool::kKept) {
        ::operator delete(frame);
        return;
    }
    auto* free = static_cast<FramePool::Free*>(frame);
    free->next = pool.heads[bucket - 1];
    pool.heads[bucket - 1] = free;
    ++pool.counts[bucket - 1];
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    h.promise().wait = wait;
    h.promise().suspendedFrame = Time::FrameCount();
}
}  // namespace detail

namespace {
// A routine's frame owns the routine it is awaiting, so freeing the root frees the chain.
void DestroyChain(Routine::Handle root) {
    if (root)
        root.destroy();
}
Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child)
        h = h.promise().child;
    return h;
}
}  // namespace

RoutineRunner::RoutineRunner() {
    entries_.reserve(256);  // a level's routines, so starting one seldom moves the list
    Pool();
}

RoutineRunner::~RoutineRunner() {
    StopAll();
}

RoutineId RoutineRunner::Start(Component* owner, Routine routine) {
    if (!routine.Valid())
        return 0;
    const RoutineId id = nextId_++;
    entries_.push_back({id, owner, routine.Release()});
    // The routine runs at once up to its first wait.
    Resume(entries_.size() - 1, entries_.back().root);
    Sweep();
    return id;
}

void RoutineRunner::Resume(std::size_t index, Routine::Handle innermost) {
    const RoutineId id = entries_[index].id;
    entries_[index].running = true;
    ++depth_;
    innermost.resume();
    --depth_;
    // entries_ may have grown (and moved) while the routine ran, but nothing is swept
    // while one runs, so the entry keeps its index.
    Entry* e = index < entries_.size() && entries_[index].id == id ? &entries_[index] : nullptr;
    for (std::size_t i = 0; !e && i < entries_.size(); ++i)
        if (entries_[i].id == id)
            e = &entries_[i];
    if (!e)
        return;
    e->running = false;
    // A finished child leaves its parent suspended right after the co_await.
    if (!e->dead && e->root.done())
        e->dead = true;
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id)
            e.dead = true;
    Sweep();
}

void RoutineRunner::StopOwner(const Component* owner) {
    bool any = false;
    for (auto& e : entries_)
        if (e.owner == owner && !e.dead)
            e.dead = any = true;
    if (any)
        Sweep();
}

void RoutineRunner::StopAll() {
    for (auto& e : entries_)
        e.dead = true;
    Sweep();
}

void RoutineRunner::Sweep() {
    if (depth_ > 0) {
        // Frames that are running cannot be freed yet; the outer call sweeps them.
        return;
    }
    auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
        if (!e.dead)
            return false;
        DestroyChain(e.root);
        return true;
    });
    entries_.erase(it, entries_.end());
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineRunner::Tick() {
    const std::int64_t frame = Time::FrameCount();
    const double dt = Time::DeltaTime();
    const double udt = Time::UnscaledDeltaTime();
    const std::size_t count = entries_.size();  // routines started now wait for next frame
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (entries_[i].dead)
            continue;
        Routine::Handle h = Innermost(entries_[i].root);
        auto& p = h.promise();
        if (p.suspendedFrame >= frame)
            continue;
        bool ready = false;
        switch (p.wait.kind) {
            case RoutineWait::Kind::NextFrame:
                ready = true;
                break;
            case RoutineWait::Kind::GameSeconds:
                p.wait.remaining -= dt;
                ready = p.wait.remaining <= 1e-6;
                break;
            case RoutineWait::Kind::RealSeconds:
                p.wait.remaining -= udt;
                ready = p.wait.remaining <= 1e-6;
                break;
            case RoutineWait::Kind::Until:
                ready = !p.wait.predicate || p.wait.predicate();
                break;
        }
        if (ready && !entries_[i].dead)
            Resume(i, h);
    }
    Sweep();
}

}  // namespace engine
