/*
 * Builds and keeps records of methods and fields by JNI id, asking Java reflection for a member's
 * owner, name, types and modifiers. InstallMembers has to run first, because it fills the shared
 * `reflection` state that the reflection calls here read without a lock. RecordMethod and
 * RecordField turn an id into a reflected object, and the record built from it goes into a map
 * that FindMethod and FindField read. Records refer to classes by slot numbers in one Java array,
 * which IsInstance and IsSubclass read back.
 */
#include "desktop/jvm/JniCheckMembers.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "desktop/jvm/JniCheckReport.h"

namespace store::desktop::jnicheck {
namespace {

constexpr jint kStatic = 0x0008;  // java.lang.reflect.Modifier.STATIC
// Slot numbers run from 0 to 65535; once they are used up StoreClass gives -1, which the type
// tests read as "anything fits".
constexpr jsize kSlots = 1 << 16;

// The array keeps its classes reachable, so a slot stays valid once it is filled. A record can
// then outlive the local references it was built from and needs no global reference per class.
// InstallMembers sets the ids; after that only `used` and the array's elements change.
struct Reflection {
    jobjectArray slots = nullptr;  // the one global reference: the classes the checks use
    std::atomic<jsize> used{0};
    jmethodID getName = nullptr;            // Class
    jmethodID getDeclaringClass = nullptr;  // Member
    jmethodID memberName = nullptr;         // Member
    jmethodID getModifiers = nullptr;       // Member
    jmethodID getParameterTypes = nullptr;  // Executable
    jmethodID getReturnType = nullptr;      // Method
    jmethodID getType = nullptr;            // Field
    jmethodID toString = nullptr;           // Object
    int constructorSlot = -1;               // java.lang.reflect.Constructor
};
Reflection reflection;

// Readers share the lock and writers hold it alone. Entries are not removed, and the unique_ptr
// keeps each record at one address when the map grows, so references handed out stay valid after
// the lock is released.
struct MethodRecords {
    std::shared_mutex mutex;
    std::unordered_map<jmethodID, std::unique_ptr<const MemberRecord>> byId;
};
MethodRecords& Methods() {
    static auto* records = new MethodRecords();  // used until the process ends
    return *records;
}

// HotSpot's id of an instance field is its offset in the object: fields of unrelated classes
// share ids. Each id keeps the records of all its fields; the receiver or class picks one.
struct FieldRecords {
    std::shared_mutex mutex;
    std::unordered_map<jfieldID, std::vector<std::unique_ptr<const MemberRecord>>> byId;
};
FieldRecords& Fields() {
    static auto* records = new FieldRecords();
    return *records;
}

std::vector<const MemberRecord*> FieldsOf(jfieldID id) {
    FieldRecords& records = Fields();
    std::shared_lock lock(records.mutex);
    std::vector<const MemberRecord*> found;
    auto it = records.byId.find(id);
    if (it != records.byId.end()) {
        for (const auto& record : it->second) found.push_back(record.get());
    }
    return found;
}

// Reflection inside the checker must not fail; if it does, the checker cannot go on.
void Checked(JNIEnv* real, const char* what) {
    if (!real->ExceptionCheck()) return;
    real->ExceptionDescribe();
    real->ExceptionClear();
    Fatal(what, "the JNI checker's own reflection failed");
}

std::string Utf(JNIEnv* real, jstring text) {
    if (text == nullptr) return "null";
    const char* chars = real->GetStringUTFChars(text, nullptr);
    std::string out = chars != nullptr ? chars : "";
    if (chars != nullptr) real->ReleaseStringUTFChars(text, chars);
    return out;
}

// For calls that are not expected to throw: a Java exception ends in Fatal through Checked. Text
// calls toString directly because that may throw.
jobject CallObject(JNIEnv* real, jobject target, jmethodID method) {
    jobject result = real->CallObjectMethod(target, method);
    Checked(real, "reflection");
    return result;
}

// Turns what Class.getName returns into a JNI descriptor: int gives I, and java.lang.String gives
// Ljava/lang/String; with its semicolon. Array names such as [Ljava.lang.String; already have the
// descriptor's form except for the dots.
std::string Descriptor(const std::string& javaName) {
    static const std::unordered_map<std::string, std::string> primitives = {
        {"int", "I"},   {"long", "J"},  {"boolean", "Z"}, {"byte", "B"}, {"char", "C"},
        {"short", "S"}, {"float", "F"}, {"double", "D"},  {"void", "V"}};
    if (auto it = primitives.find(javaName); it != primitives.end()) return it->second;
    std::string slashed = javaName;
    for (char& c : slashed)
        if (c == '.') c = '/';
    return javaName.starts_with('[') ? slashed : "L" + slashed + ";";
}

// A Java name as it reads in a message: arrays as "int[]".
std::string Readable(const std::string& javaName) {
    if (!javaName.starts_with('[')) return javaName;
    std::size_t depth = 0;
    while (depth < javaName.size() && javaName[depth] == '[') ++depth;
    std::string element = javaName.substr(depth);
    static const std::unordered_map<char, std::string> primitives = {
        {'I', "int"},  {'J', "long"},  {'Z', "boolean"}, {'B', "byte"},
        {'C', "char"}, {'S', "short"}, {'F', "float"},   {'D', "double"}};
    if (element.size() == 1) {
        element = primitives.at(element[0]);
    } else if (element.starts_with('L') && element.ends_with(';')) {
        element = element.substr(1, element.size() - 2);
    }
    for (std::size_t i = 0; i < depth; ++i) element += "[]";
    return element;
}

char CodeOf(const std::string& descriptor) {
    return descriptor[0] == '[' ? 'L' : descriptor[0];
}

// Does not look for the class first, so a class that several records name takes a slot for each.
// fetch_add gives each caller a slot of its own without a lock.
int StoreClass(JNIEnv* real, jobject cls) {
    const jsize slot = reflection.used.fetch_add(1);
    if (slot >= kSlots) {
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true)) Warn("WARNING: the JNI checker's class table is full");
        return -1;
    }
    real->SetObjectArrayElement(reflection.slots, slot, cls);
    Checked(real, "SetObjectArrayElement");
    return slot;
}

