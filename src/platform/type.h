// Run-time type identity: a class known by its full name, compared without string compares.
//
// A class takes part by declaring `static constexpr const char* kTypeName = "Widget";`.
// Type::Of<Widget>() and Type::Named("Widget") give the same interned identity, so a type read
// back from a save file compares equal to the class it names.
#pragma once

#include <string>
#include <string_view>

namespace gf {

class Type {
  public:
    Type() = default;

    static Type Named(std::string_view fullName);
    template <class T>
    static Type Of() {
        static const Type type = Named(T::kTypeName);
        return type;
    }

    // The full name; empty for the empty type.
    const std::string& FullName() const;
    bool IsEmpty() const { return name_ == nullptr; }
    explicit operator bool() const { return name_ != nullptr; }
    bool operator==(const Type& o) const { return name_ == o.name_; }

    template <class T>
    bool Is() const {
        return *this == Of<T>();
    }

  private:
    explicit Type(const std::string* name) : name_(name) {}
    const std::string* name_ = nullptr;
};

}  // namespace gf
