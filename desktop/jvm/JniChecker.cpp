#include "desktop/jvm/JniChecker.h"

#include <atomic>

#include "desktop/jvm/JniCheckMembers.h"
#include "desktop/jvm/JniCheckTable.h"
#include "desktop/jvm/JniCheckThreads.h"
#include "storelayer/platform/java/EnvHook.h"

namespace store::desktop {
namespace {

using namespace jnicheck;

std::atomic<bool> installed{false};

JNIEnv* ThreadEnv(JNIEnv* jvmEnv) {
    ThreadState& thread = CurrentThread(jvmEnv, CheckedFunctions());
    if (thread.env.real != jvmEnv) {
        // Detached and attached again: the JVM's environment is a new one, its locals are gone.
        while (!thread.frames.empty()) PopFrame(thread);
        thread.env.real = jvmEnv;
        thread.uncheckedCall = nullptr;
        thread.critical = 0;
        PushFrame(thread, FrameKind::Base);
    }
    return reinterpret_cast<JNIEnv*>(&thread.env);
}

JNIEnv* EnterNative(JNIEnv* jvmEnv) {
    JNIEnv* env = ThreadEnv(jvmEnv);
    PushFrame(*reinterpret_cast<CheckedEnv*>(env)->thread, FrameKind::Native);
    return env;
}

// Back to Java: the native frame's locals, and those of frames it pushed and left, are gone.
void LeaveNative(JNIEnv* env) {
    ThreadState& thread = *reinterpret_cast<CheckedEnv*>(env)->thread;
    while (thread.frames.size() > 1 && thread.Top().kind == FrameKind::Pushed) PopFrame(thread);
    if (thread.frames.size() > 1 && thread.Top().kind == FrameKind::Native) PopFrame(thread);
    thread.uncheckedCall = nullptr;  // Java sees the exception, if any
}

const java::EnvHook hook{&ThreadEnv, &EnterNative, &LeaveNative};

}  // namespace

void JniChecker::Install(JNIEnv* env) {
    if (installed.exchange(true)) return;
    InstallMembers(env);
    java::SetEnvHook(&hook);
}

bool JniChecker::Installed() {
    return installed.load();
}

}  // namespace store::desktop
