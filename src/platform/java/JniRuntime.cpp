/*
 * Binds a JVM to the process and hands out what the bridge needs to call it: an environment per
 * thread, a cache of classes and ids, and further classes by name. Initialize completes the cache
 * and registers the natives before it publishes cache and VM in two atomics, which Cache and Env
 * read, throwing while they are null. EnvOf finds the environment of a thread, attaching the
 * thread if the VM does not know it; a pthread key detaches it when it ends. Once the exit flag is
 * set, the release helpers report that no reference can be released.
 */
#include "platform/java/JniRuntime.h"

#include <pthread.h>
#include <sys/prctl.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "platform/java/ClassRegistry.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaExceptions.h"
#include "platform/java/JavaVM.h"
#include "platform/java/JniStrings.h"
#include "platform/java/LocalRef.h"

namespace store::java {
namespace detail {
// Takes the cache as an argument because it runs before the cache is published, when Cache() would
// still throw on a first binding.
void RegisterBridgeNatives(JNIEnv* env, const JniCache& cache);
}  // namespace detail

namespace {

// Initialize sets the cache before the VM, so a thread that gets its environment through a newly
// bound VM finds the cache as well.
std::atomic<JavaVM*> boundVm{nullptr};
std::atomic<const detail::JniCache*> boundCache{nullptr};
// Set by an exit handler: once static destruction has begun, references are left to the
// dying process instead of calling into a JVM that may be gone.
std::atomic<bool> exiting{false};

// The value in each thread is the VM to detach from. It stays null in threads the bridge did not
// attach, and pthreads skips DetachThread for those.
pthread_key_t detachKey;
std::once_flag detachKeyOnce;

// The environment of a thread the bridge attached itself: it stays valid until the bridge
// detaches the thread, so it needs no GetEnv per call. Threads attached by others are asked
// each time, since their owners may detach them.
struct AttachedEnv {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
};
thread_local AttachedEnv attached;

// Runs when a thread that the bridge attached ends: detaches it from the VM it was attached
// to, also when the bridge has been unbound since.
void DetachThread(void* vm) {
    // The stored environment is dead after the detach, so it is cleared first. If a later
    // thread-exit handler asks for an environment, EnvOf attaches the thread again and sets the
    // key again, and pthreads can then run this once more.
    attached = AttachedEnv{};
    if (vm != nullptr && !exiting.load()) {
        static_cast<JavaVM*>(vm)->DetachCurrentThread();
    }
}

void MarkExiting() {
    exiting.store(true);
}

// For a thread that GetEnv reported as detached. As a daemon it does not hold up DestroyJavaVM,
// which waits for the non-daemon threads.
JNIEnv* Attach(JavaVM* vm) {
    std::call_once(detachKeyOnce, [] { pthread_key_create(&detachKey, DetachThread); });
    // PR_GET_NAME writes at most 16 bytes, terminator included, so the zeroed 17 end in a null.
    // The Java thread gets the native thread's name.
    char name[17] = {};
    prctl(PR_GET_NAME, name, 0, 0, 0);
    JavaVMAttachArgs args{JNI_VERSION_1_6, name, nullptr};
    JNIEnv* env = nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**.
    const jint rc = vm->AttachCurrentThreadAsDaemon(&env, &args);
#else
    const jint rc = vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args);
#endif
    if (rc != JNI_OK || env == nullptr) throw JavaError("cannot attach this thread to the JVM");
    // Set only after a successful attach: the non-null value makes pthreads call DetachThread at
    // the end of the thread. Android aborts the process when a thread exits still attached.
    pthread_setspecific(detachKey, vm);
    attached = AttachedEnv{vm, env};
    return env;
}

// vm must not be null: in a thread the bridge has not attached, attached.vm is null too and would
// match, returning a null environment. On a new native thread the first call goes through GetEnv,
// JNI_EDETACHED and Attach, and the second returns at the first test. On a Java thread GetEnv
// answers JNI_OK each time.
JNIEnv* EnvOf(JavaVM* vm) {
    if (attached.vm == vm) return attached.env;
    void* env = nullptr;
    const jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
    if (rc == JNI_EDETACHED) return Attach(vm);
    throw JavaError("the JVM does not offer JNI 1.6");
}

// Returns a global reference that the caller owns. NewStringUTF reads modified UTF-8, which is the
// same as plain text for the ASCII names passed here. The pending exception is checked after each
// step because most JNI calls are not allowed while there is one.
jclass GlobalClass(JNIEnv* env, jobject loader, jmethodID loadClass, const char* name) {
    detail::LocalRef<jstring> jname(env, env->NewStringUTF(name));
    detail::ThrowIfPending(env);
    detail::LocalRef<jobject> cls(env, env->CallObjectMethod(loader, loadClass, jname.get()));
    detail::ThrowIfPending(env);
    return detail::NewGlobalAs(env, static_cast<jclass>(cls.get()));
}

// A failed lookup leaves an error pending, which is thrown here as a JavaException, so no null id
// gets into the cache. While no cache is bound, ThrowIfPending cannot describe the error and
// reports a plain java.lang.Throwable without a message.
jmethodID Method(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID id = env->GetMethodID(cls, name, signature);
    detail::ThrowIfPending(env);
    return id;
}

jfieldID Field(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jfieldID id = env->GetFieldID(cls, name, signature);
    detail::ThrowIfPending(env);
    return id;
}

jmethodID StaticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID id = env->GetStaticMethodID(cls, name, signature);
    detail::ThrowIfPending(env);
    return id;
}

