#pragma once
// The frame's renderer: a backend (window, offscreen surface or nothing), the world pass through
// the main camera, and the overlays (the canvas) drawn on top in their order.
//
// Window and offscreen frames are drawn by the same software rasterizer into an RGBA surface of
// the render target's size; the window backend then shows that surface. So a screenshot is the
// same pixels in either mode, and the offscreen mode needs no display (it never starts SDL video).
//
// Init registers with the current App: the Input phase pumps window events into the App
// (quit, focus, pause) and engine::Input (pointers, keys, text); the Render phase draws the
// frame; the App's shutdown shuts the renderer down. The last frame's pixels stay readable after
// Shutdown, so a screenshot can still be written at exit.

#include "engine/core/App.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {

enum class RenderMode { Null, Offscreen, Window };

class Renderer {
public:
    static Renderer& I();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts the backend with a render target of width x height pixels (the window's size for
    // Window mode) and sets engine::Screen. Shuts down a running backend first. On failure it logs
    // an error, stays in Null mode and returns false.
    bool Init(RenderMode mode, int width = 540, int height = 960);
    void Shutdown();
    // A new render target of that size (what a window resize does); false when it is refused.
    bool Resize(int width, int height);
    bool IsInitialized() const { return initialized_; }
    RenderMode Mode() const { return mode_; }

    // Overlays draw after the world, lowest order first (equal orders in the order added), into
    // render-target pixels. A clip left pushed by an overlay ends with it. They outlive Init and
    // are dropped by Shutdown.
    using OverlayId = int;
    OverlayId AddOverlay(int order, std::function<void(DrawList&)> draw);
    void RemoveOverlay(OverlayId id);
    size_t OverlayCount() const { return overlays_.size(); }

    // Offscreen frames that nobody will look at need not be drawn at all. With draw on demand,
    // RenderFrame only counts the frame; the first read (ReadPixel, Capture, SaveScreenshot)
    // draws the scene as it stands then and turns drawing back on for every later frame. For
    // headless runs with no picture to take. Init turns it off.
    void SetDrawOnDemand(bool on) { drawOnDemand_ = on; }
    bool DrawsOnDemand() const { return drawOnDemand_; }

    // One frame (the Render phase calls it): clear with the main camera's background (black
    // without a camera), the world pass, the overlays. Only the pixels that differ from the last
    // frame are rasterised, and in the window only they are shown. Offscreen, the pixels are
    // rasterised when they are read (ReadPixel, Capture, SaveScreenshot), so a headless run that
    // never looks at them never rasterises.
    void RenderFrame();
    // Window and system events (the Input phase calls it); nothing outside Window mode.
    void PumpEvents();

    // The render target and the last frame drawn.
    int Width() const { return width_; }
    int Height() const { return height_; }
    int64_t FramesRendered() const { return framesRendered_; }  // since Init
    const DrawList& LastDrawList() const { return frameList_; }
    bool HasFrame() const { return surface_ != nullptr; }
    // Transparent black outside the target or when there is no frame.
    Pixel ReadPixel(int x, int y);
    // A copy of the last frame (0 x 0 when there is none).
    Texture Capture();
    // Writes the last frame as PNG; false (and a log line saying why) when there is no frame or
    // the file cannot be written.
    bool SaveScreenshot(const std::string& path);
    // Why a picture could not be written at path (relative to the current folder): its folder is
    // missing, not a folder or not writable, or the path names a folder. nullopt when it can be.
    static std::optional<std::string> ScreenshotProblem(const std::string& path);
    // What the window shows, read back from its surface (0 x 0 outside Window mode).
    Texture CaptureWindow();
    // Pixels rasterised since Init, and the rectangles the last rasterisation drew (for tests
    // and benchmarks of what a frame costs).
    int64_t PixelsRasterized() const { return pixelsRasterized_; }
    const std::vector<PixelRect>& LastDrawnRects() const { return lastDrawn_; }
    // Whether the window shows frames through a texture (a GPU renderer was found) or through
    // the window surface.
    bool PresentsThroughTexture() const { return presentThroughTexture_; }
    // The choice behind it: a GPU texture only where a hardware renderer exists; a software
    // OpenGL (what SDL would otherwise fall back to) costs more than copying to the surface.
    static bool UseTexturePresent(bool gpuDeviceNode, const std::string& glRenderer);

    SoftwareRasterizer& Rasterizer() { return rasterizer_; }

private:
    Renderer() = default;
    bool CreateTarget(int width, int height);
    void HandleEvent(const SDL_Event& e);
    Vec2 WindowToTarget(float x, float y) const;
    int FingerSlot(int64_t finger, bool create);
    // The frame's draw list, tracked against the last one.
    void BuildFrame();
    // Rasterises what the frames since the last call changed.
    void DrawPending();
    void Present();
    void ChoosePresentPath();

    bool initialized_ = false;
    RenderMode mode_ = RenderMode::Null;
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    bool textInputOn_ = false;
    bool mouseDown_ = false;
    std::vector<int64_t> fingers_;  // slot i holds pointer id i + 1; -1 when free

    App* app_ = nullptr;
    std::vector<App::HookId> hooks_;

    struct Overlay {
        OverlayId id;
        int order;
        std::function<void(DrawList&)> draw;
    };
    std::vector<Overlay> overlays_;
    OverlayId nextOverlay_ = 1;

    DrawList frameList_;
    SoftwareRasterizer rasterizer_;
    int64_t framesRendered_ = 0;
    int64_t pixelsRasterized_ = 0;
    std::vector<PixelRect> lastDrawn_;
    bool presentAll_ = true;              // the window's pixels are lost (shown, exposed, resized)
    SDL_Surface* presentedTo_ = nullptr;  // the window surface the last present went to
    bool presentThroughTexture_ = false;
    bool drawOnDemand_ = false;
    bool frameSkipped_ = false;  // the last frame was counted but not built
};

}  // namespace engine
