// The desktop window: GLFW with an OpenGL ES 3 context, the mouse fed to Input as the one
// finger of a phone, and the function keys handed to whoever asked for them.
//
// Positions reach Input in screen pixels with the origin at the bottom-left (GLFW's are
// window units from the top-left), so the UI and the camera see the same points a phone would
// give. Desktop only; the web build has its own canvas and events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct GLFWwindow;

namespace gf::gl {

class GameWindow {
  public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window at the layout's width × height with its context current; false with
    // `error` set to one line (no display, no GLES 3) otherwise.
    bool Open(int width, int height, const std::string& title, std::string& error);

    // Handles the window's events, feeding mouse changes to Input. False once the player
    // closed the window (or the process was asked to stop).
    bool PollEvents();
    // Waits up to `seconds` for the next event (returning at once when one comes), then
    // handles the events as PollEvents does.
    bool WaitEvents(double seconds);
    // Counts the events from the player: the mouse, the keys, the window resized or uncovered.
    std::uint64_t eventCount() const { return events_; }
    void SwapBuffers();
    void FramebufferSize(int& width, int& height) const;
    // Framebuffer pixels per screen pixel: the layout's reference size fits the framebuffer
    // this many times (the longer side gets the extra room). Pointer positions reach Input
    // divided by it, as the framebuffer is at the moment of the event.
    float CanvasScale() const;
    // Seconds since the window opened.
    double Time() const;

    // Called during PollEvents with n for each press of function key Fn (1 to 25).
    void OnFunctionKey(std::function<void(int n)> handler);

  private:
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnScroll(GLFWwindow* w, double x, double y);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnWindowChange(GLFWwindow* w);
    static void OnResize(GLFWwindow* w, int width, int height);
    // A GLFW cursor position in the pixels Input uses.
    void ToScreen(double x, double y, float& sx, float& sy) const;

    GLFWwindow* window_ = nullptr;
    std::function<void(int)> functionKey_;
    std::uint64_t events_ = 0;
};

}  // namespace gf::gl
