#include "desktop/android/AndroidApiList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace store::desktop {
namespace {

using Kind = java::ApiUse::Kind;
using TypeVariables = std::map<std::string, std::string, std::less<>>;

// ReadModifiers steps over these words. A modifier absent from the set would be taken as the start
// of the member's type: without "native", a method returning int would get the type "native int"
// and match no desktop use.
const std::set<std::string, std::less<>> kModifiers = {
    "public",       "protected", "private", "static",    "final",    "abstract",
    "synchronized", "native",    "default", "transient", "volatile", "strictfp"};

const std::set<std::string, std::less<>> kPrimitives = {
    "boolean", "byte", "char", "short", "int", "long", "float", "double", "void"};

// Removes spaces and nothing else, so a tab or carriage return stays part of the text. Text made
// of spaces alone gives an empty string.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// The dot belongs to a name here so that a qualified annotation is consumed whole. The cast is
// needed because isalnum is undefined for negative char values.
bool IsNameChar(char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_' || ch == '.' || ch == '$';
}

// Skips a quoted literal starting at text[i]; returns the index after it.
std::size_t SkipLiteral(std::string_view text, std::size_t i) {
    const char quote = text[i++];
    while (i < text.size() && text[i] != quote) i += text[i] == '\\' ? 2 : 1;
    // For an unclosed literal this lies one or two past text.size(), since a backslash advances by
    // two. Callers must clamp it or compare with < before they index again.
    return i + 1;
}

// Drops annotations (@Name and @Name(...)), keeping literals and the @interface keyword.
std::string StripAnnotations(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char ch = text[i];
        if (ch == '"' || ch == '\'') {
            // Copied whole, so an @ inside a string value is not taken for an annotation. The
            // clamp keeps the length right when the literal is not closed.
            const std::size_t end = std::min(SkipLiteral(text, i), text.size());
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (ch != '@') {
            out += ch;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && IsNameChar(text[j])) ++j;
        // Here the @ word declares an annotation type, and ParseHeader needs it as the class
        // keyword.
        if (text.substr(i + 1, j - i - 1) == "interface") {
            out.append(text.substr(i, j - i));
            i = j;
            continue;
        }
        if (j < text.size() && text[j] == '(') {
            // Arguments may nest parentheses or hold them inside literals, so the list ends at the
            // parenthesis that brings depth back to 0. If none does, the rest of the text is
            // dropped.
            int depth = 0;
            while (j < text.size()) {
                if (text[j] == '"' || text[j] == '\'') {
                    j = SkipLiteral(text, j);
                    continue;
                }
                if (text[j] == '(') ++depth;
                if (text[j] == ')' && --depth == 0) {
                    ++j;
                    break;
                }
                ++j;
            }
        }
        while (j < text.size() && text[j] == ' ') ++j;
        // The spaces after the annotation go with it: "public @NonNull String" becomes "public
        // String".
        i = j;
    }
    return out;
}

// Splits at `separator` outside <...> and (...).
std::vector<std::string> SplitTopLevel(std::string_view text, char separator) {
    // Split at a comma, "java.util.Map<K, V>, int" gives "java.util.Map<K, V>" and "int", because
    // the first comma is met at depth 1.
    std::vector<std::string> parts;
    int depth = 0;
    std::string current;
    for (const char ch : text) {
        if (ch == '<' || ch == '(') ++depth;
        if (ch == '>' || ch == ')') --depth;
        if (ch == separator && depth == 0) {
            // Empty pieces are dropped, so several spaces in a row separate just once and an empty
            // parameter list gives no parts.
            if (!Trim(current).empty()) parts.push_back(Trim(current));
            current.clear();
        } else {
            current += ch;
        }
    }
    if (!Trim(current).empty()) parts.push_back(Trim(current));
    return parts;
}

// The depth rises before the copy test and falls after it, which leaves out both brackets along
// with what they enclose: "Outer<K>.Inner<V>" becomes "Outer.Inner".
std::string StripGenerics(std::string_view text) {
    std::string out;
    int depth = 0;
    for (const char ch : text) {
        if (ch == '<') ++depth;
        if (depth == 0) out += ch;
        if (ch == '>') --depth;
    }
    return out;
}

// Signature format 2.0 writes java.lang types without their package.
std::string Qualify(const std::string& name) {
    // The case of the first letter decides: "String" becomes "java.lang.String", while
    // "android.view.View" starts with a lower-case package and stays as it is. An unresolved type
    // variable would be qualified too, so Erase looks variables up first.
    if (kPrimitives.contains(name) || name.empty()) return name;
    return std::isupper(static_cast<unsigned char>(name.front())) != 0 ? "java.lang." + name : name;
}

// A type as the JVM sees it: generics erased, varargs an array, names qualified.
std::string Erase(std::string_view type, const TypeVariables& variables) {
    // Generics go first, so that the array marks end up at the end of the text where the tests
    // below look for them. For example "java.util.List<String>..." becomes "java.util.List[]", and
    // "int[]..." collects one pair of brackets from each test and becomes "int[][]".
    std::string text = Trim(StripGenerics(type));
    std::string dimensions;
    if (text.ends_with("...")) {
        text.resize(text.size() - 3);
        dimensions = "[]";
    }
    while (text.ends_with("[]")) {
        text.resize(text.size() - 2);
        dimensions += "[]";
    }
    text = Trim(text);
    // Looked up before Qualify, which would turn a variable T into "java.lang.T". The dimensions
    // are put back on the erasure, so with T bound to java.lang.Comparable, "T..." gives
    // "java.lang.Comparable[]".
    const auto variable = variables.find(text);
    if (variable != variables.end()) return variable->second + dimensions;
    return Qualify(text) + dimensions;
}

// "<T extends java.lang.Comparable<? super T>, U>" adds T -> java.lang.Comparable, U -> Object.
void AddTypeVariables(std::string_view declaration, TypeVariables& variables) {
    std::string_view inner = declaration;
    if (inner.starts_with('<')) inner.remove_prefix(1);
    if (inner.ends_with('>')) inner.remove_suffix(1);
    for (const std::string& part : SplitTopLevel(inner, ',')) {
        const std::vector<std::string> words = SplitTopLevel(part, ' ');
        if (words.empty()) continue;
        // The erasure of a variable without a bound.
        std::string erasure = "java.lang.Object";
        if (words.size() >= 3 && words[1] == "extends") {
            // The JVM erases a variable to its leftmost bound, so what follows an & is ignored.
            // The bound is erased with the variables gathered so far and may name an earlier one:
            // in "<A extends Number, B extends A>" both become java.lang.Number.
            erasure =
                Erase(SplitTopLevel(part.substr(part.find("extends") + 7), '&').front(), variables);
        }
        // Assignment replaces an earlier entry, which lets a method's own variable hide the
        // class's variable of the same name.
        variables[words[0]] = erasure;
    }
}

// Each piece between top-level commas is erased as a type from end to end, so the list must hold
// types without parameter names. Annotations have to be stripped beforehand, as ParseMember does.
std::vector<std::string> Parameters(std::string_view list, const TypeVariables& variables) {
    std::vector<std::string> parameters;
    for (const std::string& parameter : SplitTopLevel(list, ',')) {
        parameters.push_back(Erase(parameter, variables));
    }
    return parameters;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// A class while its lines are being read. The variables are kept beside it because its members'
// types refer to them; once the class ends, Parse stores cls alone.
struct ParsedClass {
    AndroidApiList::Class cls;
    TypeVariables variables;
};

// Takes the words before the class keyword as modifiers, the word after it as the name, and the
// rest as supertypes. Throws when there is no keyword or no name after it.
ParsedClass ParseHeader(std::string_view line, const std::string& package) {
    std::string header = Trim(StripAnnotations(line));
    if (header.ends_with('{')) header.pop_back();
    // A space inside <...> does not split, so "Cache<K, V>" stays one word and can be taken apart
    // as name and variables below.
    const std::vector<std::string> words = SplitTopLevel(header, ' ');
    ParsedClass parsed;
    std::size_t i = 0;
    for (; i < words.size(); ++i) {
        if (words[i] == "abstract") parsed.cls.isAbstract = true;
        if (words[i] == "class" || words[i] == "interface" || words[i] == "enum" ||
            words[i] == "@interface") {
            break;
        }
    }
    if (i + 1 >= words.size()) throw std::runtime_error("no class name");
    const std::string& keyword = words[i];
    parsed.cls.isInterface = keyword == "interface" || keyword == "@interface";
    std::string name = words[i + 1];
    if (const auto open = name.find('<'); open != std::string::npos) {
        // Has to run before the supertypes are erased, since they may mention these variables.
        AddTypeVariables(name.substr(open), parsed.variables);
        name.resize(open);
    }
    parsed.cls.name = package + "." + name;
    // Tells which list a type belongs to: after "extends" it is the superclass, after "implements"
    // an interface.
    bool extending = false;
    for (std::size_t w = i + 2; w < words.size(); ++w) {
        if (words[w] == "extends" || words[w] == "implements") {
            extending = words[w] == "extends";
            continue;
        }
        const std::string type = Erase(words[w], parsed.variables);
        // What an interface extends are interfaces, so they go to that list and its superclass
        // stays empty.
        if (extending && !parsed.cls.isInterface) {
            parsed.cls.superclass = type;
        } else {
            parsed.cls.interfaces.push_back(type);
        }
    }
    // The language gives enums and annotation types these supertypes without their being written.
    // Adding them lets Hierarchy reach the inherited members.
    if (keyword == "enum") parsed.cls.superclass = "java.lang.Enum";
    if (keyword == "@interface") parsed.cls.interfaces.push_back("java.lang.annotation.Annotation");
    // A class that names no superclass extends Object. Object itself is left without one, as are
    // interfaces, for which Hierarchy adds Object separately.
    if (!parsed.cls.isInterface && parsed.cls.superclass.empty() &&
        parsed.cls.name != "java.lang.Object") {
        parsed.cls.superclass = "java.lang.Object";
    }
    return parsed;
}

// Reads the modifiers at the front of `words`, returning the index of the first other word.
std::size_t ReadModifiers(const std::vector<std::string>& words, std::size_t i,
                          AndroidApiList::Member& member) {
    for (; i < words.size() && kModifiers.contains(words[i]); ++i) {
        if (words[i] == "static") member.isStatic = true;
        if (words[i] == "final") member.isFinal = true;
        if (words[i] == "abstract") member.isAbstract = true;
    }
    return i;
}

// Adds one member line to the class being read. A line it cannot make sense of throws, and Parse
// adds the source and line number to the message.
void ParseMember(std::string_view line, ParsedClass& parsed) {
    std::string text = Trim(StripAnnotations(line));
    const std::string keyword = text.substr(0, text.find(' '));
    AndroidApiList::Member member;
    if (keyword == "field" || keyword == "enum_constant") {
        // The value may hold anything: cut it off outside literals.
        std::string declaration;
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] == '"' || text[i] == '\'') {
                i = SkipLiteral(text, i);
                continue;
            }
            // A field without a value ends at the semicolon, one with a value at the equals sign.
            if (text[i] == '=' || text[i] == ';') break;
            declaration += text[i++];
        }
        const std::vector<std::string> words = SplitTopLevel(declaration, ' ');
        // Starts at 1 to step over the keyword. For "field public static final int A = 1;" the
        // words are field, public, static, final, int, A; first becomes 4, the type is "int" and
        // the name "A".
        const std::size_t first = ReadModifiers(words, 1, member);
        if (words.size() < first + 2) throw std::runtime_error("no field type and name");
        member.name = words.back();
        std::string type;
        for (std::size_t w = first; w + 1 < words.size(); ++w) type += words[w] + " ";
        member.type = Erase(type, parsed.variables);
        // The type of an enum constant is the enum itself, whatever the line declares.
        if (keyword == "enum_constant") member.type = parsed.cls.name;
        parsed.cls.fields[member.name] = member;
        return;
    }
    if (keyword != "ctor" && keyword != "method") return;  // properties and the like
    const auto open = text.find('(');
    if (open == std::string::npos) throw std::runtime_error("no parameter list");
    // Finds the parenthesis that closes the parameter list. Text after it, such as a throws
    // clause, is not read.
    int depth = 0;
    std::size_t close = open;
    for (; close < text.size(); ++close) {
        if (text[close] == '(') ++depth;
        if (text[close] == ')' && --depth == 0) break;
    }
    if (close >= text.size()) throw std::runtime_error("unclosed parameter list");
    const std::vector<std::string> words = SplitTopLevel(text.substr(0, open), ' ');
    std::size_t w = ReadModifiers(words, 1, member);
    // A copy, so that variables a method declares do not leak into the class's other members.
    TypeVariables variables = parsed.variables;
    // Comes before the parameters and the return type are erased, as both may use these variables.
    // In "method public <T> T pick(T)" w moves from 2 to 3, T maps to java.lang.Object, and so do
    // the parameter and the return type.
    if (w < words.size() && words[w].starts_with('<')) AddTypeVariables(words[w++], variables);
    member.parameters = Parameters(text.substr(open + 1, close - open - 1), variables);
    // A constructor is told apart by its parameters alone, so its name and type stay unset.
    if (keyword == "ctor") {
        parsed.cls.constructors.push_back(member);
        return;
    }
    if (words.size() < w + 2) throw std::runtime_error("no return type and name");
    member.name = words.back();
    std::string type;
    for (; w + 1 < words.size(); ++w) type += words[w] + " ";
    member.type = Erase(type, variables);
    // Filed under the name alone; FindMethod and Overloads tell entries of one name apart by their
    // parameters.
    parsed.cls.methods.emplace(member.name, member);
}

