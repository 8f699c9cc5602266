#include "platform/type.h"

#include <memory>
#include <unordered_map>

namespace gf {

Type Type::Named(std::string_view fullName) {
    // Interned for the life of the process: identities stay valid across scenes.
    static std::unordered_map<std::string, std::unique_ptr<std::string>> names;
    std::string key(fullName);
    auto it = names.find(key);
    if (it == names.end()) it = names.emplace(key, std::make_unique<std::string>(key)).first;
    return Type(it->second.get());
}

const std::string& Type::FullName() const {
    static const std::string empty;
    return name_ ? *name_ : empty;
}

}  // namespace gf
