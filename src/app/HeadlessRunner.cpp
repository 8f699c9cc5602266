#include "app/HeadlessRunner.h"

#include <cstdio>
#include <string>
#include <utility>

#include "app/HeadlessScreenshot.h"
#include "app/UiDump.h"
#include "platform/analytics.h"
#include "platform/platform.h"
#include "platform/ui.h"
#include "script/StateHash.h"

namespace gf {

int HeadlessRunner::Run(GameContent content, const CommandLine& options, GameSession::Plan plan,
                        const std::string& contentDir) {
    // Without a frame count, a script runs to its end and a run without one plays 600 frames.
    if (options.frames >= 0) {
        plan.frameLimit = options.frames;
    } else if (plan.script) {
        plan.endWithScript = true;
    } else {
        plan.frameLimit = 600;
    }
    if (options.width > 0) Screen::SetPixelSize(options.width, options.height);
    Platform platform;
    platform.analytics = std::make_shared<FileAnalyticsBackend>();
    GameSession session(std::move(content), std::move(plan), std::move(platform));
    if (auto refused = session.Claim()) return Refuse(*refused);
    session.Start();
    FrameHooks noHost;
    if (session.Run(noHost) == GameSession::End::Failed) return Refuse(session.error());

    // The end state is the last frame's, before the game quits (and saves).
    if (options.stateHash)
        std::printf("state hash: %s\n",
                    StateHash::Hex(StateHash::Of(session.scene(), session.game())).c_str());
    // The last frame goes to the screenshot and the UI dump before the game quits.
    std::string error;
    bool ok = !options.screenshot ||
              HeadlessScreenshot::Save(session.scene(), *options.screenshot, contentDir, error);
    ok = ok && (!options.uiDump || UiDump::Write(session.scene(), session.game().map.get(),
                                                 *options.uiDump, contentDir, error));
    session.Quit();
    return ok ? 0 : Refuse(error);
}

}  // namespace gf
