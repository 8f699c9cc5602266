// The day's orders on the screen: a button that says how many are done ("ORDERS 1/3") and
// opens a card with each order's task, progress bar and reward, the streak and when the next
// day's orders come. It follows DailyOrders through its events; the countdown is redrawn
// once a second while the card is open.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace gf {

class DailyOrders;
class TimedHint;
struct DailyOrder;

class DailyOrdersPanel : public Component {
  public:
    static constexpr const char* kTypeName = "DailyOrdersPanel";

    struct Row {
        Ref<Text> task;
        Ref<Image> fill;
        Ref<Text> progress;
        Ref<Text> reward;
    };

    Ref<DailyOrders> orders;
    Ref<GameObject> button;  // opens the card
    Ref<Text> buttonLabel;   // "ORDERS\n1/3"
    Ref<GameObject> card;    // shown while open, with its backdrop
    std::vector<Row> rows;
    Ref<Text> streakText;
    Ref<Text> nextText;
    Ref<TimedHint> toast;                  // "Order done! +$4.5k"
    std::vector<Ref<GameObject>> yieldTo;  // banners that have the button's place while they show

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Open();
    void Close();
    bool IsOpen() const { return open_; }

    // "New orders in 5 h 12 min"
    static std::string NextOrdersText(double seconds);
    // "Day 3 in a row: rewards x1.2"
    static std::string StreakLine(int streak);

  private:
    void Redraw();
    float sinceRedraw_ = 0;
    bool open_ = false;
};

}  // namespace gf