// A class the records refer to: its slot (none for java.lang.Object) and its Java name.
struct ClassFacts {
    std::string name;
    std::string descriptor;
    int slot = -1;
};
ClassFacts Facts(JNIEnv* real, jobject cls) {
    ClassFacts facts;
    facts.name = ClassName(real, static_cast<jclass>(cls));
    facts.descriptor = Descriptor(facts.name);
    const char code = facts.descriptor[0];
    // Primitives have no class an object could be tested against, and every object fits
    // java.lang.Object; both keep slot -1 and use no room in the table.
    if ((code == 'L' || code == '[') && facts.name != "java.lang.Object") {
        facts.slot = StoreClass(real, cls);
    }
    return facts;
}

const MemberRecord& KeepMethod(jmethodID id, std::unique_ptr<MemberRecord> record) {
    MethodRecords& records = Methods();
    std::unique_lock lock(records.mutex);
    // If two threads built a record for the same id, try_emplace keeps the first and the second is
    // dropped, so both get the same reference.
    return *records.byId.try_emplace(id, std::move(record)).first->second;
}

// A field's record, unless one for the same field is there already.
const MemberRecord& KeepField(jfieldID id, std::unique_ptr<MemberRecord> record) {
    FieldRecords& records = Fields();
    std::unique_lock lock(records.mutex);
    auto& list = records.byId[id];
    for (const auto& known : list) {
        if (known->owner == record->owner && known->name == record->name &&
            known->signature == record->signature) {
            return *known;
        }
    }
    list.push_back(std::move(record));
    return *list.back();
}

// The declaring class, name and modifiers of a reflected member.
void MemberFacts(JNIEnv* real, jobject reflected, MemberRecord& record) {
    jobject owner = CallObject(real, reflected, reflection.getDeclaringClass);
    const ClassFacts facts = Facts(real, owner);
    record.owner = facts.name;
    record.ownerSlot = facts.slot;
    real->DeleteLocalRef(owner);
    auto name = static_cast<jstring>(CallObject(real, reflected, reflection.memberName));
    record.name = Utf(real, name);
    real->DeleteLocalRef(name);
    const jint modifiers = real->CallIntMethod(reflected, reflection.getModifiers);
    Checked(real, "reflection");
    // A public static member has modifiers 0x0009, and 0x0009 & 0x0008 is not zero; plain public
    // is 0x0001 and reads as an instance member.
    record.isStatic = (modifiers & kStatic) != 0;
}

}  // namespace

std::string MemberRecord::Describe() const {
    if (method) return owner + "." + name + signature;
    return type + " " + owner + "." + name;
}

