/*
 * Resolves component types, fields and operations by name and runs the closures stored at
 * registration. Create and SetField look the type up through Get, which throws on an unknown name,
 * while Call does its own lookup and reports a miss by returning false.
 */
#include "desktop/runtime/ComponentRegistry.h"

#include "desktop/runtime/ScreenDataError.h"

namespace store::desktop {

const ComponentRegistry::Type& ComponentRegistry::Get(std::string_view typeName) const {
    // The map's transparent comparator allows a string_view lookup without building a std::string.
    auto it = types_.find(typeName);
    if (it == types_.end()) {
        throw ScreenDataError("unknown component type \"" + std::string(typeName) + "\"");
    }
    return it->second;
}

std::shared_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    return Get(typeName).factory();
}

void ComponentRegistry::SetField(std::string_view typeName, Component& component,
                                 std::string_view field, const nlohmann::json& value,
                                 BindContext& context) const {
    const Type& type = Get(typeName);
    auto it = type.fields.find(field);
    if (it == type.fields.end()) {
        throw ScreenDataError("component type \"" + type.name + "\" has no field \"" +
                              std::string(field) + "\"");
    }
    try {
        it->second(component, value, context);
    } catch (const ScreenDataError& e) {
        // The reader's message continues this prefix, as in: field "count" of Panel expects an
        // int32, got 1.5.
        throw ScreenDataError("field \"" + std::string(field) + "\" of " + type.name + " " +
                              e.what());
    }
}

bool ComponentRegistry::Call(std::string_view typeName, Component& component,
                             std::string_view operation, const std::string* argument) const {
    const Type* type = nullptr;
    // An unregistered type is not final here, since the component may still answer to an operation
    // it defined itself.
    if (auto it = types_.find(typeName); it != types_.end()) type = &it->second;
    // With an argument only text operations count; there is no fallback to one that takes none.
    if (argument != nullptr) {
        if (type == nullptr) return false;
        auto op = type->textOperations.find(operation);
        if (op == type->textOperations.end()) return false;
        op->second(component, *argument);
        return true;
    }
    if (component.CallNamed(operation)) return true;
    if (type == nullptr) return false;
    auto op = type->operations.find(operation);
    if (op == type->operations.end()) return false;
    op->second(component);
    return true;
}

}  // namespace store::desktop
