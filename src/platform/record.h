// What a null backend keeps of the calls made to it: nothing by default, so a long run's
// memory stays flat; a test that reads the calls asks for a record, and then the most recent
// `keep` calls are kept, the oldest going first.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace gf {

template <class Call>
class CallRecord {
  public:
    explicit CallRecord(std::size_t keep) : keep_(keep) {}

    void Add(Call call) {
        if (keep_ == 0) return;
        if (calls_.size() == keep_) calls_.erase(calls_.begin());
        calls_.push_back(std::move(call));
    }
    const std::vector<Call>& calls() const { return calls_; }
    std::size_t keep() const { return keep_; }
    void Clear() { calls_.clear(); }

  private:
    std::size_t keep_;
    std::vector<Call> calls_;
};

}  // namespace gf
