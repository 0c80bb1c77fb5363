/*
 * Keeps the checker's records of threads, local frames and references. A thread's state is made on
 * its first CurrentThread call and freed by a pthread key destructor; its frames form a stack
 * whose top receives new locals. Reference records live in process-wide shards, each under its own
 * mutex, and name their frame by serial. Ending a frame or deleting a local changes the record's
 * state but keeps the record, so later use of a dead reference can be told from one never seen.
 */
#include "desktop/jvm/JniCheckThreads.h"

#include <pthread.h>
#include <sys/prctl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace store::desktop::jnicheck {
namespace {

// References in shards, so that threads working on their own locals rarely meet on a lock.
struct Shard {
    std::mutex mutex;
    std::unordered_map<jobject, RefInfo> refs;
};
constexpr std::size_t kShards = 64;

std::array<Shard, kShards>& Shards() {
    static auto* shards = new std::array<Shard, kShards>();  // used until the process ends
    return *shards;
}

Shard& ShardOf(jobject ref) {
    const auto bits = reinterpret_cast<std::uintptr_t>(ref);
    // Drops the low three bits so that handles 8 bytes apart spread out: 0x1000 gives 512, shard
    // 0, and 0x1008 gives 513, shard 1.
    return Shards()[(bits >> 3) % kShards];
}

// Starts at 1, so the default frame 0 in a RefInfo matches no frame.
std::atomic<std::uint64_t> frameSerials{1};

struct Names {
    std::mutex mutex;
    // Takes index 0, so real thread ids start at 1. Names are never removed, which keeps an ended
    // thread's id printable.
    std::vector<std::string> names{"(none)"};
};
Names& ThreadNames() {
    static auto* names = new Names();
    return *names;
}

// A plain pointer, so that it can be read in the destructors of other thread keys too.
thread_local ThreadState* current = nullptr;
pthread_key_t endKey;
std::once_flag endKeyOnce;

// The thread ends: every local it still held is gone.
void EndThread(void* state) {
    auto* thread = static_cast<ThreadState*>(state);
    while (!thread->frames.empty()) PopFrame(*thread);
    if (current == thread) current = nullptr;
    delete thread;
}

// Drops the frame's list entries of references that are no longer its live locals, so that a
// long-lived frame (an attached thread's) does not grow with every local it ever made.
void Compact(Frame& frame) {
    std::vector<jobject> kept;
    for (jobject ref : frame.refs) {
        const std::optional<RefInfo> info = FindRef(ref);
        // The handle may since have been deleted or recorded again for another frame, so the
        // serial must match too.
        if (info && info->kind == RefKind::Local && info->state == RefState::Live &&
            info->frame == frame.serial) {
            kept.push_back(ref);
        }
    }
    frame.refs = std::move(kept);
    // Doubling keeps the rescans rare: 5000 survivors put the next one at 10000 entries, 100
    // survivors at 4096.
    frame.compactAt = std::max<std::size_t>(4096, 2 * frame.refs.size());
}

}  // namespace

Frame* ThreadState::FindFrame(std::uint64_t serial) {
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if ((*it)->serial == serial) return it->get();
    }
    return nullptr;
}

ThreadState& CurrentThread(JNIEnv* real, const JNINativeInterface_* table) {
    if (current != nullptr) return *current;
    std::call_once(endKeyOnce, [] { pthread_key_create(&endKey, EndThread); });
    auto* thread = new ThreadState();
    thread->env = CheckedEnv{table, real, thread};
    char name[17] = {};
    prctl(PR_GET_NAME, name, 0, 0, 0);
    thread->name = name;
    {
        Names& names = ThreadNames();
        std::lock_guard lock(names.mutex);
        // The id is the index the name is about to get, so both steps need the same lock.
        thread->id = static_cast<std::uint32_t>(names.names.size());
        names.names.push_back(thread->name);
    }
    PushFrame(*thread, FrameKind::Base);
    current = thread;
    // The destructor runs only for threads whose key value is not null.
    pthread_setspecific(endKey, thread);
    return *thread;
}

ThreadState* CurrentThreadOrNull() {
    return current;
}

std::string ThreadName(std::uint32_t id) {
    Names& names = ThreadNames();
    std::lock_guard lock(names.mutex);
    return id < names.names.size() ? "\"" + names.names[id] + "\"" : "(unknown)";
}

