#pragma once

// What the JNI checker knows of each method and field id: recorded where the id is obtained
// (GetMethodID, FromReflectedMethod, GetFieldID, ...) from Java's reflection, once per id. The
// classes the checks need (declaring classes, parameter and field types) are kept in one Java
// array held by a single global reference, so that the checker adds no JNI references of its
// own while the code under test runs (tests count them).

#include <jni.h>

#include <string>
#include <vector>

namespace store::desktop::jnicheck {

struct Param {
    char code = 'I';   // the descriptor's first letter; 'L' for any reference
    int slot = -1;     // the parameter's class; -1 when any object fits (java.lang.Object)
    std::string type;  // as Java writes it
};

struct MemberRecord {
    bool method = true;
    bool isStatic = false;
    bool constructor = false;
    std::string owner;  // the declaring class, as Java writes it
    std::string name;
    std::string signature;  // methods: "(...)R"; fields: the type's descriptor
    char code = 'V';        // the return or field type's letter; 'L' for any reference
    std::string type;       // the return or field type, as Java writes it
    int ownerSlot = -1;     // -1: java.lang.Object, of which every object is an instance
    int typeSlot = -1;      // fields: the field's class; -1 for primitives and Object
    std::vector<Param> params;

    // "java.lang.Object.hashCode()I", "int java.lang.String.count" for messages.
    std::string Describe() const;
};

// Prepares the checker's reflection (on the JVM's thread that creates it).
void InstallMembers(JNIEnv* real);

// The record of an id; null when the checker has not seen it. A field id is looked up for an
// object (instance access) or a class (static access): HotSpot gives fields of unrelated
// classes the same id.
const MemberRecord* FindMethod(jmethodID id);
const MemberRecord* FindField(JNIEnv* real, jfieldID id, jobject obj, jclass cls);

// Records an id (or returns its record) from Java's reflection; `cls` is a class the id
// belongs to.
const MemberRecord& RecordMethod(JNIEnv* real, jclass cls, jmethodID id, bool isStatic);
const MemberRecord& RecordField(JNIEnv* real, jclass cls, jfieldID id, bool isStatic);
const MemberRecord& RecordReflectedMethod(JNIEnv* real, jmethodID id, jobject reflected);
const MemberRecord& RecordReflectedField(JNIEnv* real, jfieldID id, jobject reflected);

// Whether `obj` is an instance of the class in `slot`, or `cls` is that class or a subclass.
bool IsInstance(JNIEnv* real, jobject obj, int slot);
bool IsSubclass(JNIEnv* real, jclass cls, int slot);

// Whether `obj` is a java.lang.Class.
bool IsClassObject(JNIEnv* real, jobject obj);
// The name of a class, and of the class of an object, as Java writes them.
std::string ClassName(JNIEnv* real, jclass cls);
std::string ClassOf(JNIEnv* real, jobject obj);
// What toString says of an object (a pending exception's text).
std::string Text(JNIEnv* real, jobject obj);

}  // namespace store::desktop::jnicheck
