// GameDataSerializer: GameData <-> the bytes of its save file, one MS-NRBF stream with the
// record as its root, laid out the way .NET's BinaryFormatter lays out the same object graph
// (so .NET and Mono read our files, and we read theirs). GameDataWriter writes, GameDataLoader
// reads; SavedLayout describes the record for both.
//
// Loading checks every record against the one shape a GameData graph may have: the class
// names (the game's classes under any library name), member names and member types, and the
// kind of every referenced object. Anything else is a failed load with a message. A load holds at
// most four times the file's size, a hundred bytes for each object in a member or element, the
// copies of its names (16 MB at most) and a few kilobytes, whatever the file's shape: what would
// take more is refused. That is what the record needs once parsed however it was written, so a
// file our writer made from any record that loaded loads again.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/GameData.h"
#include "core/SavedLayout.h"

namespace gf {

class GameDataSerializer {
  public:
    static constexpr const char* kLibraryName = saved::kLibraryName;

    static std::string Serialize(const GameData& data);

    // The record, or nullptr with `error` set to what was wrong.
    static std::shared_ptr<GameData> Deserialize(std::string_view bytes, std::string& error);
    // The same, taking the bytes and letting them go as soon as the stream is read, before the
    // record is built.
    static std::shared_ptr<GameData> Deserialize(std::string&& bytes, std::string& error);
};

}  // namespace gf