// Looks ids up through Member and Executable where it can: Method, Constructor and Field share
// Member, and the first two share Executable, so one id serves them all. A lookup that throws ends
// in Fatal.
void InstallMembers(JNIEnv* real) {
    const auto method = [&](const char* cls, const char* name, const char* signature) {
        jclass c = real->FindClass(cls);
        Checked(real, cls);
        jmethodID id = real->GetMethodID(c, name, signature);
        Checked(real, name);
        real->DeleteLocalRef(c);
        return id;
    };
    reflection.getName = method("java/lang/Class", "getName", "()Ljava/lang/String;");
    reflection.getDeclaringClass =
        method("java/lang/reflect/Member", "getDeclaringClass", "()Ljava/lang/Class;");
    reflection.memberName = method("java/lang/reflect/Member", "getName", "()Ljava/lang/String;");
    reflection.getModifiers = method("java/lang/reflect/Member", "getModifiers", "()I");
    reflection.getParameterTypes =
        method("java/lang/reflect/Executable", "getParameterTypes", "()[Ljava/lang/Class;");
    reflection.getReturnType =
        method("java/lang/reflect/Method", "getReturnType", "()Ljava/lang/Class;");
    reflection.getType = method("java/lang/reflect/Field", "getType", "()Ljava/lang/Class;");
    reflection.toString = method("java/lang/Object", "toString", "()Ljava/lang/String;");

    jclass objectClass = real->FindClass("java/lang/Object");
    Checked(real, "FindClass");
    jobjectArray slots = real->NewObjectArray(kSlots, objectClass, nullptr);
    Checked(real, "NewObjectArray");
    // Has to be set before the StoreClass call below, which writes into the array. The global
    // reference keeps the array alive once the local one is deleted.
    reflection.slots = static_cast<jobjectArray>(real->NewGlobalRef(slots));
    real->DeleteLocalRef(slots);
    real->DeleteLocalRef(objectClass);
    jclass constructor = real->FindClass("java/lang/reflect/Constructor");
    Checked(real, "FindClass");
    reflection.constructorSlot = StoreClass(real, constructor);
    real->DeleteLocalRef(constructor);
}

const MemberRecord* FindMethod(jmethodID id) {
    MethodRecords& records = Methods();
    std::shared_lock lock(records.mutex);
    auto it = records.byId.find(id);
    return it == records.byId.end() ? nullptr : it->second.get();
}

// An id with a single record is answered without testing obj or cls, so a mismatch is left to the
// caller. With several records, obj decides if it is given and cls otherwise: if one id stands for
// a field of A and a field of an unrelated B, a receiver of type B picks B's.
const MemberRecord* FindField(JNIEnv* real, jfieldID id, jobject obj, jclass cls) {
    const std::vector<const MemberRecord*> found = FieldsOf(id);
    if (found.size() <= 1) return found.empty() ? nullptr : found.front();
    for (const MemberRecord* record : found) {
        if (obj != nullptr ? IsInstance(real, obj, record->ownerSlot)
                           : IsSubclass(real, cls, record->ownerSlot)) {
            return record;
        }
    }
    // None fits: the checks fail on the field obtained last, most likely the one meant.
    return found.back();
}

// Asks reflection only while the id has no record; later calls return the stored one after a
// lookup. cls must have the method and isStatic must match it, as ToReflectedMethod requires.
const MemberRecord& RecordMethod(JNIEnv* real, jclass cls, jmethodID id, bool isStatic) {
    if (const MemberRecord* known = FindMethod(id)) return *known;
    jobject reflected = real->ToReflectedMethod(cls, id, isStatic ? JNI_TRUE : JNI_FALSE);
    Checked(real, "ToReflectedMethod");
    const MemberRecord& record = RecordReflectedMethod(real, id, reflected);
    real->DeleteLocalRef(reflected);
    return record;
}

const MemberRecord& RecordReflectedMethod(JNIEnv* real, jmethodID id, jobject reflected) {
    if (const MemberRecord* known = FindMethod(id)) return *known;
    auto record = std::make_unique<MemberRecord>();
    MemberFacts(real, reflected, *record);
    record->constructor = IsInstance(real, reflected, reflection.constructorSlot);
    // Reflection names a constructor after its class, while JNI knows it as <init>.
    if (record->constructor) record->name = "<init>";
    auto types =
        static_cast<jobjectArray>(CallObject(real, reflected, reflection.getParameterTypes));
    const jsize count = real->GetArrayLength(types);
    record->signature = "(";
    for (jsize i = 0; i < count; ++i) {
        jobject type = real->GetObjectArrayElement(types, i);
        Checked(real, "GetObjectArrayElement");
        const ClassFacts facts = Facts(real, type);
        real->DeleteLocalRef(type);
        record->params.push_back(Param{CodeOf(facts.descriptor), facts.slot, Readable(facts.name)});
        record->signature += facts.descriptor;
    }
    real->DeleteLocalRef(types);
    record->signature += ")";
    if (record->constructor) {
        record->type = "void";
        record->signature += "V";
    } else {
        jobject type = CallObject(real, reflected, reflection.getReturnType);
        const std::string name = ClassName(real, static_cast<jclass>(type));
        real->DeleteLocalRef(type);
        record->type = Readable(name);
        record->signature += Descriptor(name);
    }
    record->code = CodeOf(record->signature.substr(record->signature.find(')') + 1));
    return KeepMethod(id, std::move(record));
}

