/*
 * Checks the wrapper through which values are read out of a parsed JSON document. It carries the
 * file name and the path walked so far, and a refusal names both. The first test walks to a fault
 * and compares the whole message; the second reads good values and defaults.
 */
#include <gtest/gtest.h>

#include "content/JsonField.h"

namespace gf {
namespace {

// Runs one read on the parsed text and returns the refusal, or an empty string if nothing was
// refused. The document is a named local, so it exists for as long as the read works on it.
std::string Refusal(const char* text, const std::function<void(const JsonField&)>& read) {
    auto doc = nlohmann::json::parse(text);
    try {
        read(JsonField(doc, "content/game.json", ""));
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(JsonFieldTest, RefusalsNameTheFileThePathAndTheFault) {
    struct Case {
        const char* json;
        std::function<void(const JsonField&)> read;
        const char* expected;
    };
    // The first case walks crops, entry 2, size, rows, and the message spells that as
    // crops[2].size.rows. A missing key or entry is refused by the step itself, before any value
    // is asked for.
    const Case cases[] = {
        {R"({"crops":[{},{},{"size":{"rows":0}}]})",
         [](const JsonField& f) { f["crops"].At(2)["size"]["rows"].Int(1); },
         "content/game.json: crops[2].size.rows: must be at least 1, got 0"},
        {R"({"crops":[]})", [](const JsonField& f) { f["crops"].At(0); },
         "content/game.json: crops: has no entry 0"},
        {R"({"grid":{}})", [](const JsonField& f) { f["grid"]["plots"]; },
         "content/game.json: grid.plots: is missing"},
        {R"({"price":"five"})", [](const JsonField& f) { f["price"].Int(); },
         "content/game.json: price: must be a whole number, got a string"},
        {R"({"price":2.5})", [](const JsonField& f) { f["price"].Int(); },
         "content/game.json: price: must be a whole number, got 2.5"},
        {R"({"tint":[1,0.5]})", [](const JsonField& f) { f["tint"].ColorValue(); },
         "content/game.json: tint: must be [r, g, b] or [r, g, b, a], got 2 values"},
        {R"({"name":""})", [](const JsonField& f) { f["name"].String(); },
         "content/game.json: name: must not be empty"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.json, c.read), c.expected) << c.json;
}

TEST(JsonFieldTest, ReadsValuesAndDefaults) {
    auto doc = nlohmann::json::parse(R"({"a":3,"b":2.5,"c":[0,0.5,1],"d":true})");
    JsonField f(doc, "x.json", "");
    // The two arguments are the lowest and highest value allowed.
    EXPECT_EQ(f["a"].Int(0, 5), 3);
    EXPECT_FLOAT_EQ(f["b"].Float(), 2.5f);
    EXPECT_EQ(f["c"].ColorValue(), (Color{0, 0.5f, 1, 1}));
    EXPECT_TRUE(f["d"].Bool());
    EXPECT_EQ(f.IntOr("missing", 7), 7);
    // The key exists, so its 2.5 wins over the default of 1.
    EXPECT_FLOAT_EQ(f.FloatOr("b", 1), 2.5f);
}

}  // namespace
}  // namespace gf