void PushFrame(ThreadState& thread, FrameKind kind) {
    auto frame = std::make_unique<Frame>();
    frame->serial = frameSerials.fetch_add(1, std::memory_order_relaxed);
    frame->kind = kind;
    // A pushed frame shares the budget of the one below, so nested pushes all reach the same base
    // or native frame. The pointer stays valid because frames are heap objects and the budget
    // frame lies lower in the stack.
    frame->budget =
        kind == FrameKind::Pushed && !thread.frames.empty() ? thread.Top().budget : frame.get();
    thread.frames.push_back(std::move(frame));
}

void PopFrame(ThreadState& thread) {
    Frame& frame = thread.Top();
    for (jobject ref : frame.refs) {
        Shard& shard = ShardOf(ref);
        std::lock_guard lock(shard.mutex);
        auto it = shard.refs.find(ref);
        if (it == shard.refs.end()) continue;
        RefInfo& info = it->second;
        // The handle may now belong to a newer frame or be another kind of reference; that record
        // must stay untouched.
        if (info.kind != RefKind::Local || info.frame != frame.serial) continue;
        if (info.state == RefState::Live) {
            info.state = RefState::FrameEnded;
            // A budget frame's count goes away with it, but a pushed frame has to give its locals
            // back.
            if (frame.budget != &frame) --frame.budget->live;
        }
    }
    thread.frames.pop_back();
}

// Returns a copy, since the record may change once the lock is released.
std::optional<RefInfo> FindRef(jobject ref) {
    Shard& shard = ShardOf(ref);
    std::lock_guard lock(shard.mutex);
    auto it = shard.refs.find(ref);
    if (it == shard.refs.end()) return std::nullopt;
    return it->second;
}

void PutRef(jobject ref, const RefInfo& info) {
    Shard& shard = ShardOf(ref);
    std::lock_guard lock(shard.mutex);
    shard.refs.insert_or_assign(ref, info);
}

void SetRefState(jobject ref, RefState state) {
    Shard& shard = ShardOf(ref);
    std::lock_guard lock(shard.mutex);
    auto it = shard.refs.find(ref);
    if (it != shard.refs.end()) it->second.state = state;
}

void SetRefIsClass(jobject ref, bool isClass) {
    Shard& shard = ShardOf(ref);
    std::lock_guard lock(shard.mutex);
    auto it = shard.refs.find(ref);
    if (it != shard.refs.end()) it->second.isClass = isClass ? 1 : 0;
}

int AddLocal(ThreadState& thread, jobject ref, std::int8_t isClass) {
    Frame& frame = thread.Top();
    RefInfo info;
    info.kind = RefKind::Local;
    info.isClass = isClass;
    info.thread = thread.id;
    info.frame = frame.serial;
    std::optional<RefInfo> before;
    {
        Shard& shard = ShardOf(ref);
        std::lock_guard lock(shard.mutex);
        auto [it, inserted] = shard.refs.try_emplace(ref, info);
        if (!inserted) {
            before = it->second;
            it->second = info;
        }
    }
    // The JVM reuses the slot of a local whose frame ended without the checker seeing it (a
    // native method of the JVM's own): that one no longer counts.
    if (before && before->kind == RefKind::Local && before->state == RefState::Live &&
        before->thread == thread.id) {
        // Finds nothing if the old frame has been popped, and then no count needs correcting.
        if (Frame* old = thread.FindFrame(before->frame)) --old->budget->live;
    }
    frame.refs.push_back(ref);
    // Runs after the shard lock is released, because Compact locks shards through FindRef and
    // std::mutex is not recursive. The new record is already stored, so its entry survives.
    if (frame.refs.size() >= frame.compactAt) Compact(frame);
    // With 3 live locals in a native frame, the first local of a frame pushed on it returns 4.
    return ++frame.budget->live;
}

void DeleteLocal(ThreadState& thread, jobject ref, const RefInfo& info) {
    SetRefState(ref, RefState::Deleted);
    // Lowers the count on every call, so info must describe a local that was still live. The
    // handle stays in the frame's list, where PopFrame skips it as not live.
    if (Frame* frame = thread.FindFrame(info.frame)) --frame->budget->live;
}

}  // namespace store::desktop::jnicheck
