#include "storelayer/platform/java/JniRuntime.h"

#include <pthread.h>
#include <sys/prctl.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "storelayer/platform/java/ClassRegistry.h"
#include "storelayer/platform/java/EnvHook.h"
#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaExceptions.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/JniStrings.h"
#include "storelayer/platform/java/LocalRef.h"
#include "storelayer/platform/java/PublicApi.h"

namespace store::java {
namespace detail {
void RegisterBridgeNatives(JNIEnv* env, const JniCache& cache);
}  // namespace detail

namespace {

std::atomic<JavaVM*> boundVm{nullptr};
std::atomic<const detail::JniCache*> boundCache{nullptr};
// Set by an exit handler: once static destruction has begun, references are left to the
// dying process instead of calling into a JVM that may be gone.
std::atomic<bool> exiting{false};

pthread_key_t detachKey;
std::once_flag detachKeyOnce;

// This thread's environment, kept for threads known to stay attached (the bridge attached
// them itself, or their owner said so: ThreadStaysAttached), so that Env() is one read of it.
// Threads attached by others are asked each time, since their owners may detach them.
struct ThreadEnv {
    JavaVM* attachedTo = nullptr;  // the VM this thread stays attached to, with its environment
    JNIEnv* jvmEnv = nullptr;
    JavaVM* keptFor = nullptr;  // `env` is the one to use with this VM and this hook
    const EnvHook* hook = nullptr;
    JNIEnv* env = nullptr;
};
constinit thread_local ThreadEnv threadEnv{};

// Runs when a thread that the bridge attached ends: detaches it from the VM it was attached
// to, also when the bridge has been unbound since.
void DetachThread(void* vm) {
    threadEnv = ThreadEnv{};
    if (vm != nullptr && !exiting.load()) {
        static_cast<JavaVM*>(vm)->DetachCurrentThread();
    }
}

void MarkExiting() {
    exiting.store(true);
}

JNIEnv* Attach(JavaVM* vm) {
    std::call_once(detachKeyOnce, [] { pthread_key_create(&detachKey, DetachThread); });
    char name[17] = {};
    prctl(PR_GET_NAME, name, 0, 0, 0);
    JavaVMAttachArgs args{JNI_VERSION_1_6, name, nullptr};
    JNIEnv* env = nullptr;
#ifdef __ANDROID__
    const jint rc = vm->AttachCurrentThreadAsDaemon(&env, &args);
#else
    const jint rc = vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args);
#endif
    if (rc != JNI_OK || env == nullptr) throw JavaError("cannot attach this thread to the JVM");
    pthread_setspecific(detachKey, vm);
    threadEnv = ThreadEnv{vm, env};
    return env;
}

JNIEnv* JvmEnvOf(JavaVM* vm) {
    if (threadEnv.attachedTo == vm) return threadEnv.jvmEnv;
    void* env = nullptr;
    const jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
    if (rc == JNI_EDETACHED) return Attach(vm);
    throw JavaError("the JVM does not offer JNI 1.6");
}

// This thread's environment as the bridge uses it (through a checking tool's hook, if set),
// kept for the next call when the thread stays attached.
JNIEnv* EnvOf(JavaVM* vm) {
    JNIEnv* jvmEnv = JvmEnvOf(vm);
    const EnvHook* hook = detail::installedHook.load(std::memory_order_acquire);
    JNIEnv* env = hook == nullptr ? jvmEnv : hook->thread(jvmEnv);
    if (threadEnv.attachedTo == vm) {
        threadEnv.keptFor = vm;
        threadEnv.hook = hook;
        threadEnv.env = env;
    }
    return env;
}

// The system class loader, for a binding without an application loader off Android.
jobject SystemLoader(JNIEnv* env) {
    detail::LocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
    detail::ThrowIfPending(env);
    jmethodID system = env->GetStaticMethodID(loaderClass.get(), "getSystemClassLoader",
                                              "()Ljava/lang/ClassLoader;");
    detail::ThrowIfPending(env);
    jobject loader = env->CallStaticObjectMethod(loaderClass.get(), system);
    detail::ThrowIfPending(env);
    return loader;
}

// The class path as the JVM was given it, through plain JNI; empty when unknown.
std::string ClassPathText(JNIEnv* env) {
    std::string text;
    detail::LocalRef<jclass> system(env, env->FindClass("java/lang/System"));
    jmethodID get = system ? env->GetStaticMethodID(system.get(), "getProperty",
                                                    "(Ljava/lang/String;)Ljava/lang/String;")
                           : nullptr;
    detail::LocalRef<jstring> key(env,
                                  get != nullptr ? env->NewStringUTF("java.class.path") : nullptr);
    if (key) {
        detail::LocalRef<jstring> value(
            env, static_cast<jstring>(env->CallStaticObjectMethod(system.get(), get, key.get())));
        if (!env->ExceptionCheck() && value) text = detail::FromJavaString(env, value.get());
    }
    env->ExceptionClear();
    return text;
}

// The class path with each entry that does not exist marked: a jar left out of the build or
// the package is the usual reason for a failed binding.
std::string MarkMissing(const std::string& classPath) {
    if (classPath.empty()) return "(empty)";
    std::string text;
    std::size_t start = 0;
    while (start <= classPath.size()) {
        std::size_t end = classPath.find(':', start);
        if (end == std::string::npos) end = classPath.size();
        const std::string entry = classPath.substr(start, end - start);
        if (!text.empty()) text += ':';
        text += entry;
        std::error_code ignored;
        if (!entry.empty() && !std::filesystem::exists(entry, ignored)) text += " (missing)";
        start = end + 1;
    }
    return text;
}

// What a failure inside Initialize reports: the Java class and message, and where the classes
// were looked for (the loader, which on Android names the APK, and the class path).
std::string BindFailure(JNIEnv* env, const JavaError& error, jobject loader) {
    std::string text = "cannot bind the Java bridge: ";
    if (const auto* java = dynamic_cast<const JavaException*>(&error)) {
        text += java->JavaClass();
        if (java->JavaMessage()) text += ": " + *java->JavaMessage();
    } else {
        text += error.what();
    }
    const std::optional<std::string> loaderText =
        loader == nullptr ? std::nullopt
                          : detail::PlainText(env, loader, "java/lang/Object", "toString");
    text += "; class loader " + loaderText.value_or("(unknown)");
    text += "; class path " + MarkMissing(ClassPathText(env));
    return text;
}

// The cache of one binding, filled from the lists of BridgeIds.h. Until it is finished, the
// references it took are released when it goes: a binding that fails part way leaks nothing.
class CacheBuilder {
  public:
    explicit CacheBuilder(JNIEnv* env) : env_(env), c_(std::make_unique<detail::JniCache>()) {}
    CacheBuilder(const CacheBuilder&) = delete;
    CacheBuilder& operator=(const CacheBuilder&) = delete;
    ~CacheBuilder() {
        if (!c_) return;
        detail::DeleteGlobal(env_, c_->appLoader);
#define STORE_RELEASE_CLASS(field, name) detail::DeleteGlobal(env_, c_->field);
        STORE_BRIDGE_CLASSES(STORE_RELEASE_CLASS)
#undef STORE_RELEASE_CLASS
    }

