/*
 * Passes saves to GameDataWriter and loads to GameDataLoader, keeping no state between calls.
 */
#include "core/GameDataSerializer.h"

#include "core/GameDataLoader.h"
#include "core/GameDataWriter.h"

namespace gf {

std::string GameDataSerializer::Serialize(const GameData& data) {
    return GameDataWriter::Write(data);
}

std::shared_ptr<GameData> GameDataSerializer::Deserialize(std::string_view bytes,
                                                          std::string& error) {
    // With no owner to release, the caller's buffer must outlive the call.
    return GameDataLoader::Load(bytes, nullptr, error);
}

std::shared_ptr<GameData> GameDataSerializer::Deserialize(std::string&& bytes, std::string& error) {
    std::string owned = std::move(bytes);
    // The view points into `owned`, so it dangles once the loader lets that string go.
    return GameDataLoader::Load(owned, &owned, error);
}

}  // namespace gf
