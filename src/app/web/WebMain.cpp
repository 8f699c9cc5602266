// grillfield in the browser: the page (web/index.html) loads grillfield.js, which mounts the
// save folder, reads it back from the browser's storage and only then calls main().
//
// main() builds the game and hands the frame to the browser's animation loop. The page calls
// back into the game through the exported grillfield_* functions: the visibility change is
// the application's pause and resume, leaving the page is its quit, another tab taking the
// game over is a stop without a save, a backup the player picks is a restore, and the test
// hook reads the game's state.
#include <emscripten/console.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/web/WebGame.h"
#include "core/SaveLoadController.h"
#include "platform/backend/posix/PosixFiles.h"
#include "platform/files.h"
#include "platform/haptics.h"
#include "platform/log.h"

namespace {

gf::WebGame* g_game = nullptr;

void RunFrame(void* game) {
    static_cast<gf::WebGame*>(game)->Frame(emscripten_get_now());
}

EM_JS(void, grillfield_show_failure, (const char* message), {
    if (Module['grillfieldFailed']) Module['grillfieldFailed'](UTF8ToString(message));
});

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* grillfield_state() {
    static std::string state;
    state = g_game ? g_game->State() : "null";
    return state.c_str();
}

EMSCRIPTEN_KEEPALIVE void grillfield_pause(int paused) {
    if (g_game) g_game->Pause(paused != 0);
}

EMSCRIPTEN_KEEPALIVE void grillfield_quit() {
    if (!g_game || g_game->quit()) return;
    g_game->Quit();
    emscripten_cancel_main_loop();
}

EMSCRIPTEN_KEEPALIVE void grillfield_stop() {
    if (!g_game || g_game->quit()) return;
    g_game->Stop();
    emscripten_cancel_main_loop();
}

// {"error": "..."} when the bytes are no farm (the game plays on), else {"kept": "..."} and
// the game has stopped; "stopped" says whether it did either way.
EMSCRIPTEN_KEEPALIVE const char* grillfield_restore(const char* bytes, int size) {
    static std::string answer;
    nlohmann::json out;
    if (!g_game) {
        out["error"] = "the game is not running";
    } else {
        std::string kept;
        const std::string error =
            g_game->Restore(std::string(bytes, static_cast<size_t>(size)), kept);
        if (error.empty())
            out["kept"] = kept;
        else
            out["error"] = error;
        if (g_game->quit()) emscripten_cancel_main_loop();
        out["stopped"] = g_game->quit();
    }
    answer = out.dump();
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* grillfield_top_row_end() {
    static std::string box;
    box = g_game ? g_game->TopRowEnd() : "null";
    return box.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* grillfield_save_path() {
    static std::string path;
    path = gf::SaveLoadController::SavePath();
    return path.c_str();
}

}  // extern "C"

int main() {
    // The browser's console tells information from errors; every line used to be an error.
    gf::Log::SetSink([](const gf::LogEntry& entry) {
        const std::string line = (entry.level == gf::LogLevel::Info        ? "info: "
                                  : entry.level == gf::LogLevel::Exception ? "exception: "
                                                                           : "error: ") +
                                 entry.message;
        if (entry.level == gf::LogLevel::Info)
            emscripten_console_log(line.c_str());
        else
            emscripten_console_error(line.c_str());
    });
    // The page's folder is in memory (the page keeps it in the browser's storage): writes are
    // done where they are asked for, the build having no threads.
    gf::Files::SetBackend(std::make_shared<gf::PosixFilesBackend>());
    // The game lives as long as the page; it is never destroyed.
    g_game = new gf::WebGame();
    if (!g_game->Start("/content/game.json", "#canvas")) {
        grillfield_show_failure("The game could not start in this browser.");
        delete g_game;
        g_game = nullptr;
        return 1;
    }
    EM_ASM({
        if (Module['grillfieldStarted']) Module['grillfieldStarted']();
    });
    emscripten_set_main_loop_arg(RunFrame, g_game, 0, false);
    return 0;
}
