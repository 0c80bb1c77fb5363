/*
 * Compares the Java classes and methods the layer relies on with those the running app contains.
 * Contract() parses the declaration table into classes and methods, Missing() looks them up
 * through Java reflection, and ReportMissing() turns the result into at most one error line.
 * CheckStoreBridge() reduces that to a yes or no. Exceptions raised while looking pass out of
 * Missing() and stop in ReportMissing().
 */
#include "storelayer/javabridge/StoreBridge.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "storelayer/platform/FailureLog.h"
#include "storelayer/platform/Log.h"
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JClassRef.h"
#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/JavaError.h"

namespace store::storebridge {
namespace {

// Name, parameter count and whether static: how the contract tells one method from another.
using Signature = std::tuple<std::string, std::int32_t, bool>;

// "public [static] <type> <name>(<type> <parameter>, ...)" as a method of the contract; a
// constructor ("public <Class>(...)") is none. The declarations use no generic types, so the
// commas count the parameters.
std::optional<Method> MethodOf(const JavaDeclaration& declared) {
    // The InitBaseSDK declaration shows the steps: the head is "public static void InitBaseSDK",
    // the name is what follows its last space, and one comma between the parentheses means two
    // parameters, giving {InitBaseSDK, 2, true}.
    const std::string_view text = declared.declaration;
    const auto open = text.find('(');
    const std::string_view head = text.substr(0, open);
    const std::string_view name = head.substr(head.rfind(' ') + 1);
    // A constructor is recognised by its name being the last segment of the class name, as
    // SplashADBridge is.
    if (name == declared.className.substr(declared.className.rfind('.') + 1)) return std::nullopt;
    const std::string_view parameters = text.substr(open + 1, text.find(')') - open - 1);
    const int count =
        parameters.empty()
            ? 0
            : 1 + static_cast<int>(std::count(parameters.begin(), parameters.end(), ','));
    // The spaces around "static" make it match only as a separate word. The name is a view into
    // the declaration, so the result is valid only as long as that text; the table's literals last
    // for the whole program.
    return Method{name, count, head.find(" static ") != std::string_view::npos};
}

// The public methods of a class, inherited ones included, through reflection.
std::set<Signature> PublicMethods(const JClassRef& javaClass) {
    // Objects.requireNonNull hands back its argument: the class object, as an object handle.
    const JObjectRef classObject =
        JClassRef("java.util.Objects").CallStatic<JObjectRef>("requireNonNull", {javaClass});
    // The method list is a Java array held as a plain object handle, so its length and elements
    // are read through the reflection helper class.
    const JClassRef arrays("java.lang.reflect.Array");
    const JClassRef modifiers("java.lang.reflect.Modifier");
    const JObjectRef methods = classObject.Call<JObjectRef>("getMethods");
    const std::int32_t count = arrays.CallStatic<std::int32_t>("getLength", {methods});
    std::set<Signature> found;
    for (std::int32_t i = 0; i < count; ++i) {
        const JObjectRef method = arrays.CallStatic<JObjectRef>("get", {methods, i});
        const std::optional<std::string> name = method.Call<std::optional<std::string>>("getName");
        const std::int32_t parameters = arrays.CallStatic<std::int32_t>(
            "getLength", {method.Call<JObjectRef>("getParameterTypes")});
        const bool isStatic =
            modifiers.CallStatic<bool>("isStatic", {method.Call<std::int32_t>("getModifiers")});
        // Overloads that differ only in their parameter types collapse into one entry, so a
        // changed type with the same count goes unnoticed by the comparison.
        found.emplace(name.value_or(""), parameters, isStatic);
    }
    return found;
}

}  // namespace

const std::vector<Class>& Contract() {
    // Built on the first call and then shared; the language makes concurrent first calls wait for
    // a single initialisation.
    static const std::vector<Class> contract = [] {
        std::vector<Class> classes;
        for (const JavaDeclaration& declared : kJavaDeclarations) {
            // The entries of one class need not be adjacent in the table (ShowAD and DestroyAD
            // come after all the LoadAD lines), so the class is searched for by name.
            auto owner = std::find_if(classes.begin(), classes.end(), [&](const Class& known) {
                return known.name == declared.className;
            });
            // A constructor line is enough to add its class. Inserting can move the vector's
            // storage, so owner is taken from the returned iterator.
            if (owner == classes.end())
                owner = classes.insert(classes.end(), {declared.className, {}});
            if (const std::optional<Method> method = MethodOf(declared))
                owner->methods.push_back(*method);
        }
        // The listener interfaces the layer implements: their classes must be there.
        for (const std::string_view name :
             {kSdkInitCallback, kVInitCallback, kVivoAccountCallback, kVivoExitCallback,
              kVivoRealNameInfoCallback, kBannerListener, kInterstitialListener,
              kNativeExpressListener, kRewardVideoListener, kSplashListener})
            classes.push_back({name, {}});
        return classes;
    }();
    return contract;
}

std::vector<std::string> Missing(const std::vector<Class>& contract) {
    std::vector<std::string> missing;
    for (const Class& wanted : contract) {
        JClassRef javaClass;
        // Only the class lookup is inside the try, so a JavaException from the later reflection
        // calls is not mistaken for an absent class.
        try {
            javaClass = JClassRef(wanted.name);
        } catch (const JavaException&) {
            // The class loader threw: the class is not there. Anything else means Java cannot
            // be looked at and reaches the caller.
            missing.emplace_back(wanted.name);
            // An absent class gives one entry; its methods are not listed as well.
            continue;
        }
        // With no methods to compare, it is enough that the class loads, and the reflection calls
        // are spared.
        if (wanted.methods.empty()) continue;
        const std::set<Signature> methods = PublicMethods(javaClass);
        for (const Method& method : wanted.methods) {
            if (methods.count({std::string(method.name), method.parameters, method.isStatic}))
                continue;
            // An absent InitADSDK would read "static
            // com.my.vivos.sdk.bridge.VivoSDKInitializer.InitADSDK(4)".
            std::string entry = method.isStatic ? "static " : "";
            entry.append(wanted.name).append(".").append(method.name);
            entry.append("(").append(std::to_string(method.parameters)).append(")");
            missing.push_back(std::move(entry));
        }
    }
    return missing;
}

bool CheckStoreBridge(const std::vector<Class>& contract) {
    // False covers two cases: something is missing, or the check itself failed.
    const auto missing = ReportMissing(contract, {});
    return missing && missing->empty();
}

std::optional<std::vector<std::string>> ReportMissing(const std::vector<Class>& contract,
                                                      std::string_view advice) {
    constexpr std::string_view kPrefix = "Store bridge incomplete, missing: ";
    std::vector<std::string> missing;
    try {
        missing = Missing(contract);
    } catch (...) {
        LogFailure("Store bridge could not be checked: ", std::current_exception());
        // No value means Java could not be examined, which callers must keep apart from an empty
        // list, meaning that nothing is missing.
        return std::nullopt;
    }
    if (missing.empty()) return missing;
    std::string line(kPrefix);
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (i > 0) line += ", ";
        line += missing[i];
    }
    line += advice;
    LogError(line);
    return missing;
}

}  // namespace store::storebridge
