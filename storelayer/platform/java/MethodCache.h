#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "storelayer/platform/java/CallTypes.h"
#include "storelayer/platform/java/ClassRegistry.h"

namespace store::java::detail {

// What a call is known by, apart from its arguments.
struct CallSite {
    const ClassInfo* cls;
    CallType type;
    Kind result;
    std::string_view name;
};

// The arguments' part of the key a choice is cached under: one letter per argument, its kind
// or, for a reference kind passing null, a letter of its own; and the class records of the
// object and proxy arguments, whose run-time classes decide which overloads fit. The arrays
// are the caller's.
struct ArgumentKey {
    static constexpr char kNullLetter = '0';

    static constexpr char Letter(Kind kind, bool null) {
        return null ? kNullLetter : static_cast<char>('a' + static_cast<int>(kind));
    }

    const char* letters;
    std::size_t arity;
    const ClassInfo* const* classes;
    std::size_t classCount;
};

// A resolution as the table keeps it, with its name and the class records of its key in text
// that stays valid for good, for a thread's front to point at; no resolution when none has
// been made.
struct CachedResolution {
    const Resolution* resolution = nullptr;
    const char* name = nullptr;
    const char* classBytes = nullptr;  // the argument classes' records, as in KeyClass
};

// The class record i of a cached key's classes.
inline const ClassInfo* KeyClass(const char* classBytes, std::size_t i) {
    const ClassInfo* cls = nullptr;
    std::memcpy(&cls, classBytes + i * sizeof cls, sizeof cls);
    return cls;
}

// The resolution for (call site, arguments, result kind) if it has been made: the table shared
// by all threads, behind a reader-writer lock. Repeated calls of the quick way are answered by
// the calling thread's front (FastCall.cpp) and come here once per shape.
CachedResolution FindResolution(const CallSite& site, const ArgumentKey& key);

// Remembers a resolution (a miss too) and returns the one kept: another thread may have
// stored one first.
CachedResolution StoreResolution(const CallSite& site, const ArgumentKey& key,
                                 std::unique_ptr<Resolution> resolution);

}  // namespace store::java::detail