bool Contains(const std::vector<std::vector<std::string>>& lists,
              const std::vector<std::string>& wanted) {
    return std::find(lists.begin(), lists.end(), wanted) != lists.end();
}

const char* Staticness(bool isStatic) {
    return isStatic ? "static" : "not static";
}

}  // namespace

// Indentation gives the structure: packages start in the first column, classes after two spaces
// and members after four. The order of the tests matters, because a member line also starts with
// two spaces and would otherwise be read as a class header.
AndroidApiList AndroidApiList::Parse(std::string_view text, std::string_view source) {
    AndroidApiList list;
    list.source_ = source;
    std::istringstream lines{std::string(text)};
    std::string line;
    std::string package;
    std::optional<ParsedClass> open;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so that error messages give the
        // line's real position in the source.
        ++number;
        try {
            if (line.starts_with("//") || Trim(line).empty()) continue;
            if (line.starts_with("package ")) {
                package = Trim(line.substr(8, line.find('{') - 8));
            } else if (line == "}") {
                package.clear();
            } else if (line == "  }") {
                if (!open) throw std::runtime_error("a class ends that did not start");
                // A class enters the table when its closing brace is read, with its members
                // complete.
                list.classes_[open->cls.name] = std::move(open->cls);
                open.reset();
            } else if (line.starts_with("    ")) {
                if (!open) throw std::runtime_error("a member outside a class");
                ParseMember(line, *open);
            } else if (line.starts_with("  ")) {
                if (package.empty()) throw std::runtime_error("a class outside a package");
                open = ParseHeader(line, package);
            }
        } catch (const std::exception& error) {
            throw std::runtime_error(std::string(source) + ":" + std::to_string(number) + ": " +
                                     error.what() + ": " + line);
        }
    }
    // Catches a listing cut off in the middle of a class, which would otherwise lose that class
    // without notice.
    if (open) throw std::runtime_error(std::string(source) + ": the last class does not end");
    return list;
}

