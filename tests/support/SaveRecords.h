// Save records shared by the save-file tests, the peer test with Mono and the fuzz seeds.
//
// MakeSaveRecord builds the same records as tests/peer/GrillfieldPeer.cs, step by step in the
// same order (so list and dictionary bookkeeping match too); CanonicalSaveText prints a record
// in the peer's canonical text form, every member and every piece of bookkeeping included.
// Keep the two files in step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/GameData.h"

namespace gf {

// "fresh", "rich", "nulls", "large".
GameData MakeSaveRecord(std::string_view name);
const std::vector<std::string>& SaveRecordNames();

std::string CanonicalSaveText(const GameData& d);

}  // namespace gf
