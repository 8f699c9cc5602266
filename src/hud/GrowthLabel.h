// A label over a planted crop that says how long it has left ("12s", "1:05") while it cooks
// and "READY" for as long as it is ripe, so the field reads at a glance long after the ready
// pulse has ended. It hangs in the world over the crop and goes with the crop's harvest.
#pragma once

#include <string>

#include "platform/camera.h"
#include "platform/engine.h"

namespace gf {

class ItemObject;
class Text;
class Camera;

class GrowthLabel : public Component {
  public:
    static constexpr const char* kTypeName = "GrowthLabel";

    Ref<ItemObject> crop;
    Ref<Text> label;
    Color cookingColor{1, 0.95f, 0.85f, 1};
    Color readyColor{1, 0.86f, 0.25f, 1};
    // The label is never wider than about a cell of this many world units on the screen, so
    // the labels of neighbouring crops stay apart when the field is framed small.
    float cellWidth = 1;
    float largestFontSize = 22;
    // Never smaller than this, which reads on the smallest phone (11 CSS pixels there).
    float smallestFontSize = 16;
    // The crop's earning label, sized the same way while the crop grows so the amounts of two
    // neighbours do not run into each other at the harvest.
    float largestEarningSize = 40;

    void LateUpdate() override;
    // The time text, rounded up so 0.2 s left still reads 1s.
    static std::string TimeLeftText(float seconds);

  private:
    static long long WholeSecondsLeft(float seconds);
    // What the sizes and the text were last worked out from: they are worked out again only
    // when the camera's view, the label's place or the time shown changed.
    Ref<Camera> sizedFor_;
    std::uint64_t sizedView_ = 0;
    Vector3 sizedAt_{};
    long long shownSeconds_ = -1;
};

}  // namespace gf