AndroidApiList AndroidApiList::Load(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read Android's API list " + path);
    std::stringstream text;
    text << file.rdbuf();
    // The path doubles as the source name that parse errors and Check's refusals quote.
    return Parse(text.str(), path);
}

// Null when the list lacks the class. The pointer leads into this list's own table and must not
// outlive the list.
const AndroidApiList::Class* AndroidApiList::Find(std::string_view className) const {
    const auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : &it->second;
}

// Walks breadth first, with the result serving as its own queue, and puts a class's superclass
// ahead of its interfaces. If C extends B and implements I, and B extends A, the order is C, B, I,
// A, Object. Parents the list does not contain are skipped.
std::vector<const AndroidApiList::Class*> AndroidApiList::Hierarchy(const Class& start) const {
    std::vector<const Class*> order{&start};
    std::set<const Class*> seen{&start};
    // By index, because push_back may move the vector's storage while the loop runs.
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::vector<std::string> parents = order[i]->interfaces;
        if (!order[i]->superclass.empty()) parents.insert(parents.begin(), order[i]->superclass);
        for (const std::string& parent : parents) {
            const Class* cls = Find(parent);
            // The seen set keeps an interface reached by two paths from appearing twice, and ends
            // the walk if the listing contains a cycle.
            if (cls != nullptr && seen.insert(cls).second) order.push_back(cls);
        }
    }
    // An interface has no superclass here, yet Java lets Object's public methods be called through
    // it. Without this step a call to hashCode() on an interface would be refused.
    if (const Class* object = Find("java.lang.Object");
        object != nullptr && seen.insert(object).second) {
        order.push_back(object);
    }
    // Superclasses before interfaces is the order above already; Object goes last.
    std::stable_partition(order.begin(), order.end(),
                          [](const Class* cls) { return cls->name != "java.lang.Object"; });
    return order;
}

