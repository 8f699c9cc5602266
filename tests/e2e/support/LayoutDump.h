// The layout check's tools: the shipped game run headless at a screen size, its visible UI read
// back from --ui-dump, and the rules every screen holds whatever is on it.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameFolder.h"
#include "support/Picture.h"
#include "support/Run.h"

namespace e2e {

struct Size {
    int width, height;
    std::string Text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// The screens every size-bound layout test runs at: two phones, a tablet and a turned phone.
class LayoutAtSize : public ::testing::TestWithParam<Size> {};

struct Dump {
    RunResult run;
    nlohmann::json elements = nlohmann::json::array();
    Picture picture;
};

// Plays `script` in the data folder `name`-data of `folder` at `size` and reads back the dump
// (and the screenshot when asked).
Dump Play(const TempFolder& folder, const std::string& name, Size size, const std::string& script,
          bool screenshot = false, const std::vector<std::string>& more = {});

// The first element of that name, or nullptr.
const nlohmann::json* Find(const Dump& dump, const std::string& name);

struct Box {
    double x, y, w, h;
    static Box Of(const nlohmann::json& e, const char* key = "rect") {
        const auto& r = e.at(key);
        return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
    }
    // Overlapping by more than a pixel both ways: a finger could land on both.
    bool Overlaps(const Box& o) const {
        return std::min(x + w, o.x + o.w) - std::max(x, o.x) > 1 &&
               std::min(y + h, o.y + o.h) - std::max(y, o.y) > 1;
    }
};

bool CoversTheScreen(const Box& b, Size size);

// Whether `inner` is a part of `outer` (by their paths).
bool Inside(const nlohmann::json& inner, const nlohmann::json& outer);

// A finger's reach, and the smallest text a player reads without effort (CSS pixels, which the
// headless screen's pixels are).
constexpr double kFinger = 44, kSmallestText = 11;

// The height of one line of a label's text.
double LineHeight(const nlohmann::json& e);

// What a player needs of every screen whatever is on it: buttons a finger can hit, text big
// enough to read, and labels over the crops hidden by any panel that lies over them.
std::vector<std::string> ReachAndReading(const Dump& d);

// The screen's rules: everything seen lies wholly on the screen; no two buttons overlap;
// nothing drawn over a button but its own parts; every label's text fits its box; and the
// rules of ReachAndReading.
std::vector<std::string> Faults(const Dump& d, Size size);

}  // namespace e2e
