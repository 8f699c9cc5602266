// A read-only view of one JSON value that knows its path in the document, so every check
// can name the exact field it refused ("crops[2].size.rows: must be at least 1, got 0").
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/ContentError.h"
#include "platform/math.h"

namespace gf {

class JsonField {
  public:
    // The member names asked of every object read through fields that share one record, in the
    // order the objects were first asked, so a name nobody asked for can be refused at the end.
    class KeysAsked {
      public:
        void Ask(const JsonField& object, const std::string& key);
        // Fails on the first member of an asked object that no read asked for.
        void RefuseTheRest() const;

      private:
        struct Object {
            const nlohmann::json* value;
            std::string file, path;
            std::set<std::string> keys;
        };
        std::vector<Object> objects_;
        std::map<const nlohmann::json*, std::size_t> index_;
    };

    JsonField(const nlohmann::json& value, std::string file, std::string path,
              std::shared_ptr<KeysAsked> asked = nullptr)
        : value_(&value),
          file_(std::move(file)),
          path_(std::move(path)),
          asked_(std::move(asked)) {}

    const std::string& path() const { return path_; }
    const nlohmann::json& raw() const { return *value_; }

    bool Has(const std::string& key) const;
    JsonField operator[](const std::string& key) const;  // required member
    std::optional<JsonField> Optional(const std::string& key) const;
    JsonField At(std::size_t index) const;

    std::size_t Size() const;  // requires an array
    std::vector<JsonField> Items() const;

    std::int32_t Int(std::optional<std::int64_t> min = std::nullopt,
                     std::optional<std::int64_t> max = std::nullopt) const;
    float Float(std::optional<double> min = std::nullopt,
                std::optional<double> max = std::nullopt) const;
    bool Bool() const;
    std::string String(bool allowEmpty = false) const;
    Color ColorValue() const;      // [r, g, b] or [r, g, b, a], each 0..1
    Vector3 Vector() const;        // [x, y, z]
    Vector2 Vector2Value() const;  // [x, y]

    // Optional members with a default.
    std::int32_t IntOr(const std::string& key, std::int32_t fallback,
                       std::optional<std::int64_t> min = std::nullopt) const;
    float FloatOr(const std::string& key, float fallback,
                  std::optional<double> min = std::nullopt) const;
    bool BoolOr(const std::string& key, bool fallback) const;
    std::string StringOr(const std::string& key, std::string fallback) const;
    Color ColorOr(const std::string& key, Color fallback) const;
    Vector3 VectorOr(const std::string& key, Vector3 fallback) const;

    [[noreturn]] void Fail(const std::string& what) const;

  private:
    std::string TypeName() const;
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
    std::shared_ptr<KeysAsked> asked_;
};

}  // namespace gf
