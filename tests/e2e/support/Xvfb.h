// A virtual X display for the window tests: Xvfb started on a free display number, stopped
// when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

class Xvfb {
  public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // ":N", or empty when Xvfb could not be started (then `error` says why).
    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

}  // namespace e2e
