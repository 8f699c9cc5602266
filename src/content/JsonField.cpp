/*
 * Reads typed values out of a parsed JSON document and throws at the first one that does not fit,
 * naming its file and path. Each step into a member or an element makes a new field with a longer
 * path and the same shared record of asked names. A field points into the document without owning
 * it, so the document must outlive its fields and the record. RefuseTheRest belongs after the last
 * read, since a name counts as known only once Has or operator[] has asked for it.
 */
#include "content/JsonField.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace gf {

namespace {
std::string Number(double v) {
    std::ostringstream s;
    // The classic locale keeps the decimal mark a point whatever the global locale is. The
    // stream's default six significant digits apply, so 0.1234567 prints as 0.123457.
    s.imbue(std::locale::classic());
    s << v;
    return s.str();
}
}  // namespace

void JsonField::Fail(const std::string& what) const {
    throw ContentError(file_ + ": " + (path_.empty() ? std::string("(top)") : path_) + ": " + what);
}

std::string JsonField::TypeName() const {
    const auto& v = *value_;
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    return "an object";
}

// Objects are told apart by the address of their JSON value, so two fields over the same object
// add to one set of names. The first object gets slot 0 and the second slot 1; asking the first
// again leaves its entry alone and finds 0.
void JsonField::KeysAsked::Ask(const JsonField& object, const std::string& key) {
    auto [it, added] = index_.try_emplace(object.value_, objects_.size());
    if (added) objects_.push_back({object.value_, object.file_, object.path_, {}});
    objects_[it->second].keys.insert(key);
}

// An object that was never asked for a name has no entry here, so its members are not checked.
void JsonField::KeysAsked::RefuseTheRest() const {
    for (const Object& object : objects_) {
        for (const auto& [key, value] : object.value->items()) {
            if (object.keys.count(key)) continue;
            JsonField(value, object.file, object.path.empty() ? key : object.path + "." + key)
                .Fail("is not a field the game reads (misspelt?)");
        }
    }
}

bool JsonField::Has(const std::string& key) const {
    if (!value_->is_object()) return false;
    // Asking counts as reading: a member that is only tested for here is not refused later.
    if (asked_) asked_->Ask(*this, key);
    return value_->contains(key);
}

JsonField JsonField::operator[](const std::string& key) const {
    if (!value_->is_object()) Fail("must be an object, got " + TypeName());
    if (asked_) asked_->Ask(*this, key);
    auto it = value_->find(key);
    std::string childPath = path_.empty() ? key : path_ + "." + key;
    // This temporary field borrows the parent's value just to carry the child's path into the
    // message. Fail throws, so the end iterator is never dereferenced below.
    if (it == value_->end()) JsonField(*value_, file_, childPath).Fail("is missing");
    return JsonField(*it, file_, childPath, asked_);
}

std::optional<JsonField> JsonField::Optional(const std::string& key) const {
    // A value that is not an object yields nothing instead of failing. A member that is present
    // but null is still returned, and its typed reader then refuses it.
    if (!Has(key)) return std::nullopt;
    return (*this)[key];
}

JsonField JsonField::At(std::size_t index) const {
    if (!value_->is_array()) Fail("must be an array, got " + TypeName());
    if (index >= value_->size()) Fail("has no entry " + std::to_string(index));
    return JsonField((*value_)[index], file_, path_ + "[" + std::to_string(index) + "]", asked_);
}

std::size_t JsonField::Size() const {
    if (!value_->is_array()) Fail("must be an array, got " + TypeName());
    return value_->size();
}

std::vector<JsonField> JsonField::Items() const {
    std::vector<JsonField> out;
    const std::size_t n = Size();
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(At(i));
    return out;
}

