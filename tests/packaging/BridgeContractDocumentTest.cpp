// The document of the app's Java contract, written at build time from the Java declarations of
// StoreBridge.h, says what the start-up check (Contract()) looks for: the same classes, and in
// each the same methods by name, parameter count and staticness; the store SDK's interfaces
// listed apart; a no-argument constructor for every ad bridge class.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "storelayer/javabridge/StoreBridge.h"

namespace store {
namespace {

using MethodKey = std::tuple<std::string, int, bool>;  // name, parameter count, static

struct Document {
    std::map<std::string, std::set<MethodKey>> methods;  // by class
    std::map<std::string, std::set<int>> constructors;   // parameter counts, by class
    std::set<std::string> interfaces;
};

// The text between the first pair of backticks.
std::string Quoted(const std::string& line) {
    const auto open = line.find('`');
    const auto close = line.find('`', open + 1);
    return line.substr(open + 1, close - open - 1);
}

// "    public [static] <type> <name>(<parameters>);" or "    public <Class>(<parameters>);"
void AddDeclaration(Document& document, const std::string& className, const std::string& line) {
    const auto open = line.find('(');
    const auto close = line.find(')');
    ASSERT_NE(open, std::string::npos) << line;
    ASSERT_NE(close, std::string::npos) << line;
    const std::string head = line.substr(0, open);
    const std::string name = head.substr(head.rfind(' ') + 1);
    const std::string parameters = line.substr(open + 1, close - open - 1);
    int count = 0;
    if (!parameters.empty()) {
        count = 1;
        for (char c : parameters) count += c == ',';
    }
    if (className.substr(className.rfind('.') + 1) == name) {
        document.constructors[className].insert(count);
        return;
    }
    document.methods[className].emplace(name, count, head.find(" static ") != std::string::npos);
}

Document ReadDocument(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    Document document;
    std::string line, section, className;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            section = line;
            className.clear();
        } else if (line.rfind("### `", 0) == 0) {
            className = Quoted(line);
            document.methods[className];
        } else if (line.rfind("    public ", 0) == 0) {
            EXPECT_FALSE(className.empty()) << "a declaration outside a class: " << line;
            AddDeclaration(document, className, line);
        } else if (line.rfind("- `", 0) == 0 && section.find("Interfaces") != std::string::npos) {
            document.interfaces.insert(Quoted(line));
        }
    }
    return document;
}

TEST(BridgeContractDocument, SaysWhatTheStartUpCheckLooksFor) {
    const Document document = ReadDocument(STORE_BRIDGE_CONTRACT);
    std::set<std::string> interfaces;
    for (const storebridge::Class& wanted : storebridge::Contract()) {
        const std::string name(wanted.name);
        if (wanted.methods.empty()) {
            interfaces.insert(name);
            continue;
        }
        SCOPED_TRACE(name);
        ASSERT_EQ(document.methods.count(name), 1U) << "no section for the class";
        std::set<MethodKey> expected;
        for (const storebridge::Method& method : wanted.methods)
            expected.emplace(std::string(method.name), method.parameters, method.isStatic);
        EXPECT_EQ(document.methods.at(name), expected);
        if (expected.count({"ShowAD", 0, false}) > 0) {  // an ad bridge class
            const auto constructors = document.constructors.find(name);
            ASSERT_NE(constructors, document.constructors.end()) << "no constructor documented";
            EXPECT_EQ(constructors->second, std::set<int>{0});
        }
    }
    EXPECT_EQ(document.interfaces, interfaces);
    for (const auto& [name, methods] : document.methods) {
        const bool inContract =
            std::any_of(storebridge::Contract().begin(), storebridge::Contract().end(),
                        [&name = name](const storebridge::Class& c) { return c.name == name; });
        EXPECT_TRUE(inContract) << name << " is documented but not checked at start-up";
    }
}

}  // namespace
}  // namespace store