// Returns a local reference, which the caller has to release.
jobject DefaultLoader(JNIEnv* env) {
    detail::LocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
    detail::ThrowIfPending(env);
    jmethodID system =
        StaticMethod(env, loaderClass.get(), "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = env->CallStaticObjectMethod(loaderClass.get(), system);
    detail::ThrowIfPending(env);
    return loader;
}

// Fills the cache in order of dependency: the loader, loadClass, the classes, then the ids looked
// up on them. The classes are held by global references, since other threads use them after this
// call and an id is valid only while its class stays loaded. A failed load or id lookup throws, so
// Initialize does not publish a partly filled cache.
const detail::JniCache* BuildCache(JNIEnv* env, jobject applicationClassLoader) {
    auto* c = new detail::JniCache();
    // Holds the system loader's local reference until the end of the function, past the point
    // where NewGlobal reads it.
    detail::LocalRef<jobject> fallback(
        env, applicationClassLoader == nullptr ? DefaultLoader(env) : nullptr);
    if (applicationClassLoader == nullptr) applicationClassLoader = fallback.get();
    c->appLoader = detail::NewGlobal(env, applicationClassLoader);
    {
        // ClassLoader has to come from FindClass: loading it through the loader would need
        // loadClass, which is an id of this very class.
        detail::LocalRef<jclass> cl(env, env->FindClass("java/lang/ClassLoader"));
        detail::ThrowIfPending(env);
        c->classLoader = detail::NewGlobalAs(env, cl.get());
    }
    c->loadClass =
        Method(env, c->classLoader, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    // On a natively attached thread FindClass searches the system loader, which on Android does
    // not see the application's own classes, such as those in com.storelayer.bridge. The
    // application's loader finds both these and the java.lang ones.
    const auto load = [&](const char* name) {
        return GlobalClass(env, c->appLoader, c->loadClass, name);
    };
    c->classClass = load("java.lang.Class");
    c->objectClass = load("java.lang.Object");
    c->stringClass = load("java.lang.String");
    c->integerClass = load("java.lang.Integer");
    c->booleanClass = load("java.lang.Boolean");
    c->longClass = load("java.lang.Long");
    c->floatClass = load("java.lang.Float");
    c->doubleClass = load("java.lang.Double");
    c->shortClass = load("java.lang.Short");
    c->byteClass = load("java.lang.Byte");
    c->noSuchFieldErrorClass = load("java.lang.NoSuchFieldError");
    c->noSuchFieldExceptionClass = load("java.lang.NoSuchFieldException");
    c->numberClass = load("java.lang.Number");
    c->runnableClass = load("java.lang.Runnable");
    c->methodClass = load("java.lang.reflect.Method");
    c->fieldClass = load("java.lang.reflect.Field");
    c->handlerClass = load("com.storelayer.bridge.NativeInvocationHandler");
    c->nativeRunnableClass = load("com.storelayer.bridge.NativeRunnable");
    c->cleanerClass = load("com.storelayer.bridge.NativeCleaner");
    c->throwablesClass = load("com.storelayer.bridge.Throwables");
    c->nativeExceptionClass = load("com.storelayer.bridge.NativeException");
    c->systemClass = load("java.lang.System");
    {
        // loadClass accepts no name for int[], so the class is taken from an empty array.
        detail::LocalRef<jintArray> ints(env, env->NewIntArray(0));
        detail::LocalRef<jclass> cls(env, env->GetObjectClass(ints.get()));
        c->intArrayClass = detail::NewGlobalAs(env, cls.get());
    }

    c->forName = StaticMethod(env, c->classClass, "forName",
                              "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    c->classGetName = Method(env, c->classClass, "getName", "()Ljava/lang/String;");
    c->classGetMethods = Method(env, c->classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
    c->classGetConstructors =
        Method(env, c->classClass, "getConstructors", "()[Ljava/lang/reflect/Constructor;");
    c->classGetField =
        Method(env, c->classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    c->classIsPrimitive = Method(env, c->classClass, "isPrimitive", "()Z");
    c->methodGetName = Method(env, c->methodClass, "getName", "()Ljava/lang/String;");
    c->methodGetParameterTypes =
        Method(env, c->methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
    c->methodGetReturnType = Method(env, c->methodClass, "getReturnType", "()Ljava/lang/Class;");
    c->methodGetModifiers = Method(env, c->methodClass, "getModifiers", "()I");
    c->methodIsBridge = Method(env, c->methodClass, "isBridge", "()Z");
    {
        // A local reference is enough: Constructor is a boot class, which is not unloaded, so the
        // id stays valid.
        detail::LocalRef<jclass> ctor(env, env->FindClass("java/lang/reflect/Constructor"));
        detail::ThrowIfPending(env);
        c->constructorGetParameterTypes =
            Method(env, ctor.get(), "getParameterTypes", "()[Ljava/lang/Class;");
    }
    c->fieldGetType = Method(env, c->fieldClass, "getType", "()Ljava/lang/Class;");
    c->fieldGetModifiers = Method(env, c->fieldClass, "getModifiers", "()I");
    c->integerValueOf = StaticMethod(env, c->integerClass, "valueOf", "(I)Ljava/lang/Integer;");
    c->booleanValueOf = StaticMethod(env, c->booleanClass, "valueOf", "(Z)Ljava/lang/Boolean;");
    c->longValueOf = StaticMethod(env, c->longClass, "valueOf", "(J)Ljava/lang/Long;");
    c->floatValueOf = StaticMethod(env, c->floatClass, "valueOf", "(F)Ljava/lang/Float;");
    c->doubleValueOf = StaticMethod(env, c->doubleClass, "valueOf", "(D)Ljava/lang/Double;");
    c->numberIntValue = Method(env, c->numberClass, "intValue", "()I");
    c->numberLongValue = Method(env, c->numberClass, "longValue", "()J");
    c->numberFloatValue = Method(env, c->numberClass, "floatValue", "()F");
    c->numberDoubleValue = Method(env, c->numberClass, "doubleValue", "()D");
    c->booleanBooleanValue = Method(env, c->booleanClass, "booleanValue", "()Z");
    // ThrowIfPending reads the returned array by position: 0 is the class name, 1 the message, 2
    // the trace.
    c->describeThrowable = StaticMethod(env, c->throwablesClass, "describe",
                                        "(Ljava/lang/Throwable;)[Ljava/lang/String;");
    c->createProxy =
        StaticMethod(env, c->handlerClass, "create", "(Ljava/lang/Class;J)Ljava/lang/Object;");
    // JRunnable::JavaObject passes its handle through a variadic JNI call, so the argument there
    // must be a jlong to match the J.
    c->createRunnable =
        StaticMethod(env, c->nativeRunnableClass, "create", "(J)Ljava/lang/Runnable;");
    c->identityHashCode =
        StaticMethod(env, c->systemClass, "identityHashCode", "(Ljava/lang/Object;)I");
    // These fields are private, but JNI reads them all the same. On a Java runtime without them
    // the lookup throws and Initialize fails.
    c->integerValue = Field(env, c->integerClass, "value", "I");
    c->booleanValue = Field(env, c->booleanClass, "value", "Z");
    c->longValue = Field(env, c->longClass, "value", "J");
    c->floatValue = Field(env, c->floatClass, "value", "F");
    c->doubleValue = Field(env, c->doubleClass, "value", "D");
    c->nativeExceptionInit =
        Method(env, c->nativeExceptionClass, "<init>", "(Ljava/lang/String;)V");
    return c;
}

// Classes by dotted name, loaded once through the application class loader.
struct ClassTable {
    std::shared_mutex mutex;
    // Holds plain pointers, so clearing the map frees no ClassInfo.
    std::unordered_map<std::string, const detail::ClassInfo*> classes;
};

ClassTable& Classes() {
    static auto* table = new ClassTable();  // never destroyed: used during teardown
    return *table;
}

}  // namespace

// A null class loader stands for the system one. If a step before the two stores throws, the
// published VM and cache stay as they were. A second call replaces both and leaves the old cache
// allocated for threads that still read it.
void Initialize(JavaVM* vm, jobject applicationClassLoader) {
    if (vm == nullptr) throw JavaError("no Java VM to bind");
    static std::once_flag exitHook;
    // Exit handlers and static destructors run in reverse order of registration, so statics
    // constructed before the first Initialize are destroyed after the flag is set, and those
    // constructed later while it is still false.
    std::call_once(exitHook, [] { std::atexit(MarkExiting); });
    JNIEnv* env = EnvOf(vm);
    const detail::JniCache* cache = BuildCache(env, applicationClassLoader);
    detail::RegisterBridgeNatives(env, *cache);
    boundCache.store(cache);
    boundVm.store(vm);
}

void Shutdown() {
    // The cache stays allocated: a call still running on another thread may read it.
    boundVm.store(nullptr);
    boundCache.store(nullptr);
    // A later Initialize may bring another class loader, so names have to be looked up afresh.
    std::unique_lock lock(Classes().mutex);
    Classes().classes.clear();
}

bool Available() {
    return boundVm.load() != nullptr && !exiting.load();
}

// Looks at the binding but not at the exit flag, unlike Available and EnvForRelease.
JNIEnv* Env() {
    JavaVM* vm = boundVm.load(std::memory_order_acquire);
    if (vm == nullptr) throw JavaError("no Java environment");
    return EnvOf(vm);
}

namespace detail {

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

// An exception leaving a noexcept function would end the process, so a failed attach becomes null
// too, and the caller has to skip the release.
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
        // The lock covers just the lookup. Loading may run the application's own class loader
        // code, which can call back into the bridge, so no table lock is held during it.
        std::shared_lock lock(table.mutex);
        auto it = table.classes.find(name);
        if (it != table.classes.end()) return it->second;
    }
    // "[Ljava.lang.String;" takes the forName branch and "java.lang.String" the loadClass one.
    // Neither runs static initializers; forName is told so by JNI_FALSE.
    LocalRef<jstring> jname(env, ToJavaString(env, name));
    // loadClass does not know array classes; Class.forName through the same loader does.
    LocalRef<jobject> cls(
        env, name.starts_with('[')
                 ? env->CallStaticObjectMethod(cache.classClass, cache.forName, jname.get(),
                                               JNI_FALSE, cache.appLoader)
                 : env->CallObjectMethod(cache.appLoader, cache.loadClass, jname.get()));
    // A name that fails is not remembered, so the next call tries to load it again.
    ThrowIfPending(env);
    const ClassInfo* info = InternClass(env, static_cast<jclass>(cls.get()));
    std::unique_lock lock(table.mutex);
    // Two threads can miss the same name and both load it. emplace keeps the entry that came
    // first, and both return that one.
    return table.classes.emplace(std::move(name), info).first->second;
}

jclass LoadClass(JNIEnv* env, std::string_view dottedName) {
    return LoadClassInfo(env, dottedName)->cls;
}

}  // namespace detail
}  // namespace store::java