    // Fills the cache; on failure the destructor releases what it took.
    void Build(jobject loader) {
        c_->appLoader = detail::NewGlobal(env_, loader);
        if (c_->appLoader == nullptr) detail::ThrowIfPending(env_);
        LoadClasses();
        LoadMethods();
        CheckPublic();
    }

    const detail::JniCache& Get() const {
        return *c_;
    }
    const detail::JniCache* Finish() {
        return c_.release();
    }

  private:
    // java.lang.ClassLoader comes from the boot loader; every other class through the
    // application loader, as the bridge finds classes later.
    jclass Load(const char* dottedName) {
        if (c_->loadClass == nullptr) {
            detail::LocalRef<jclass> cls(env_, env_->FindClass("java/lang/ClassLoader"));
            detail::ThrowIfPending(env_);
            c_->loadClass =
                env_->GetMethodID(cls.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
            detail::ThrowIfPending(env_);
            return Global(cls.get());
        }
        detail::LocalRef<jstring> name(env_, env_->NewStringUTF(dottedName));
        detail::ThrowIfPending(env_);
        detail::LocalRef<jclass> cls(env_, static_cast<jclass>(env_->CallObjectMethod(
                                               c_->appLoader, c_->loadClass, name.get())));
        detail::ThrowIfPending(env_);
        return Global(cls.get());
    }

    jclass Global(jclass local) {
        jclass global = detail::NewGlobalAs(env_, local);
        if (global == nullptr) detail::ThrowIfPending(env_);
        return global;
    }

    jmethodID Method(jclass cls, const char* name, const char* signature, bool isStatic) {
        jmethodID id = isStatic ? env_->GetStaticMethodID(cls, name, signature)
                                : env_->GetMethodID(cls, name, signature);
        detail::ThrowIfPending(env_);
        return id;
    }

    void LoadClasses() {
#define STORE_LOAD_CLASS(field, name) c_->field = Load(name);
        STORE_BRIDGE_CLASSES(STORE_LOAD_CLASS)
#undef STORE_LOAD_CLASS
    }

    void LoadMethods() {
#define STORE_LOAD_METHOD(field, cls, name, signature) \
    c_->field = Method(c_->cls, name, signature, false);
#define STORE_LOAD_STATIC(field, cls, name, signature) \
    c_->field = Method(c_->cls, name, signature, true);
        STORE_BRIDGE_METHODS(STORE_LOAD_METHOD)
        STORE_BRIDGE_STATIC_METHODS(STORE_LOAD_STATIC)
#undef STORE_LOAD_METHOD
#undef STORE_LOAD_STATIC
    }

    // Android blocks what is not public on platform classes: with the check on, binding fails
    // here, on the desktop, rather than on a phone.
    void CheckPublic() {
        if (!PublicApiCheck()) return;
        const detail::JniCache& c = *c_;
#define STORE_CHECK_CLASS(field, name) detail::RequirePublicClass(env_, c, c.field, name);
        STORE_BRIDGE_CLASSES(STORE_CHECK_CLASS)
#undef STORE_CHECK_CLASS
#define STORE_CHECK_METHOD(field, cls, name, signature) \
    detail::RequirePublicMethod(env_, c, c.cls, c.field, false, Describe(c.cls, name, signature));
#define STORE_CHECK_STATIC(field, cls, name, signature) \
    detail::RequirePublicMethod(env_, c, c.cls, c.field, true, Describe(c.cls, name, signature));
        STORE_BRIDGE_METHODS(STORE_CHECK_METHOD)
        STORE_BRIDGE_STATIC_METHODS(STORE_CHECK_STATIC)
#undef STORE_CHECK_METHOD
#undef STORE_CHECK_STATIC
    }

    std::string Describe(jclass cls, const char* name, const char* signature) {
        return detail::ClassNameOf(env_, *c_, cls) + "." + name + signature;
    }

    JNIEnv* env_;
    std::unique_ptr<detail::JniCache> c_;
};

// Classes by dotted name, loaded once through the application class loader.
struct ClassTable {
    std::shared_mutex mutex;
    std::unordered_map<std::string, const detail::ClassInfo*> classes;
};

ClassTable& Classes() {
    static auto* table = new ClassTable();  // never destroyed: used during teardown
    return *table;
}

}  // namespace

void Initialize(JavaVM* vm, jobject applicationClassLoader) {
    detail::Bind(vm, applicationClassLoader, detail::kLoaderRequired);
}

void Shutdown() {
    // The cache stays allocated: a call still running on another thread may read it.
    boundVm.store(nullptr);
    boundCache.store(nullptr);
    std::unique_lock lock(Classes().mutex);
    Classes().classes.clear();
}

bool Available() {
    return boundVm.load() != nullptr && !exiting.load();
}

JNIEnv* Env() {
    JavaVM* vm = boundVm.load(std::memory_order_acquire);
    const ThreadEnv& kept = threadEnv;
    if (kept.keptFor == vm && vm != nullptr &&
        kept.hook == detail::installedHook.load(std::memory_order_acquire)) [[likely]]
        return kept.env;
    if (vm == nullptr) throw JavaError("no Java environment");
    return EnvOf(vm);
}

void ThreadStaysAttached() {
    JavaVM* vm = boundVm.load(std::memory_order_acquire);
    if (vm == nullptr) throw JavaError("no Java environment");
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) {
        throw JavaError("this thread is not attached to the JVM");
    }
    if (threadEnv.attachedTo != vm) threadEnv = ThreadEnv{vm, static_cast<JNIEnv*>(env)};
}

