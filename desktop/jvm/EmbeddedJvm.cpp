/*
 * Creates the process's JVM through JNI, binds the bridge to it and collects what the JVM prints.
 * Start works under startMutex: it creates the JVM only while `vm` is null, then installs the JNI
 * checker if asked for, then binds the bridge through BindBridge. Output takes a separate path,
 * from the vfprintf hook or AppendJvmOutput through Capture into one buffer, which TakeOutput
 * empties.
 */
#include "desktop/jvm/EmbeddedJvm.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "desktop/jvm/JniChecker.h"
#include "desktop/jvm/JvmOutput.h"

#include "JavaClassPath.h"  // generated: STORE_JAVA_CLASSPATH
#include "storelayer/platform/java/EnvHook.h"
#include "storelayer/platform/java/JavaVM.h"

namespace store::desktop {
namespace {

// Guards `vm` and `bound`. Start holds it from its first test to its end, so two threads that both
// ask first cannot create two JVMs.
std::mutex startMutex;
JavaVM* vm = nullptr;
bool bound = false;  // the bridge was bound to `vm`; a failed binding is retried by Start

// Separate from startMutex because the JVM may print while Start is still inside JNI_CreateJavaVM;
// taking startMutex again on that thread would deadlock.
std::mutex outputMutex;
std::string& Output() {
    static auto* text = new std::string();  // never destroyed: the JVM may print at exit
    return *text;
}

void Capture(const std::string& text, FILE* stream) {
    {
        std::lock_guard lock(outputMutex);
        Output() += text;
    }
    std::fputs(text.c_str(), stream != nullptr ? stream : stderr);
}

jint JNICALL CaptureOutput(FILE* stream, const char* format, va_list args) {
    // vsnprintf uses up the va_list it is given, so the first attempt works on a copy and `args`
    // stays usable for the second.
    va_list copy;
    va_copy(copy, args);
    char buffer[1024];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length < 0) return length;
    std::string text;
    // A length of 1023 still fits the buffer with its terminating zero; 1024 does not and takes
    // the second pass, which needs 1025 bytes before the zero is cut off again.
    if (static_cast<std::size_t>(length) < sizeof buffer) {
        text.assign(buffer, static_cast<std::size_t>(length));
    } else {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(length));
    }
    Capture(text, stream);
    return length;
}

// Empty parts are dropped: "a::b:" gives a and b, and an empty list gives no parts.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = list.find(':', start);
        const std::string part =
            list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) parts.push_back(part);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

jobject SystemClassLoader(JNIEnv* env) {
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jmethodID get = loaderClass == nullptr
                        ? nullptr
                        : env->GetStaticMethodID(loaderClass, "getSystemClassLoader",
                                                 "()Ljava/lang/ClassLoader;");
    jobject loader = get == nullptr ? nullptr : env->CallStaticObjectMethod(loaderClass, get);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    if (loaderClass != nullptr) env->DeleteLocalRef(loaderClass);
    if (loader == nullptr) throw std::runtime_error("the JVM has no system class loader");
    return loader;
}

bool CheckerRequested() {
    const char* value = std::getenv("STORE_JNI_CHECK");
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

// Runs with startMutex held. `bound` is set only after Initialize returns, so if that throws, the
// next Start tries the binding again on the same JVM.
void BindBridge(JavaVM* created, JNIEnv* jvmEnv) {
    // The references made here go to the bridge: with the checker on they are made through
    // the checked environment too, so that it knows them.
    JNIEnv* env = java::detail::HookedEnv(jvmEnv);
    jobject loader = SystemClassLoader(env);
    try {
        store::java::Initialize(created, loader);
    } catch (...) {
        env->DeleteLocalRef(loader);
        throw;
    }
    env->DeleteLocalRef(loader);
    bound = true;
    // This thread made the JVM (or attached itself to it) and never detaches.
    store::java::ThreadStaysAttached();
}

}  // namespace

void AppendJvmOutput(const std::string& text) {
    Capture(text, stderr);
}

std::vector<std::string> EmbeddedJvm::ProjectClassPath() {
    return Split(STORE_JAVA_CLASSPATH);
}

JavaVM* EmbeddedJvm::Start(const JvmOptions& options) {
    std::lock_guard lock(startMutex);
    if (vm != nullptr) {
        if (!bound) {
            // A process gets one JVM: bind the bridge to the one that exists.
            JNIEnv* env = nullptr;
            if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
                throw std::runtime_error("cannot attach to the JVM");
            }
            BindBridge(vm, env);
        }
        return vm;
    }

    std::string classPath = "-Djava.class.path=";
    bool first = true;
    for (const auto& list : {ProjectClassPath(), options.classPath}) {
        for (const auto& entry : list) {
            if (!first) classPath += ':';
            classPath += entry;
            first = false;
        }
    }
    std::vector<std::string> texts{classPath};
    if (options.checkJni) texts.emplace_back("-Xcheck:jni");
    for (const auto& option : options.options) texts.push_back(option);

    std::vector<JavaVMOption> jvmOptions;
    // Each option points into the characters of a string in `texts`, so `texts` must not grow or
    // change from here until the JVM is created.
    for (auto& text : texts) jvmOptions.push_back({text.data(), nullptr});
    jvmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CaptureOutput)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(jvmOptions.size());
    args.options = jvmOptions.data();
    // With JNI_FALSE, an option the JVM does not know makes the creation fail instead of being
    // skipped.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* created = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        throw std::runtime_error("cannot create the JVM");
    }
    vm = created;  // it exists from here on, even if binding the bridge fails
    // Must come before BindBridge, which asks HookedEnv for the environment and would otherwise
    // make the bridge's references through the unchecked one.
    if (options.jniChecker || CheckerRequested()) JniChecker::Install(env);
    BindBridge(created, env);
    return vm;
}

bool EmbeddedJvm::Started() {
    std::lock_guard lock(startMutex);
    return vm != nullptr;
}

std::string EmbeddedJvm::TakeOutput() {
    std::lock_guard lock(outputMutex);
    std::string text;
    text.swap(Output());
    return text;
}

}  // namespace store::desktop