const MemberRecord& RecordField(JNIEnv* real, jclass cls, jfieldID id, bool isStatic) {
    // The id alone is not enough, because unrelated classes can share it. A known record is taken
    // for this field only if cls passes the test against its owner; otherwise reflection is asked.
    for (const MemberRecord* known : FieldsOf(id)) {
        if (IsSubclass(real, cls, known->ownerSlot)) return *known;
    }
    jobject reflected = real->ToReflectedField(cls, id, isStatic ? JNI_TRUE : JNI_FALSE);
    Checked(real, "ToReflectedField");
    const MemberRecord& record = RecordReflectedField(real, id, reflected);
    real->DeleteLocalRef(reflected);
    return record;
}

// Unlike RecordReflectedMethod, it does not return early for a known id, since that id may stand
// for another class's field; KeepField decides once the owner, name and signature are known.
const MemberRecord& RecordReflectedField(JNIEnv* real, jfieldID id, jobject reflected) {
    auto record = std::make_unique<MemberRecord>();
    record->method = false;
    MemberFacts(real, reflected, *record);
    jobject type = CallObject(real, reflected, reflection.getType);
    const ClassFacts facts = Facts(real, type);
    real->DeleteLocalRef(type);
    record->signature = facts.descriptor;
    record->code = CodeOf(facts.descriptor);
    record->type = Readable(facts.name);
    record->typeSlot = facts.slot;
    return KeepField(id, std::move(record));
}

bool IsInstance(JNIEnv* real, jobject obj, int slot) {
    // A slot of -1 sets no condition, and null fits every reference type, so both pass.
    if (slot < 0 || obj == nullptr) return true;
    jobject cls = real->GetObjectArrayElement(reflection.slots, slot);
    const bool result = real->IsInstanceOf(obj, static_cast<jclass>(cls)) == JNI_TRUE;
    real->DeleteLocalRef(cls);
    return result;
}

bool IsSubclass(JNIEnv* real, jclass cls, int slot) {
    if (slot < 0) return true;
    jobject owner = real->GetObjectArrayElement(reflection.slots, slot);
    const bool result = real->IsAssignableFrom(cls, static_cast<jclass>(owner)) == JNI_TRUE;
    real->DeleteLocalRef(owner);
    return result;
}

bool IsClassObject(JNIEnv* real, jobject obj) {
    // The class of a Class object is java.lang.Class, the one class that is its own class.
    jclass cls = real->GetObjectClass(obj);
    // For a string object, cls is String and meta is Class, so they differ; for String.class both
    // are Class. obj must not be null.
    jclass meta = real->GetObjectClass(cls);
    const bool result = real->IsSameObject(cls, meta) == JNI_TRUE;
    real->DeleteLocalRef(meta);
    real->DeleteLocalRef(cls);
    return result;
}

std::string ClassName(JNIEnv* real, jclass cls) {
    auto name = static_cast<jstring>(CallObject(real, cls, reflection.getName));
    std::string text = Utf(real, name);
    real->DeleteLocalRef(name);
    return text;
}

std::string ClassOf(JNIEnv* real, jobject obj) {
    jclass cls = real->GetObjectClass(obj);
    std::string name = Readable(ClassName(real, cls));
    real->DeleteLocalRef(cls);
    return name;
}

std::string Text(JNIEnv* real, jobject obj) {
    // toString runs the object's own Java code and may throw. The exception is then cleared,
    // because most JNI calls are not allowed while one is pending, and the class name takes the
    // place of the text. A null result reads as "null".
    auto text = static_cast<jstring>(real->CallObjectMethod(obj, reflection.toString));
    if (real->ExceptionCheck()) {
        real->ExceptionClear();
        return ClassOf(real, obj);
    }
    std::string out = Utf(real, text);
    real->DeleteLocalRef(text);
    return out;
}

}  // namespace store::desktop::jnicheck
