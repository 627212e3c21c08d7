/*
 * Turns the scene and the overlays into pixels on an RGBA surface, shows that surface in an SDL
 * window, and passes window events to Input and the App. Init picks a mode and hooks event pumping
 * and rendering into the App's frame. A window frame runs BuildFrame (collect triangles, track
 * changes), DrawPending (rasterize the damage) and Present (copy to the window); an offscreen
 * frame leaves the rasterizing until pixels are read. Null mode keeps only a size. Shutdown undoes
 * Init except for surface_, which lives until the next Init or the destructor.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include <unistd.h>

namespace engine {
namespace {
constexpr int kMaxTargetSide = 8192;

// The back key counts as Escape and the keypad's Enter as Return. Unlisted keys are still
// reported, as Other.
Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_SPACE: return Key::Space;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_TAB: return Key::Tab;
        case SDLK_F1: return Key::F1;
        case SDLK_w: return Key::W;
        default: return Key::Other;
    }
}
}  // namespace

Renderer& Renderer::I() {
    static Renderer renderer;
    return renderer;
}

Renderer::~Renderer() {
    // Must come before the surface is freed, because Shutdown may still draw the last frame into
    // it.
    Shutdown();
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

bool Renderer::CreateTarget(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxTargetSide || height > kMaxTargetSide) {
        Log::Error("render target of {} x {} pixels refused", width, height);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("render target of {} x {} pixels: {}", width, height, SDL_GetError());
        return false;
    }
    // SDL blends surfaces that have an alpha channel by default. Without blending, the copy to the
    // window replaces what was there, whatever the alpha.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    // The old surface is freed only once the new one exists, so a failed resize leaves the
    // previous target in use.
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = s;
    width_ = width;
    height_ = height;
    // SDL gives the pitch in bytes, while the rasterizer's target takes it in pixels of four
    // bytes.
    SoftwareRasterizer::Clear({static_cast<Pixel*>(s->pixels), width, height, s->pitch / 4}, Color::Black());
    // Nothing drawn on the old surface exists on this one, so neither the rasterizer nor the
    // window may count earlier pixels as still there.
    rasterizer_.Invalidate();
    presentAll_ = true;
    Screen::SetSize(width, height);
    return true;
}

bool Renderer::Init(RenderMode mode, int width, int height) {
    // Init may be called again: this ends the previous session, and the surface that Shutdown
    // leaves readable is freed below. mode_ stays Null until everything has succeeded.
    Shutdown();
    mode_ = RenderMode::Null;
    framesRendered_ = 0;
    pixelsRasterized_ = 0;
    drawOnDemand_ = false;
    frameSkipped_ = false;
    lastDrawn_.clear();
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (width <= 0 || height <= 0 || width > kMaxTargetSide || height > kMaxTargetSide) {
        Log::Error("renderer: bad size {} x {}, using 540 x 960", width, height);
        width = 540;
        height = 960;
    }
    bool ok = true;
    if (mode == RenderMode::Window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("renderer: no video ({})", SDL_GetError());
            ok = false;
        } else {
            videoStarted_ = true;
            // Touches arrive as finger events only, and the mouse only as the mouse.
            SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
            SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
            // Has to run after video has started, because it asks for the current driver, and
            // before the window surface is first fetched, because that is when SDL reads the hint
            // it sets.
            ChoosePresentPath();
            window_ = SDL_CreateWindow("Zepporine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
            if (!window_) {
                Log::Error("renderer: no window ({})", SDL_GetError());
                ok = false;
            } else {
                // SDL may switch text input on by itself when video starts. Turning it off makes
                // the real state match textInputOn_, which PumpEvents compares against.
                SDL_StopTextInput();
                textInputOn_ = false;
                // The window may not get the size that was asked for, so the target takes the size
                // of the window's surface and no scaling is needed.
                SDL_Surface* ws = SDL_GetWindowSurface(window_);
                int w = ws ? ws->w : width, h = ws ? ws->h : height;
                ok = CreateTarget(w, h);
            }
        }
    } else if (mode == RenderMode::Offscreen) {
        ok = CreateTarget(width, height);
    } else {
        width_ = width;
        height_ = height;
        Screen::SetSize(width, height);
    }
    // A failed start leaves Null mode with a valid size. The hooks are still added below, but
    // PumpEvents and RenderFrame return at once in that mode, so the program can go on without a
    // picture.
    if (!ok) {
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
        width_ = width;
        height_ = height;
        Screen::SetSize(width, height);
    } else {
        mode_ = mode;
    }
    initialized_ = true;

    app_ = App::Current();
    if (app_) {
        // Input's own frame start goes first, so events pumped in a frame are the next frame's input.
        Input::Install();
        hooks_.push_back(app_->AddFrameHook(FramePhase::Input, [this] { PumpEvents(); }));
        hooks_.push_back(app_->AddFrameHook(FramePhase::Render, [this] { RenderFrame(); }));
        hooks_.push_back(app_->AddShutdownHook([this] { Shutdown(); }));
    }
    return ok;
}

// In Null mode there is no surface, so only the size changes. In Window mode this resizes the
// target and not the window; Present scales while the two differ.
bool Renderer::Resize(int width, int height) {
    if (mode_ == RenderMode::Null) {
        if (width <= 0 || height <= 0 || width > kMaxTargetSide || height > kMaxTargetSide) return false;
        width_ = width;
        height_ = height;
        Screen::SetSize(width, height);
        return true;
    }
    return CreateTarget(width, height);
}

void Renderer::Shutdown() {
    // Init, the App's shutdown hook and the destructor all come through here, so repeated calls
    // must do nothing.
    if (!initialized_) return;
    // The last frame stays readable after Shutdown (one never built is not built now).
    if (!frameSkipped_) DrawPending();
    initialized_ = false;
    // The hooks are removed only while the App they were added to is still the current one;
    // otherwise the stored pointer is not followed.
    if (app_ && App::Current() == app_)
        for (auto id : hooks_) app_->RemoveFrameHook(id);
    hooks_.clear();
    app_ = nullptr;
    overlays_.clear();
    frameList_.Clear();
    rasterizer_.ClearCache();
    if (window_) {
        if (textInputOn_) SDL_StopTextInput();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    textInputOn_ = false;
    // SDL counts subsystem starts, so the quit must pair with a start made by Init. videoStarted_
    // keeps track of that, and the window goes first.
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    mouseDown_ = false;
    fingers_.clear();
    mode_ = RenderMode::Null;
}

Renderer::OverlayId Renderer::AddOverlay(int order, std::function<void(DrawList&)> draw) {
    OverlayId id = nextOverlay_++;
    Overlay o{id, order, std::move(draw)};
    // upper_bound puts the newcomer behind overlays of the same order. With orders 0, 5, 5, 9, a
    // new 5 lands just before the 9 and draws over the other two.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int ord, const Overlay& x) { return ord < x.order; });
    overlays_.insert(at, std::move(o));
    return id;
}

void Renderer::RemoveOverlay(OverlayId id) {
    std::erase_if(overlays_, [&](const Overlay& o) { return o.id == id; });
}

void Renderer::RenderFrame() {
    if (mode_ == RenderMode::Null || !surface_) return;
    // Frames skipped below are counted as well.
    ++framesRendered_;
    if (drawOnDemand_ && mode_ == RenderMode::Offscreen) {
        // Only notes that a frame is owed. DrawPending builds it when someone reads the pixels,
        // from the scene as it is then.
        frameSkipped_ = true;
        return;
    }
    BuildFrame();
    if (mode_ == RenderMode::Window) {
        DrawPending();
        Present();
    }
}

// Fills the draw list with the world first and the overlays on top. The clip stack is emptied
// after the world pass and after each overlay, since a clip left pushed would cut everything drawn
// later.
void Renderer::BuildFrame() {
    frameSkipped_ = false;
    frameList_.Clear();
    Camera* camera = Camera::Main();
    // Without a camera the world is left out and the background is black, but overlays are still
    // drawn.
    Color background = camera ? camera->backgroundColor : Color::Black();
    if (camera)
        for (WorldRenderer* r : WorldRenderer::Visible()) r->Draw(frameList_, *camera);
    while (frameList_.CurrentClip()) frameList_.PopClip();

    // Overlays may add or remove overlays while drawing; those removed are skipped.
    std::vector<OverlayId> ids;
    // An overlay added during this pass is not among the ids and first draws in the next frame.
    // Each id is looked up afresh because adding or removing can move the vector's elements.
    ids.reserve(overlays_.size());
    for (auto& o : overlays_) ids.push_back(o.id);
    for (OverlayId id : ids) {
        auto it = std::find_if(overlays_.begin(), overlays_.end(), [&](const Overlay& o) { return o.id == id; });
        if (it == overlays_.end() || !it->draw) continue;
        auto draw = it->draw;  // the overlay may remove itself
        draw(frameList_);
        while (frameList_.CurrentClip()) frameList_.PopClip();
    }

    // The rasterizer is given the size but not the surface, so the surface keeps its old pixels
    // until DrawPending runs.
    rasterizer_.TrackFrame(surface_->w, surface_->h, frameList_, background);
    rasterizer_.EndFrame();
}

// Brings surface_ up to date with the last frame, building that frame first if it was skipped.
// Whatever reads surface_ has to call this beforehand; a second call without new damage returns
// early.
void Renderer::DrawPending() {
    if (!surface_) return;
    if (frameSkipped_) {
        // Someone looks after all: from now on every frame is built.
        drawOnDemand_ = false;
        BuildFrame();
    }
    if (!rasterizer_.HasDamage()) return;
    // Records whether a lock was really taken, so that the unlock below pairs with it.
    bool locked = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
    RasterTarget target{static_cast<Pixel*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4};
    lastDrawn_ = rasterizer_.DrawDamage(target);
    pixelsRasterized_ += rasterizer_.LastDrawnPixels();
    if (locked) SDL_UnlockSurface(surface_);
}

void Renderer::Present() {
    if (!window_ || !surface_) return;
    // Fetched for each frame because SDL replaces the window surface when the window changes size,
    // which makes an older pointer invalid.
    SDL_Surface* ws = SDL_GetWindowSurface(window_);
    if (!ws) return;
    const bool sameSize = ws->w == surface_->w && ws->h == surface_->h;
    // The rectangles in lastDrawn_ are enough only if this same window surface already holds the
    // rest of the picture at the same scale. A new surface, a size difference or an explicit
    // request needs a full copy.
    const bool whole = presentAll_ || ws != presentedTo_ || !sameSize;
    if (!whole && lastDrawn_.empty()) return;  // a still frame: the window already shows it
    if (whole) {
        SDL_Rect dst{0, 0, ws->w, ws->h};
        if (sameSize)
            SDL_BlitSurface(surface_, nullptr, ws, &dst);
        else
            SDL_BlitScaled(surface_, nullptr, ws, &dst);
        SDL_UpdateWindowSurface(window_);
    } else {
        // Kept between calls so that its memory is reused from frame to frame.
        thread_local std::vector<SDL_Rect> rects;
        rects.clear();
        for (const PixelRect& r : lastDrawn_) {
            // x1 and y1 are exclusive: x0 = 10 and x1 = 14 give a width of 4.
            SDL_Rect src{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0}, dst = src;
            SDL_BlitSurface(surface_, &src, ws, &dst);
            // SDL writes the clipped result into dst, so src, which it leaves alone, goes into the
            // update list.
            rects.push_back(src);
        }
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
    }
    lastDrawn_.clear();
    presentAll_ = false;
    presentedTo_ = ws;
}

// True only with a GPU device node and a GL renderer name that contains none of the software
// names. The search is for substrings in lower case, so "Gallium LLVMPIPE" counts as software. An
// empty name, as when no context could be made, also means no.
bool Renderer::UseTexturePresent(bool gpuDeviceNode, const std::string& glRenderer) {
    if (!gpuDeviceNode || glRenderer.empty()) return false;
    std::string r = glRenderer;
    // Going through unsigned char matters, as tolower is undefined for negative values other than
    // EOF.
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr", "lavapipe"})
        if (r.find(software) != std::string::npos) return false;
    return true;
}

void Renderer::ChoosePresentPath() {
    presentThroughTexture_ = false;
    // A player's own choice (SDL_FRAMEBUFFER_ACCELERATION in the environment) stands.
    if (const char* own = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) {
        // Anything except a leading 0 or the word "false" counts as on, so "opengl" gives true.
        // The hint itself is not changed.
        presentThroughTexture_ = *own != '0' && SDL_strcasecmp(own, "false") != 0;
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers show nothing on a real screen, so there is nothing to speed up and the hint
    // stays unset.
    if (!driver || SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0) return;
    // Without a GPU device node no hardware renderer can exist, and probing OpenGL would only
    // load the software one.
    std::error_code ec;
    bool node = false;
    for (const char* path : {"/dev/dri", "/dev/nvidia0"})
        if (std::filesystem::exists(path, ec)) node = true;
    std::string glRenderer;
    if (node) {
        // A GL context needs a window, so a small hidden one is made just to ask for the
        // renderer's name. If any step fails, the name stays empty and the window surface path is
        // chosen.
        SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (probe) {
            if (SDL_GLContext gl = SDL_GL_CreateContext(probe)) {
                using GetString = const unsigned char* (*)(unsigned);
                // Looked up at run time, so this code needs no direct link to an OpenGL library.
                auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
                constexpr unsigned kGlRenderer = 0x1F01;
                const unsigned char* text = get ? get(kGlRenderer) : nullptr;
                // Copied while the context lives, because the text belongs to GL.
                if (text) glRenderer = reinterpret_cast<const char*>(text);
                SDL_GL_DeleteContext(gl);
            }
            SDL_DestroyWindow(probe);
        }
    }
    presentThroughTexture_ = UseTexturePresent(node, glRenderer);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, presentThroughTexture_ ? "1" : "0");
    Log::Info("renderer: presenting through {}", presentThroughTexture_ ? "a GPU texture (" + glRenderer + ")"
                                                                        : std::string("the window surface"));
}

// Scales a mouse position from window coordinates to target pixels. With a target 540 wide in a
// window 1080 wide, x = 300 becomes 150. Without a window the factors are 1.
Vec2 Renderer::WindowToTarget(float x, float y) const {
    int ww = width_, wh = height_;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    float sx = ww > 0 ? float(width_) / float(ww) : 1.0f, sy = wh > 0 ? float(height_) / float(wh) : 1.0f;
    return {x * sx, y * sy};
}

// Gives each finger a small index that holds while it is down; -1 marks a free slot. If A and B
// have slots 0 and 1 and A lifts, a new finger C takes 0 while B keeps 1. The vector grows only
// when no slot is free.
int Renderer::FingerSlot(int64_t finger, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == finger) return int(i);
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = finger;
            return int(i);
        }
    fingers_.push_back(finger);
    return int(fingers_.size() - 1);
}

void Renderer::PumpEvents() {
    if (mode_ != RenderMode::Window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // Checked after the events are handled, and SDL is called only when the wish differs from the
    // current state.
    bool want = Input::HasTextFocus();
    if (want != textInputOn_) {
        if (want)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        textInputOn_ = want;
    }
}

void Renderer::HandleEvent(const SDL_Event& e) {
    App* app = App::Current();
    switch (e.type) {
        case SDL_QUIT:
            if (app) app->Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (app) app->NotifyPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (app) app->NotifyPause(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (app) app->NotifyFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (app) app->NotifyFocus(false);
                    break;
                // Minimizing a window pauses the App just as going to the background does.
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (app) app->NotifyPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (app) app->NotifyPause(false);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                    // The window may have lost its contents although the target has not changed,
                    // so the next Present must copy everything.
                    presentAll_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    presentAll_ = true;
                    SDL_Surface* ws = window_ ? SDL_GetWindowSurface(window_) : nullptr;
                    // The target follows the window's size. If CreateTarget refuses the new size,
                    // the old target stays and Present scales it.
                    if (ws && (ws->w != width_ || ws->h != height_)) CreateTarget(ws->w, ws->h);
                    break;
                }
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A mouse event made from a touch is dropped because the finger events already report
            // that touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            Input::InjectPointer(0, PointerPhase::Down, WindowToTarget(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:  // also without a button, for hover
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::InjectPointer(0, PointerPhase::Move, WindowToTarget(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // An Up is passed on only after a Down was accepted here, so Input gets no release
            // without its press.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            Input::InjectPointer(0, PointerPhase::Up, WindowToTarget(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a Down may open a slot. A motion or Up from an unknown finger gets -1 and is
            // ignored.
            int slot = FingerSlot(int64_t(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            // SDL reports fingers as fractions of the window, so the target's size is the whole
            // conversion: 0.5 on a width of 540 is 270.
            Vec2 p{e.tfinger.x * float(width_), e.tfinger.y * float(height_)};
            PointerPhase phase = e.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            // Pointer 0 is the mouse, so fingers start at 1.
            Input::InjectPointer(slot + 1, phase, p);
            // Freed only after the Up was sent, since the pointer number comes from the slot.
            if (e.type == SDL_FINGERUP) fingers_[size_t(slot)] = -1;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key reaches Input as one press and one release, without the system's repeats.
            if (e.key.repeat) break;
            Input::InjectKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            if (textInputOn_) Input::InjectText(e.text.text);
            break;
        default: break;
    }
}

// Draws what is pending first, so the answer belongs to the latest frame. A position outside the
// target, or a missing surface, gives a default Pixel.
Pixel Renderer::ReadPixel(int x, int y) {
    DrawPending();
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
    const auto* row = reinterpret_cast<const Pixel*>(static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch));
    return row[x];
}

Texture Renderer::Capture() {
    if (!surface_) return Texture(0, 0);
    DrawPending();
    Texture t(surface_->w, surface_->h);
    // Copied row by row because the surface's pitch may be larger than width times pixel size.
    for (int y = 0; y < surface_->h; ++y)
        std::memcpy(&t.At(0, y), static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch),
                    size_t(surface_->w) * sizeof(Pixel));
    t.name = "screenshot";
    return t;
}

// Reads what was last copied to the window rather than the render target, so it draws nothing
// pending. The window has its own pixel format and is converted to RGBA before the copy.
Texture Renderer::CaptureWindow() {
    SDL_Surface* ws = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!ws) return Texture(0, 0);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(ws, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return Texture(0, 0);
    Texture t(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&t.At(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * sizeof(Pixel));
    SDL_FreeSurface(rgba);
    t.name = "window";
    return t;
}

// Returns the reason why the path cannot be written, or nullopt if none is found. It creates no
// file.
std::optional<std::string> Renderer::ScreenshotProblem(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return "no file name was given";
    std::error_code ec;
    // Made absolute so that a bare name such as "shot.png" also has a parent folder to check.
    const fs::path file = fs::absolute(path, ec);
    if (ec) return "the path cannot be resolved (" + ec.message() + ")";
    if (fs::is_directory(file, ec)) return "it names a folder";
    const fs::path folder = file.parent_path();
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status)) return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(status)) return folder.string() + " is not a folder";
    // Creating a file takes both write and search permission on its folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "the folder " + folder.string() + " cannot be written to";
    if (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0) return "the file cannot be replaced";
    return std::nullopt;
}

bool Renderer::SaveScreenshot(const std::string& path) {
    // The path is checked before anything is drawn. The write can still fail later, for example on
    // a full disk, so its result is tested too.
    if (auto problem = ScreenshotProblem(path)) {
        Log::Error("screenshot {} cannot be written: {}", path, *problem);
        return false;
    }
    if (!surface_) {
        Log::Error("screenshot {}: nothing has been drawn", path);
        return false;
    }
    DrawPending();
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("screenshot {} cannot be written: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
