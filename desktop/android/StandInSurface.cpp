#include "desktop/android/StandInSurface.h"

#include <optional>
#include <sstream>
#include <stdexcept>

#include "storelayer/platform/java/JClassRef.h"

namespace store::desktop {
namespace {

// Empty text gives no parts, but empty parts inside other text are kept: "a,,b" gives "a", "",
// "b". For the last part `end` is npos, and substr cuts the oversized length at the end of the
// text.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// "int;int,long" gives {int} and {int, long}; ";int" gives an overload without parameters and
// {int}.
std::vector<std::vector<std::string>> Overloads(std::string_view field) {
    std::vector<std::vector<std::string>> lists;
    // An empty list of an empty parameter list is one overload without parameters.
    for (const std::string& list : Split(field, ';')) lists.push_back(Split(list, ','));
    if (lists.empty()) lists.emplace_back();
    return lists;
}

// `f` must not be empty, since its first field picks the kind. Each branch checks the exact field
// count before it indexes further. Trailing empty fields count too, so a constructor without
// parameters still has four.
std::string CheckLine(const AndroidApiList& android, const std::vector<std::string>& f) {
    const auto need = [&](std::size_t count) {
        if (f.size() != count)
            throw std::runtime_error("a line of " + f.front() + " needs " + std::to_string(count) +
                                     " fields");
    };
    java::ApiUse use;
    if (f[0] == "class") {
        need(6);
        AndroidApiList::Class cls;
        cls.name = f[1];
        cls.isInterface = f[2] == "1";
        cls.isAbstract = f[3] == "1";
        cls.superclass = f[4];
        cls.interfaces = Split(f[5], ',');
        return android.CheckShape(cls);
    }
    if (f[0] == "ctor") {
        need(4);
        use.kind = java::ApiUse::Kind::Constructor;
        use.className = f[1];
        use.parameters = Split(f[2], ',');
        use.overloads = Overloads(f[3]);
    } else if (f[0] == "method") {
        need(7);
        use.kind = java::ApiUse::Kind::Method;
        use.className = f[1];
        use.name = f[2];
        use.parameters = Split(f[3], ',');
        use.type = f[4];
        use.isStatic = f[5] == "1";
        use.overloads = Overloads(f[6]);
    } else if (f[0] == "field") {
        need(6);
        use.kind = java::ApiUse::Kind::Field;
        use.className = f[1];
        use.name = f[2];
        use.type = f[3];
        use.isStatic = f[4] == "1";
        use.isFinal = f[5] == "1";
    } else {
        throw std::runtime_error("unknown line kind " + f[0]);
    }
    // The stand-in's overloads against Android's, as for a call resolved by name on it.
    use.resolvedByName = use.kind != java::ApiUse::Kind::Field;
    use.receiverClass = use.className;
    return android.Check(use);
}

}  // namespace

// A null description becomes "", for which CheckStandIns returns no refusals.
std::string DescribeStandIns() {
    return JClassRef("com.storelayer.desktop.StandInSurface")
        .CallStatic<std::optional<std::string>>("describe")
        .value_or("");
}

std::vector<std::string> CheckStandIns(const AndroidApiList& android, std::string_view surface) {
    std::vector<std::string> refusals;
    for (const std::string& line : Split(surface, '\n')) {
        // A final newline yields an empty last part; skipping it also ensures that CheckLine gets
        // at least one field.
        if (line.empty()) continue;
        try {
            std::string refusal = CheckLine(android, Split(line, '\t'));
            if (!refusal.empty()) refusals.push_back(std::move(refusal));
        } catch (const std::runtime_error& error) {
            // The errors thrown in CheckLine do not quote the line, so it is appended here.
            throw std::runtime_error(std::string(error.what()) + ": " + line);
        }
    }
    return refusals;
}

}  // namespace store::desktop