// The first match in Hierarchy order wins, so an override hides the method it overrides, along
// with a wider return type. Parameters must equal the erased names exactly; no conversions are
// considered.
const AndroidApiList::Member* AndroidApiList::FindMethod(
    const Class& start, const std::string& name, const std::vector<std::string>& parameters) const {
    for (const Class* cls : Hierarchy(start)) {
        const auto [first, last] = cls->methods.equal_range(name);
        for (auto it = first; it != last; ++it) {
            if (it->second.parameters == parameters) return &it->second;
        }
    }
    return nullptr;
}

// Goes by name alone, the nearest declaration first; Check compares the type and modifiers
// afterwards.
const AndroidApiList::Member* AndroidApiList::FindField(const Class& start,
                                                        const std::string& name) const {
    for (const Class* cls : Hierarchy(start)) {
        const auto it = cls->fields.find(name);
        if (it != cls->fields.end()) return &it->second;
    }
    return nullptr;
}

// Gathers the parameter lists that could compete with the use, meaning those with the same number
// of parameters. Constructors come from the class alone, since they are not inherited. Methods
// come from the whole hierarchy and must agree in staticness; an override adds nothing, because
// its parameters are already in the result.
std::vector<std::vector<std::string>> AndroidApiList::Overloads(const std::string& className,
                                                                const java::ApiUse& use) const {
    std::vector<std::vector<std::string>> found;
    const Class* cls = Find(className);
    if (cls == nullptr) return found;
    if (use.kind == Kind::Constructor) {
        for (const Member& ctor : cls->constructors) {
            if (ctor.parameters.size() == use.parameters.size()) found.push_back(ctor.parameters);
        }
        return found;
    }
    for (const Class* ancestor : Hierarchy(*cls)) {
        const auto [first, last] = ancestor->methods.equal_range(use.name);
        for (auto it = first; it != last; ++it) {
            const Member& method = it->second;
            if (method.parameters.size() == use.parameters.size() &&
                method.isStatic == use.isStatic && !Contains(found, method.parameters)) {
                found.push_back(method.parameters);
            }
        }
    }
    return found;
}

