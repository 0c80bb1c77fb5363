#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "desktop/runtime/FieldReaders.h"
#include "storelayer/platform/Component.h"

namespace store::desktop {

// The component types screen data can name, each with its factory, the fields screen data may
// set, and the operations screen events may call (besides those a component defines itself
// with DefineOperation). Register a type like this:
//
//   registry.Register<UIPrivacy>("UIPrivacy")
//       .Field("scene_name", &UIPrivacy::scene_name)
//       .Field("UI_MainPanel", &UIPrivacy::UI_MainPanel)
//       .Operation("YSZC", &UIPrivacy::YSZC);  // takes the event's text argument
//
// Field kinds: bool, int32, float, std::string, the node handles NodeHandle, RectHandle,
// TextHandle, InputHandle and RichTextHandle (which read as gone once their node is destroyed),
// the plain pointers UINode*, UIRect*, TextDisplay*, TextInput*, RichText* (only for nodes
// that live as long as the component), ScreenEvent and std::vector<ScreenEvent>.
class ComponentRegistry {
  public:
    using Factory = std::function<std::shared_ptr<Component>()>;
    using Binder = std::function<void(Component&, const nlohmann::json&, BindContext&)>;
    using Operation = std::function<void(Component&)>;
    using TextOperation = std::function<void(Component&, const std::string&)>;

    struct Type {
        std::string name;
        Factory factory;
        std::map<std::string, Binder, std::less<>> fields;
        std::map<std::string, Operation, std::less<>> operations;
        std::map<std::string, TextOperation, std::less<>> textOperations;
    };

    template <class T>
    class TypeBuilder {
      public:
        explicit TypeBuilder(Type& type) : type_(type) {}

        // A public field; `member` may belong to a base class of T.
        template <class M, class B>
        requires std::is_base_of_v<B, T> TypeBuilder& Field(std::string name, M B::*member) {
            type_.fields[std::move(name)] =
                [member](Component& component, const nlohmann::json& value, BindContext& context) {
                    ReadField(value, context, static_cast<T&>(component).*member);
                };
            return *this;
        }
        // A field read by custom code.
        TypeBuilder& FieldWith(std::string name, Binder binder) {
            type_.fields[std::move(name)] = std::move(binder);
            return *this;
        }
        template <class B>
        requires std::is_base_of_v<B, T> TypeBuilder& Operation(std::string name,
                                                                void (B::*method)()) {
            type_.operations[std::move(name)] = [method](Component& component) {
                (static_cast<T&>(component).*method)();
            };
            return *this;
        }
        template <class B>
        requires std::is_base_of_v<B, T> TypeBuilder& Operation(
            std::string name, void (B::*method)(const std::string&)) {
            type_.textOperations[std::move(name)] = [method](Component& component,
                                                             const std::string& arg) {
                (static_cast<T&>(component).*method)(arg);
            };
            return *this;
        }
        template <class B>
        requires std::is_base_of_v<B, T> TypeBuilder& Operation(std::string name,
                                                                void (B::*method)(std::string)) {
            type_.textOperations[std::move(name)] = [method](Component& component,
                                                             const std::string& arg) {
                (static_cast<T&>(component).*method)(arg);
            };
            return *this;
        }
        TypeBuilder& TextOperation(std::string name,
                                   std::function<void(T&, const std::string&)> operation) {
            type_.textOperations[std::move(name)] =
                [operation = std::move(operation)](Component& component, const std::string& arg) {
                    operation(static_cast<T&>(component), arg);
                };
            return *this;
        }

      private:
        Type& type_;
    };

    // Registers (or replaces) a type; T must be default-constructible.
    template <class T>
    requires std::is_base_of_v<Component, T> TypeBuilder<T> Register(std::string typeName) {
        Type& type = types_[typeName];
        type = Type{};
        type.name = std::move(typeName);
        type.factory = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        return TypeBuilder<T>(type);
    }

    bool Has(std::string_view typeName) const { return types_.find(typeName) != types_.end(); }
    // Throws ScreenDataError naming the type when it is not registered.
    const Type& Get(std::string_view typeName) const;
    std::shared_ptr<Component> Create(std::string_view typeName) const;
    // Sets a field by name; throws ScreenDataError naming an unknown field or a bad value.
    void SetField(std::string_view typeName, Component& component, std::string_view field,
                  const nlohmann::json& value, BindContext& context) const;
    // Runs an operation: without an argument one the component defined itself or one
    // registered here; with an argument a registered text operation. False when there is none.
    bool Call(std::string_view typeName, Component& component, std::string_view operation,
              const std::string* argument) const;

  private:
    std::map<std::string, Type, std::less<>> types_;
};

}  // namespace store::desktop
