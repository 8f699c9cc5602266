#include "core/GameDataSerializer.h"

namespace gf {

// First cut: the binding to the stream follows with the NRBF reader and writer.
std::string GameDataSerializer::Serialize(const GameData&) {
    return {};
}

std::shared_ptr<GameData> GameDataSerializer::Deserialize(std::string_view, std::string& error) {
    error = "the save file format is not readable by this build yet";
    return nullptr;
}

}  // namespace gf
