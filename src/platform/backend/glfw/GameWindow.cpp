#include "platform/backend/glfw/GameWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <utility>

#include "platform/input.h"
#include "platform/ui.h"

namespace gf::gl {

namespace {
std::string g_lastError;
std::atomic<bool> g_stopRequested{false};

void OnGlfwError(int, const char* description) {
    g_lastError = description ? description : "unknown GLFW error";
}

// Ctrl+C or a polite kill closes the window the way its close button does, so the game
// saves on the way out.
void OnStopSignal(int) {
    g_stopRequested = true;
}
}  // namespace

bool GameWindow::Open(int width, int height, const std::string& title, std::string& error) {
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        error = g_lastError;
        return false;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // No multisampled window: the renderer multisamples into its own target where the GPU
    // makes that cheap, and a second window for a software rasteriser would cost start time.
    glfwWindowHint(GLFW_SAMPLES, 0);
    // EGL first: the same context kind as the screenshots. GLX's GLES profile as a fallback.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!window_) {
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
        window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    }
    if (!window_) {
        error = g_lastError;
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);
    glfwSetWindowUserPointer(window_, this);
    glfwSetMouseButtonCallback(window_, OnMouseButton);
    glfwSetCursorPosCallback(window_, OnCursor);
    glfwSetScrollCallback(window_, OnScroll);
    glfwSetKeyCallback(window_, OnKey);
    glfwSetWindowRefreshCallback(window_, OnWindowChange);
    glfwSetFramebufferSizeCallback(window_, OnResize);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    return true;
}

GameWindow::~GameWindow() {
    if (!window_) return;
    glfwDestroyWindow(window_);
    // No glfwTerminate: it terminates EGL, which unloads Mesa's driver, whose few allocations
    // kept for the process's life then look like leaks to the leak checker. The process ends
    // right after anyway.
}

bool GameWindow::PollEvents() {
    glfwPollEvents();
    if (g_stopRequested) glfwSetWindowShouldClose(window_, GLFW_TRUE);
    return !glfwWindowShouldClose(window_);
}

bool GameWindow::WaitEvents(double seconds) {
    if (seconds > 0) glfwWaitEventsTimeout(seconds);
    return PollEvents();
}

void GameWindow::SwapBuffers() {
    glfwSwapBuffers(window_);
}

void GameWindow::FramebufferSize(int& width, int& height) const {
    glfwGetFramebufferSize(window_, &width, &height);
}

double GameWindow::Time() const {
    return glfwGetTime();
}

void GameWindow::OnFunctionKey(std::function<void(int n)> handler) {
    functionKey_ = std::move(handler);
}

float GameWindow::CanvasScale() const {
    int fw = 0, fh = 0;
    glfwGetFramebufferSize(window_, &fw, &fh);
    if (fw <= 0 || fh <= 0) return 1;
    return static_cast<float>(Screen::PixelsPerUnitFor(fw, fh));
}

void GameWindow::ToScreen(double x, double y, float& sx, float& sy) const {
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    double scaleX = ww > 0 ? static_cast<double>(fw) / ww : 1;
    double scaleY = wh > 0 ? static_cast<double>(fh) / wh : 1;
    const double canvas = CanvasScale();
    sx = static_cast<float>(x * scaleX / canvas);
    sy = static_cast<float>((fh - y * scaleY) / canvas);
}

void GameWindow::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    auto* self = static_cast<GameWindow*>(glfwGetWindowUserPointer(w));
    ++self->events_;
    if (button >= Input::kMouseButtons) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    Vector2 p;
    self->ToScreen(x, y, p.x, p.y);
    if (action == GLFW_PRESS) Input::FeedMouseDown(button, p);
    if (action == GLFW_RELEASE) Input::FeedMouseUp(button, p);
}

void GameWindow::OnCursor(GLFWwindow* w, double x, double y) {
    auto* self = static_cast<GameWindow*>(glfwGetWindowUserPointer(w));
    ++self->events_;
    Vector2 p;
    self->ToScreen(x, y, p.x, p.y);
    Input::FeedMouseMove(p);
}

void GameWindow::OnWindowChange(GLFWwindow* w) {
    ++static_cast<GameWindow*>(glfwGetWindowUserPointer(w))->events_;
}

void GameWindow::OnResize(GLFWwindow* w, int, int) {
    OnWindowChange(w);
}

void GameWindow::OnScroll(GLFWwindow* w, double, double y) {
    OnWindowChange(w);
    Input::FeedMouseScroll(static_cast<float>(y));
}

void GameWindow::OnKey(GLFWwindow* w, int key, int, int action, int) {
    auto* self = static_cast<GameWindow*>(glfwGetWindowUserPointer(w));
    ++self->events_;
    if (action != GLFW_PRESS) return;
    if (key < GLFW_KEY_F1 || key > GLFW_KEY_F25 || !self->functionKey_) return;
    self->functionKey_(key - GLFW_KEY_F1 + 1);
}

}  // namespace gf::gl
