#pragma once

// The JNI checker's view of threads and references: for each thread the environment its
// native code is handed and the stack of its local reference frames; for every reference the
// checked code was given, what kind it is and whether it is still alive.

#include <jni.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace store::desktop::jnicheck {

struct ThreadState;

// The environment the checked code gets: the checked function table first, as JNI wants it.
struct CheckedEnv {
    const JNINativeInterface_* functions;
    JNIEnv* real;
    ThreadState* thread;
};

enum class FrameKind : std::uint8_t { Base, Native, Pushed };

// A frame of local references: the thread's base frame (until it detaches), a native method
// Java called, or a PushLocalFrame. Pushed frames count against their native frame's limit.
struct Frame {
    std::uint64_t serial = 0;
    FrameKind kind = FrameKind::Base;
    Frame* budget = nullptr;  // the base or native frame whose limit this frame's locals use
    int live = 0;             // live locals counted against this frame (a budget frame's)
    std::vector<jobject> refs;
    std::size_t compactAt = 4096;
};

struct ThreadState {
    CheckedEnv env{};
    std::uint32_t id = 0;
    std::string name;
    std::vector<std::unique_ptr<Frame>> frames;
    // A call into Java whose exception the code has not checked yet (HotSpot's own check of
    // this is lost behind the checker, which asks the JVM itself; it is kept here).
    const char* uncheckedCall = nullptr;
    int critical = 0;  // open Get*Critical regions

    Frame& Top() { return *frames.back(); }
    Frame* FindFrame(std::uint64_t serial);
};

enum class RefKind : std::uint8_t { Local, Global, Weak };
enum class RefState : std::uint8_t { Live, Deleted, FrameEnded };

struct RefInfo {
    RefKind kind = RefKind::Local;
    RefState state = RefState::Live;
    std::int8_t isClass = -1;  // -1: not known yet
    std::uint32_t thread = 0;  // locals: the thread that made it
    std::uint64_t frame = 0;   // locals: the serial of the frame that holds it
};

// The state of the calling thread, made on first use from its JVM environment.
ThreadState& CurrentThread(JNIEnv* real, const JNINativeInterface_* table);
// The state of the calling thread if it has one.
ThreadState* CurrentThreadOrNull();
// The name of the thread with that id, for messages.
std::string ThreadName(std::uint32_t id);

void PushFrame(ThreadState& thread, FrameKind kind);
// Ends the top frame: its locals are gone.
void PopFrame(ThreadState& thread);

// What the checker knows of a reference; none for one it never saw made (an argument Java
// passed to a native method, a reference made before the checker).
std::optional<RefInfo> FindRef(jobject ref);
void PutRef(jobject ref, const RefInfo& info);
void SetRefState(jobject ref, RefState state);
void SetRefIsClass(jobject ref, bool isClass);

// A new local reference of the top frame; returns the live count of its native frame.
int AddLocal(ThreadState& thread, jobject ref, std::int8_t isClass);
// A local of this thread deleted by DeleteLocalRef.
void DeleteLocal(ThreadState& thread, jobject ref, const RefInfo& info);

}  // namespace store::desktop::jnicheck