std::int32_t JsonField::Int(std::optional<std::int64_t> min,
                            std::optional<std::int64_t> max) const {
    // A number written with a fraction part passes if it is whole: 4.0 is read as 4, while 4.5 is
    // refused.
    if (!value_->is_number_integer()) {
        if (value_->is_number_float()) {
            double d = value_->get<double>();
            if (std::floor(d) != d) Fail("must be a whole number, got " + Number(d));
        } else {
            Fail("must be a whole number, got " + TypeName());
        }
    }
    // A double holds every 32-bit integer exactly. The range check must come before the cast,
    // because casting a double outside the 64-bit range is undefined.
    double d = value_->get<double>();
    if (d < INT32_MIN || d > INT32_MAX) Fail("must fit in 32 bits, got " + Number(d));
    auto v = static_cast<std::int64_t>(d);
    if (min && v < *min)
        Fail("must be at least " + std::to_string(*min) + ", got " + std::to_string(v));
    if (max && v > *max)
        Fail("must be at most " + std::to_string(*max) + ", got " + std::to_string(v));
    return static_cast<std::int32_t>(v);
}

float JsonField::Float(std::optional<double> min, std::optional<double> max) const {
    if (!value_->is_number()) Fail("must be a number, got " + TypeName());
    double v = value_->get<double>();
    // Past a float's range the value would be read as infinite.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        Fail("must be a finite number, got " + Number(v));
    // The limits are compared before narrowing. As a float 0.1 becomes slightly larger, so a
    // maximum of 0.1 would otherwise refuse a written 0.1.
    if (min && v < *min) Fail("must be at least " + Number(*min) + ", got " + Number(v));
    if (max && v > *max) Fail("must be at most " + Number(*max) + ", got " + Number(v));
    return static_cast<float>(v);
}

bool JsonField::Bool() const {
    if (!value_->is_boolean()) Fail("must be true or false, got " + TypeName());
    return value_->get<bool>();
}

std::string JsonField::String(bool allowEmpty) const {
    if (!value_->is_string()) Fail("must be a string, got " + TypeName());
    std::string s = value_->get<std::string>();
    if (!allowEmpty && s.empty()) Fail("must not be empty");
    return s;
}

Color JsonField::ColorValue() const {
    std::size_t n = Size();
    if (n != 3 && n != 4)
        Fail("must be [r, g, b] or [r, g, b, a], got " + std::to_string(n) + " values");
    // Alpha starts at 1, so [1, 0.5, 0] gives an opaque 1, 0.5, 0, 1.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < n; ++i) c[i] = At(i).Float(0.0, 1.0);
    return {c[0], c[1], c[2], c[3]};
}

Vector3 JsonField::Vector() const {
    if (Size() != 3) Fail("must be [x, y, z]");
    return {At(0).Float(), At(1).Float(), At(2).Float()};
}

Vector2 JsonField::Vector2Value() const {
    if (Size() != 2) Fail("must be [x, y]");
    return {At(0).Float(), At(1).Float()};
}

std::int32_t JsonField::IntOr(const std::string& key, std::int32_t fallback,
                              std::optional<std::int64_t> min) const {
    auto f = Optional(key);
    // Only an absent member gives the fallback, which is not checked against min; a present but
    // wrong value fails.
    return f ? f->Int(min) : fallback;
}

float JsonField::FloatOr(const std::string& key, float fallback, std::optional<double> min) const {
    auto f = Optional(key);
    return f ? f->Float(min) : fallback;
}

bool JsonField::BoolOr(const std::string& key, bool fallback) const {
    auto f = Optional(key);
    return f ? f->Bool() : fallback;
}

std::string JsonField::StringOr(const std::string& key, std::string fallback) const {
    auto f = Optional(key);
    return f ? f->String() : fallback;
}

Color JsonField::ColorOr(const std::string& key, Color fallback) const {
    auto f = Optional(key);
    return f ? f->ColorValue() : fallback;
}

Vector3 JsonField::VectorOr(const std::string& key, Vector3 fallback) const {
    auto f = Optional(key);
    return f ? f->Vector() : fallback;
}

}  // namespace gf
