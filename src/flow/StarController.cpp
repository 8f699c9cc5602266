#include "flow/StarController.h"

namespace gf {

void StarController::SetStars(int count) {
    for (auto& star : _stars)
        if (star) star->SetOutline();
    const float d = _animationDuration < 0 ? 0 : _animationDuration;
    // Only the stars that exist fill; a count beyond them fills the whole row and no more.
    const int filled =
        count < static_cast<int>(_stars.size()) ? count : static_cast<int>(_stars.size());
    for (int i = 0; i < filled; ++i) {
        Star* star = _stars[static_cast<std::size_t>(i)].get();
        if (star) StartCoroutine(star->FillStar(d, d * static_cast<float>(i + 1)));
    }
}

void StarController::ResetStars() {
    for (auto& star : _stars)
        if (star) star->ResetStar();
}

}  // namespace gf