// Returns an empty string when the use is fine. The class must exist first, then the exact member,
// then its modifiers and type must agree; constructors and methods go on to the overload
// comparison at the end.
std::string AndroidApiList::Check(const java::ApiUse& use) const {
    const std::string refusal = use.Text() + " is not in Android's public API (" + source_ + ")";
    const Class* cls = Find(use.className);
    if (cls == nullptr) {
        return refusal + ": the list has no class " + use.className +
               " (a class Android has is added to the list's class file and the list extracted "
               "again)";
    }
    switch (use.kind) {
        case Kind::Class:
            return {};
        case Kind::Field: {
            const Member* field = FindField(*cls, use.name);
            if (field == nullptr) return refusal;
            // All three are compared together, and the message spells out both sides in full so
            // that the difference shows.
            if (field->isStatic != use.isStatic || field->isFinal != use.isFinal ||
                field->type != use.type) {
                return use.Text() + " differs from Android's: the desktop has " +
                       (use.isStatic ? "static " : "") + (use.isFinal ? "final " : "") + use.type +
                       ", Android " + (field->isStatic ? "static " : "") +
                       (field->isFinal ? "final " : "") + field->type;
            }
            return {};
        }
        case Kind::Constructor: {
            const bool found =
                std::any_of(cls->constructors.begin(), cls->constructors.end(),
                            [&](const Member& ctor) { return ctor.parameters == use.parameters; });
            if (!found) return refusal;
            // Leaves the switch instead of returning, since an exact match does not settle which
            // overload a phone would choose.
            break;
        }
        case Kind::Method: {
            const Member* method = FindMethod(*cls, use.name, use.parameters);
            if (method == nullptr) return refusal;
            if (method->isStatic != use.isStatic) {
                return use.Text() + " is " + Staticness(use.isStatic) + " on the desktop and " +
                       Staticness(method->isStatic) + " on Android";
            }
            if (method->type != use.type) {
                return use.Text() + " returns " + use.type + " on the desktop and " + method->type +
                       " on Android";
            }
            break;
        }
    }
    // Without a choice by name, the exact match found above is the whole check.
    if (!use.resolvedByName) return {};
    // A phone chooses among its own overloads: each must have been a candidate here too.
    std::vector<std::vector<std::string>> android = Overloads(use.className, use);
    // The receiver's class may have overloads that the class in className does not, and they
    // compete for the call as well. Lists already gathered are not added twice.
    if (use.kind == Kind::Method && !use.receiverClass.empty()) {
        for (auto& more : Overloads(use.receiverClass, use)) {
            if (!Contains(android, more)) android.push_back(std::move(more));
        }
    }
    // Compares one way: overloads Android has and the desktop did not consider. If Android has
    // f(int) and f(long) and use.overloads holds just the int list, the message names f(long).
    // Extra candidates on the desktop side are not reported here.
    std::string missing;
    for (const auto& parameters : android) {
        if (!Contains(use.overloads, parameters)) {
            const std::string callee =
                use.kind == Kind::Constructor ? "constructor " + use.className : use.name;
            missing += (missing.empty() ? "" : ", ") + callee + "(" + Joined(parameters) + ")";
        }
    }
    if (missing.empty()) return {};
    return use.Text() + " was chosen among overloads that lack Android's " + missing +
           ": on a phone the call may choose another one or be ambiguous";
}

