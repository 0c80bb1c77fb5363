#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storelayer/platform/java/PublicApi.h"

namespace store::desktop {

// Android's public API as its signature files list it (api/current.txt of the Android
// framework, signature format 2.0), or the part of one that desktop/android/api holds. Type
// names are read as Java source writes them, generics erased: "java.lang.String[]".
class AndroidApiList {
  public:
    struct Member {
        std::string name;  // empty for a constructor
        std::vector<std::string> parameters;
        std::string type;  // return or field type
        bool isStatic = false;
        bool isFinal = false;
        bool isAbstract = false;
    };
    struct Class {
        std::string name;
        bool isInterface = false;
        bool isAbstract = false;
        std::string superclass;  // empty for interfaces and java.lang.Object
        std::vector<std::string> interfaces;
        std::vector<Member> constructors;
        std::multimap<std::string, Member> methods;
        std::map<std::string, Member> fields;
    };

    // Reads a signature file; throws std::runtime_error naming the file and line it cannot
    // read.
    static AndroidApiList Parse(std::string_view text, std::string_view source);
    static AndroidApiList Load(const std::string& path);

    const Class* Find(std::string_view className) const;

    // Empty when Android has the use as the desktop saw it, else why not: a class, member or
    // static/final/type that Android's list lacks, or, for a by-name call, an overload of the
    // same name and arity on Android that the desktop did not offer (a phone might choose it
    // or find the call ambiguous).
    std::string Check(const java::ApiUse& use) const;

    // Empty when a class declared as described (kind, abstract, superclass, interfaces) has
    // that shape on Android, or may have it: every interface given must be one of Android's.
    std::string CheckShape(const Class& desktop) const;

    const std::string& Source() const { return source_; }

  private:
    const Member* FindMethod(const Class& start, const std::string& name,
                             const std::vector<std::string>& parameters) const;
    const Member* FindField(const Class& start, const std::string& name) const;
    std::vector<std::vector<std::string>> Overloads(const std::string& className,
                                                    const java::ApiUse& use) const;
    // The class and its supertypes in the list, each once, nearest first; java.lang.Object
    // last, also for interfaces (their instances are objects).
    std::vector<const Class*> Hierarchy(const Class& start) const;

    std::string source_;
    std::map<std::string, Class, std::less<>> classes_;
};

// Makes Android's list in desktop/android/api the API reference of the bridge's public-API
// check (java::SetApiReference): with the check on, a by-name use of a platform member that
// the list lacks fails at the call. Loaded once per process.
void UseAndroidApiList();

// The list UseAndroidApiList installs.
const AndroidApiList& BundledAndroidApiList();

// For tests: makes `list` the reference while it lives, then the bundled list again. The list
// must outlive it.
class ScopedApiList {
  public:
    explicit ScopedApiList(const AndroidApiList& list);
    ~ScopedApiList();
    ScopedApiList(const ScopedApiList&) = delete;
    ScopedApiList& operator=(const ScopedApiList&) = delete;
};

}  // namespace store::desktop