namespace detail {

void Bind(JavaVM* vm, jobject applicationClassLoader, bool loaderRequired) {
    if (vm == nullptr) throw JavaError("no Java VM to bind");
    if (applicationClassLoader == nullptr && loaderRequired) {
        throw JavaError(
            "cannot bind the Java bridge without the application's class loader: on Android the "
            "system class loader does not see the app's classes. Call store::java::OnLoad from "
            "JNI_OnLoad, or pass the class loader of one of the app's classes");
    }
    static std::once_flag exitHook;
    std::call_once(exitHook, [] { std::atexit(MarkExiting); });
    JNIEnv* env = EnvOf(vm);
    jobject systemLoader = nullptr;
    if (applicationClassLoader == nullptr) {
        try {
            systemLoader = SystemLoader(env);
        } catch (const JavaError& error) {
            throw JavaError(BindFailure(env, error, nullptr));
        }
    }
    const LocalRef<jobject> heldSystemLoader(env, systemLoader);
    const jobject loader = systemLoader != nullptr ? systemLoader : applicationClassLoader;
    const JniCache* cache = nullptr;
    try {
        CacheBuilder builder(env);
        builder.Build(loader);
        RegisterBridgeNatives(env, builder.Get());
        cache = builder.Finish();
    } catch (const JavaError& error) {
        throw JavaError(BindFailure(env, error, loader));
    }
    boundCache.store(cache);
    boundVm.store(vm);
    // Names now mean the classes of this binding's loader.
    std::unique_lock lock(Classes().mutex);
    Classes().classes.clear();
}

const JniCache& Cache() {
    const JniCache* cache = boundCache.load(std::memory_order_acquire);
    if (cache == nullptr) throw JavaError("no Java environment");
    return *cache;
}

bool Exiting() noexcept {
    return exiting.load();
}

bool CanRelease() noexcept {
    return boundVm.load() != nullptr && !exiting.load();
}

JNIEnv* EnvForRelease() noexcept {
    JavaVM* vm = boundVm.load();
    if (vm == nullptr || exiting.load()) return nullptr;
    try {
        return EnvOf(vm);
    } catch (...) {
        return nullptr;
    }
}

const ClassInfo* LoadClassInfo(JNIEnv* env, std::string_view dottedName) {
    const JniCache& cache = Cache();
    ClassTable& table = Classes();
    std::string name(dottedName);
    {
        std::shared_lock lock(table.mutex);
        auto it = table.classes.find(name);
        if (it != table.classes.end()) return it->second;
    }
    LocalRef<jstring> jname(env, ToJavaString(env, name));
    // loadClass does not know array classes; Class.forName through the same loader does.
    LocalRef<jobject> cls(
        env, name.starts_with('[')
                 ? env->CallStaticObjectMethod(cache.classClass, cache.forName, jname.get(),
                                               JNI_FALSE, cache.appLoader)
                 : env->CallObjectMethod(cache.appLoader, cache.loadClass, jname.get()));
    ThrowIfPending(env);
    RequirePublicClass(env, cache, static_cast<jclass>(cls.get()), name);
    const ClassInfo* info = InternClass(env, static_cast<jclass>(cls.get()));
    std::unique_lock lock(table.mutex);
    return table.classes.emplace(std::move(name), info).first->second;
}

jclass LoadClass(JNIEnv* env, std::string_view dottedName) {
    return LoadClassInfo(env, dottedName)->cls;
}

}  // namespace detail
}  // namespace store::java
