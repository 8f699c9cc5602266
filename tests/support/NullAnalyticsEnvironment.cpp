// The test program reports into a recording backend unless a test asks for the file one, so no
// test ever appends to the real player's analytics file.
#include <gtest/gtest.h>

#include <memory>

#include "platform/analytics.h"

namespace gf {
namespace {

class NullAnalyticsEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { Analytics::SetBackend(std::make_shared<NullAnalyticsBackend>()); }
};

[[maybe_unused]] const auto* const kRegistered =
    ::testing::AddGlobalTestEnvironment(new NullAnalyticsEnvironment);

}  // namespace
}  // namespace gf