// Compares a class's declaration, not its members, and reports the differences together instead of
// stopping at the first. An empty string means the shapes agree.
std::string AndroidApiList::CheckShape(const Class& desktop) const {
    const Class* android = Find(desktop.name);
    if (android == nullptr) return "class " + desktop.name + " is not in Android's public API";
    std::string differences;
    const auto differ = [&](const std::string& what) {
        differences += (differences.empty() ? "" : "; ") + what;
    };
    if (android->isInterface != desktop.isInterface) {
        differ(std::string("Android's is ") + (android->isInterface ? "an interface" : "a class"));
    }
    // Skipped when Android's is an interface, which is abstract whether or not its declaration
    // says so.
    if (android->isAbstract != desktop.isAbstract && !android->isInterface) {
        differ(std::string("Android's is ") + (android->isAbstract ? "abstract" : "not abstract"));
    }
    if (android->superclass != desktop.superclass) {
        differ("Android's extends " + android->superclass + ", the desktop's " +
               desktop.superclass);
    }
    // One way again: the desktop may leave out an interface Android has, but not add one. Just the
    // directly declared interfaces are compared, so one that Android's class inherits from its
    // superclass still counts as a difference.
    for (const std::string& iface : desktop.interfaces) {
        if (std::find(android->interfaces.begin(), android->interfaces.end(), iface) ==
            android->interfaces.end()) {
            differ("Android's does not implement " + iface);
        }
    }
    return differences.empty() ? "" : "class " + desktop.name + ": " + differences;
}

// Loaded at the first call and kept until the process exits, so references to it can be held
// freely. If loading throws, the static stays unset and the next call tries again.
const AndroidApiList& BundledAndroidApiList() {
    // Beside this file in the source tree, which the build compiles by its full path.
    static const AndroidApiList list = AndroidApiList::Load(
        (std::filesystem::path(__FILE__).parent_path() / "api" / "android-api.txt").string());
    return list;
}

namespace {
// The lambda holds a reference, not a copy, so the list must live as long as the java layer may
// call it.
void Refer(const AndroidApiList& list) {
    java::SetApiReference([&list](const java::ApiUse& use) { return list.Check(use); });
}
}  // namespace

// Later calls do nothing, so they do not push aside a list that a ScopedApiList has put in place
// since the first. If loading throws, the flag stays unset and the next call tries again.
void UseAndroidApiList() {
    static std::once_flag once;
    std::call_once(once, [] { Refer(BundledAndroidApiList()); });
}

// The given list is not copied and has to outlive this object.
ScopedApiList::ScopedApiList(const AndroidApiList& list) {
    Refer(list);
}

// Goes back to the bundled list, not to the one in use before, so after an inner scope ends an
// outer scope's list is no longer in effect.
ScopedApiList::~ScopedApiList() {
    Refer(BundledAndroidApiList());
}

}  // namespace store::desktop
